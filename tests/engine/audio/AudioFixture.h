/*
 * Gives each audio test its own asset folder, an engine and a list of the warnings logged. SetUp
 * resets the process state, then points Resources at the folder and redirects the log; TearDown
 * undoes both before deleting the folder. Tests write clips with WriteClip and load them by the
 * same path without the extension.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"

// A fresh world whose asset folder is a temporary one holding the WAVs a test writes.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would turn one folder name into
        // nested ones.
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::temp_directory_path() / ("sd_audio_" + std::to_string(::getpid()) + "_" + name);
        // Removes what an earlier run with the same process id may have left.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_);
        // The sink refers to this fixture, so TearDown must reset it before the fixture is gone.
        engine::Debug::SetSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) warnings_.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Debug::ResetSink();
        engine::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }

    // Writes "<root>/<path>.wav": a quiet sine of `seconds` at kRate.
    void WriteClip(const std::string& path, double seconds, int channels = 1) {
        const auto file = root_ / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        const size_t frames = static_cast<size_t>(std::lround(seconds * kRate));
        std::vector<float> samples(frames * static_cast<size_t>(channels));
        // Samples are interleaved, and the integer division i / channels gives the frame: in
        // stereo, samples 0 and 1 are both frame 0 and get the same value.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                0.25f *
                static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i / channels) / kRate));
        ASSERT_TRUE(engine::WavFile::Write(file, samples, channels, kRate));
    }

    const engine::AudioLog& Log() { return *engine::AudioSystem::Get().log(); }
    std::string Dump() { return Log().Describe(); }

    engine::Engine eng;
    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
    std::vector<std::string> warnings_;
};

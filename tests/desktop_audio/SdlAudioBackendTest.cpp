#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/desktop/audio/SdlAudioBackend.h"

using engine::desktop::SdlAudioBackend;

namespace {

// The device's own thread mixes in real time; this bounds how long a test waits for it, not how fast it must be.
constexpr std::chrono::seconds kDeviceTimeout{20};

std::shared_ptr<engine::AudioClip> Sine(double hz, double seconds, float amplitude = 0.5f, int rate = 44100) {
    // The frame count is cut to a whole number before it is doubled, so left and right stay
    // paired: 0.2 s at 44100 Hz is 8820 frames, or 17640 samples.
    std::vector<float> s(static_cast<size_t>(seconds * rate) * 2);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        const float v =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / rate));
        s[2 * f] = s[2 * f + 1] = v;
    }
    return engine::AudioClip::Create("sine", std::move(s), 2, rate);
}

// Each case picks its SDL driver before the device opens, and gets a temporary folder.
class DesktopAudio : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and the test name keep test processes that run side by side out of
        // each other's mix files.
        dir_ = std::filesystem::temp_directory_path() /
               ("sd_desktop_audio_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::create_directories(dir_);
        // The sink captures this and is shared by the whole process, so TearDown has to reset it
        // before the fixture goes away.
        engine::Debug::SetSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) warnings_.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Debug::ResetSink();
        std::filesystem::remove_all(dir_);
    }
    // Must be called before Install. The variable stays set for the rest of the process, so each
    // test of this fixture chooses its driver again.
    void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    // The disk driver writes the mix to a file; a 1 ms pause per buffer lets it run ahead of real time.
    std::filesystem::path UseDiskDriver() {
        UseDriver("disk");
        const auto out = dir_ / "mix.raw";
        ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);
        return out;
    }
    static std::vector<int16_t> ReadRaw(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened gives no bytes and so an empty
        // result.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    static int Peak(const std::vector<int16_t>& s) {
        int peak = 0;
        // Widened to int because the magnitude of -32768 is 32768, which does not fit in 16 bits.
        // An empty list gives 0, the same as silence, so callers check the size first.
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    // Opens the device and waits until it has mixed `seconds` more of sound.
    static void MixFor(SdlAudioBackend& sdl, double seconds) {
        // Counted from what is already mixed, so successive calls add up: 0.5 s at 44100 Hz asks
        // for 22050 more frames.
        const auto target = sdl.mixedFrames() + static_cast<uint64_t>(seconds * sdl.sampleRate());
        ASSERT_TRUE(sdl.WaitForMixedFrames(target, kDeviceTimeout));
    }

    std::filesystem::path dir_;
    std::vector<std::string> warnings_;
};

}  // namespace

TEST_F(DesktopAudio, APlayedEffectReachesTheDiskDriversOutput) {
    const auto out = UseDiskDriver();
    {
        engine::Engine eng;
        auto backend = SdlAudioBackend::Install();
        auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
        ASSERT_NE(sdl, nullptr) << (warnings_.empty() ? "" : warnings_.front());
        EXPECT_EQ(sdl->driver(), "disk");
        MixFor(*sdl, 0.2);  // silence first

        engine::EffectPlayer::Get().Play(Sine(440, 0.2), 0.8f);
        // Read straight after Play, while the 0.2 s clip cannot yet have been mixed to its end by
        // a long wait.
        EXPECT_EQ(sdl->busyChannels(), 1);
        MixFor(*sdl, 0.5);
        eng.Run(10);
    }
    // The world and the device are gone: the file is complete.
    const auto samples = ReadRaw(out);
    // The two waits make 0.7 s, about 61740 samples at 44100 Hz. The check also guards the slice
    // of 8820 samples taken below.
    ASSERT_GT(samples.size(), 44100u);
    // 0.5 amplitude at volume 0.8 is 0.4 of full scale.
    EXPECT_NEAR(Peak(samples), 0.4 * 32767, 0.03 * 32767);
    // The first 0.1 s lies within the 0.2 s mixed before Play, so it must be pure silence.
    EXPECT_EQ(Peak(std::vector<int16_t>(samples.begin(), samples.begin() + 2 * 4410)), 0);
}

TEST_F(DesktopAudio, TheDeviceMixesAtTheRateTheClipsAreMadeAt) {
    UseDiskDriver();
    engine::Engine eng;
    auto backend = SdlAudioBackend::Install();
    auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr);
    // The tests that turn seconds into positions in the raw file depend on this rate and on two
    // channels.
    EXPECT_EQ(sdl->sampleRate(), engine::kMixRate);
    EXPECT_EQ(sdl->outputChannels(), 2);
}

// Starting a track reads only its first block: the rest streams from the file while it plays, round and round.
TEST_F(DesktopAudio, MusicStreamsFromItsFileAndLoops) {
    const auto out = UseDiskDriver();
    std::filesystem::create_directories(dir_ / "BGM");
    const int rate = engine::kMixRate;
    auto tone = [&](double hz, double seconds) {
        std::vector<float> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        return s;
    };
    ASSERT_TRUE(engine::WavFile::Write(dir_ / "BGM" / "long.wav", tone(441, 30), 1, rate));
    ASSERT_TRUE(engine::WavFile::Write(dir_ / "BGM" / "short.wav", tone(441, 0.1), 1, rate));
    // The resource root belongs to the whole process, so it is kept here and put back before the
    // results are checked, where a failed assertion could leave the test early.
    const auto previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(dir_);
    double loopStart = 0;
    {
        engine::Engine eng;
        auto backend = SdlAudioBackend::Install();
        auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
        ASSERT_NE(sdl, nullptr);
        auto& music = engine::MusicPlayer::Get();
        music.Play("BGM/long", 1, 0, 1, true);
        MixFor(*sdl, 0.5);
        EXPECT_EQ(sdl->decodedSamples(), 0u);  // nothing of the 30 s track was read whole
        EXPECT_EQ(sdl->busyChannels(), 1);
        // A track of 0.1 s, looped: after a second it still sounds.
        music.Play("BGM/short", 1, 0, 1, true);
        // Marks where in the output the short track begins, in seconds, so that its part of the
        // file can be found later.
        loopStart = static_cast<double>(sdl->mixedFrames()) / rate;
        MixFor(*sdl, 1.2);
        EXPECT_EQ(sdl->decodedSamples(), 0u);
        music.Stop();
    }
    engine::Resources::SetRoot(previousRoot);
    const auto samples = ReadRaw(out);
    ASSERT_GT(samples.size(), static_cast<size_t>(2 * rate));
    // A quarter of a second of stereo, well within the long track's half second. Its peak should
    // be near 16384, give or take 655.
    EXPECT_NEAR(Peak(std::vector<int16_t>(samples.begin(), samples.begin() + rate / 2)), 0.5 * 32767, 0.02 * 32767);
    // Every tenth of a second of the looped track is heard, well past its own length.
    const size_t from = static_cast<size_t>((loopStart + 0.15) * rate) * 2;
    // Skips 0.15 s for sound that was already under way when the track changed, then steps through
    // one second in windows of 0.1 s. That ends at 1.15 s, inside the 1.2 s that were mixed before
    // Stop.
    for (size_t at = from; at + rate / 10 * 2 < std::min(samples.size(), from + static_cast<size_t>(rate) * 2);
         at += rate / 10 * 2) {
        const std::vector<int16_t> window(samples.begin() + static_cast<long>(at),
                                          samples.begin() + static_cast<long>(at + rate / 10 * 2));
        ASSERT_GT(Peak(window), 0.4 * 32767) << "silent at " << static_cast<double>(at) / 2 / rate << " s";
    }
}

// An effect readied before it plays is read and decoded then, not in the frame it first sounds in; one long
// enough to stream is left alone, as its play would stream it.
TEST_F(DesktopAudio, APreparedEffectIsDecodedBeforeItFirstPlays) {
    UseDriver("dummy");
    std::filesystem::create_directories(dir_ / "SE");
    const int rate = engine::kMixRate;
    ASSERT_TRUE(engine::WavFile::Write(dir_ / "SE" / "pick.wav", std::vector<float>(rate / 10, 0.25f), 1, rate));
    ASSERT_TRUE(engine::WavFile::Write(dir_ / "SE" / "long.wav", std::vector<float>(rate * 11, 0.25f), 1, rate));
    const auto previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(dir_);
    {
        engine::Engine eng;
        auto backend = SdlAudioBackend::Install();
        auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
        ASSERT_NE(sdl, nullptr);
        auto& fx = engine::EffectPlayer::Get();
        fx.Prepare("SE/long");
        fx.Prepare("SE/not/there");
        EXPECT_EQ(sdl->decodedSamples(), 0u);
        fx.Prepare("SE/pick");
        EXPECT_EQ(sdl->decodedSamples(), static_cast<size_t>(rate / 10));
        fx.Prepare("SE/pick");  // twice: still one copy
        fx.Play("SE/pick", 1);
        EXPECT_EQ(sdl->decodedSamples(), static_cast<size_t>(rate / 10)) << "decoded again when played";
        EXPECT_EQ(sdl->busyChannels(), 1);
        fx.Stop();
    }
    engine::Resources::SetRoot(previousRoot);
}

// All the game's sounds are WAV files: the program links no decoder for other formats.
TEST(DesktopAudioLibraries, NoAudioCodecLibraryIsLoaded) {
    std::ifstream maps("/proc/self/maps");
    std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    // Finding SDL proves that the list of mapped libraries was really read; with an empty list
    // every search below would pass.
    ASSERT_NE(all.find("libSDL2-2.0"), std::string::npos) << "the desktop platform is linked";
    for (const char* lib : {"libSDL2_mixer", "libmodplug", "libfluidsynth", "libvorbisfile", "libopusfile", "libxmp",
                            "libwavpack", "libgme"})
        EXPECT_EQ(all.find(lib), std::string::npos) << lib;
}

TEST_F(DesktopAudio, TheBaseVolumeReachesTheMixer) {
    const auto out = UseDiskDriver();
    {
        engine::Engine eng;
        auto backend = SdlAudioBackend::Install();
        auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
        ASSERT_NE(sdl, nullptr);
        engine::MusicPlayer::Get().SetBaseVolume(0);
        engine::MusicPlayer::Get().Play(Sine(440, 0.1), 1);
        MixFor(*sdl, 0.4);
    }
    const auto samples = ReadRaw(out);
    // Without output the peak would also be 0, so the file has to hold samples before silence
    // means anything.
    ASSERT_GT(samples.size(), 0u);
    EXPECT_EQ(Peak(samples), 0);
}

struct PitchCase {
    float pitch;
    double heardHz;
};

TEST_F(DesktopAudio, TheListenersSpectrumPeaksAtThePlayedToneAndPitchRaisesIt) {
    UseDiskDriver();
    engine::Engine eng;
    auto backend = SdlAudioBackend::Install();
    auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr);
    const auto tone = Sine(1000, 0.5);
    for (const PitchCase c : {PitchCase{1, 1000}, PitchCase{2, 2000}}) {
        SCOPED_TRACE(c.pitch);
        // Looped on purpose: at pitch 2 the 0.5 s clip lasts only 0.25 s, and the spectrum taken
        // after 0.5 s would show silence.
        const auto id = engine::EffectPlayer::Get().Play(tone, 1, 0, c.pitch, true);
        MixFor(*sdl, 0.5);  // the 1024-bin spectrum reads the last 2048 samples
        std::vector<float> spectrum(1024);
        engine::AudioListener::GetSpectrumData(spectrum, 0, engine::FFTWindow::BlackmanHarris);
        // The bins cover 0 Hz to half the sample rate. At 44100 Hz each is about 21.5 Hz wide, so
        // 1000 Hz falls near bin 46 and the tolerance of two bins is about 43 Hz.
        const double binHz = sdl->sampleRate() / 2.0 / spectrum.size();
        const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
        EXPECT_NEAR(static_cast<double>(peak) * binHz, c.heardHz, 2 * binHz);
        EXPECT_GT(spectrum[static_cast<size_t>(peak)], 0.3f);
        // Ends the looped tone, or the 1000 Hz one would still sound while the 2000 Hz case is
        // measured.
        engine::EffectPlayer::Get().Stop(id);
    }
}

TEST_F(DesktopAudio, TheDummyDriverPlaysEverythingWithoutFailing) {
    UseDriver("dummy");
    engine::Engine eng;
    auto backend = SdlAudioBackend::Install();
    // The fallback backend calls itself headless, so this name shows that the SDL device did open.
    ASSERT_EQ(backend->name(), "sdl");
    auto& music = engine::MusicPlayer::Get();
    auto& fx = engine::EffectPlayer::Get();
    music.Play(Sine(220, 0.3), 0.6f, 0, 1, true);
    bool done = false;
    // A volume above 1, a raised pitch and an end callback together. The callback must still
    // arrive after the 40 effects started next and after the base volume drops to 0.
    fx.Play(Sine(880, 0.1), 5, 0, 1.5f, false, [&] { done = true; });
    for (int i = 0; i < 40; ++i) fx.Play(Sine(660, 0.05), 1);  // many at once
    fx.Play(engine::AudioClip::Load("SE/not/there"), 1, 0.2f);
    eng.Run(5);
    music.Pause();
    music.SetBaseVolume(0.3f);
    music.Resume();
    fx.SetBaseVolume(0);
    eng.Run(30);
    EXPECT_TRUE(done);
    std::vector<float> spectrum(256);
    engine::AudioListener::GetSpectrumData(spectrum, 1, engine::FFTWindow::BlackmanHarris);
    // A NaN or an infinity from the mixer or the transform would fail here.
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return std::isfinite(v); }));
    music.Stop();
    fx.Stop();
}

TEST_F(DesktopAudio, AnUnknownDriverFallsBackToRecordingWithOneWarning) {
    UseDriver("no-such-driver");
    engine::Engine eng;
    auto backend = SdlAudioBackend::Install();
    // Install does not fail on an unknown driver: it gives a backend that records the calls, so
    // the game goes on without sound.
    EXPECT_EQ(backend->name(), "headless");
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0].find('\n'), std::string::npos);
    engine::EffectPlayer::Get().Play(Sine(440, 0.1), 1);
    ASSERT_NE(engine::AudioSystem::Get().log(), nullptr);
    EXPECT_EQ(engine::AudioSystem::Get().log()->Count(engine::AudioEvent::Play), 1u);
    // A window without a sound device may run for hours: what it records stays bounded.
    const auto clip = Sine(440, 0.01);
    for (int i = 0; i < 3000; ++i) {
        engine::EffectPlayer::Get().Play(clip, 1);
        eng.Run(1);
    }
    const auto* log = engine::AudioSystem::Get().log();
    EXPECT_LE(log->size(), engine::AudioLog::kDefaultCapacity);
    // Count covers the first effect and the 3000 from the loop, 1 + 3000, even though the number
    // of entries kept is limited.
    EXPECT_EQ(log->Count(engine::AudioEvent::Play), 3001u);
}

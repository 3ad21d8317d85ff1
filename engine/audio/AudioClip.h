#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Resources.h"

namespace engine {

// A piece of sound: read from a WAV file under the asset folder by resource path, or made in code from samples.
// Loading reads only the header (name, length, format); the platform that plays the clip reads the samples
// itself. A clip whose file is missing or unreadable still exists, silent, with kMissingLength seconds, so the
// game's timing around it goes on as it would.
class AudioClip {
public:
    static constexpr float kMissingLength = 1.0f;

    // Resources::Load<AudioClip>(resourcePath).
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    // A clip of interleaved samples in [-1, 1].
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);

    const std::string& name() const { return name_; }                  // last part of the path ("fcoin")
    const std::string& resourcePath() const { return resourcePath_; }  // empty for clips made in code
    const std::filesystem::path& file() const { return file_; }        // empty when there is none
    float length() const { return length_; }                           // seconds at pitch 1
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return frames_; }    // sample frames
    bool missing() const { return missing_; }  // no sound behind it
    // Interleaved samples, only for clips made in code.
    const std::vector<float>& data() const { return data_; }
    bool hasData() const { return !data_.empty(); }

    // What Load does on a cache miss: reads the header of "<root>/<resourcePath>.wav".
    static std::shared_ptr<AudioClip> ReadFromAssets(std::string_view resourcePath);

private:
    std::string name_;
    std::string resourcePath_;
    std::filesystem::path file_;
    float length_ = kMissingLength;
    int frequency_ = 0;
    int channels_ = 0;
    int frames_ = 0;
    bool missing_ = true;
    std::vector<float> data_;
};

template <>
struct ResourceLoader<AudioClip> {
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath) {
        return AudioClip::ReadFromAssets(resourcePath);
    }
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// What a RIFF/WAVE header tells about its sound.
struct WavInfo {
    int channels = 0;
    int frequency = 0;  // frames per second
    int bitsPerSample = 0;
    bool isFloat = false;     // IEEE float samples rather than integer PCM
    int blockAlign = 0;       // bytes of one frame
    uint64_t frames = 0;      // sample frames in the data chunk
    uint64_t dataOffset = 0;  // where the samples start in the file
    double length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }
};

// Reading and writing the WAV files the sound assets are kept in.
class WavFile {
public:
    // Reads only the header chunks: enough for a clip's length without loading its samples. Nothing when the
    // file is missing or is not a PCM or float WAV.
    static std::optional<WavInfo> ReadInfo(const std::filesystem::path& file);
    static std::optional<WavInfo> ParseInfo(std::span<const uint8_t> bytes);

    // 16-bit PCM WAV bytes of interleaved samples in [-1, 1] (values outside are clipped).
    static std::vector<uint8_t> Encode(std::span<const float> samples, int channels, int frequency);
    static bool Write(const std::filesystem::path& file, std::span<const float> samples, int channels, int frequency);
};

}  // namespace engine

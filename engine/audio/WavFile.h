#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// The samples of a WAV file, read a block at a time as mono floats in [-1, 1] (channels are averaged): music
// streams through one while it plays, effects are read whole once.
class WavReader {
public:
    WavReader() = default;

    // A sound file larger than this is refused (half an hour of CD-quality stereo).
    static constexpr uint64_t kMaxFileBytes = 320u << 20;

    // Opens the file and reads its header; false when it is missing, not a regular file within
    // kMaxFileBytes, or not a WAV that ReadInfo accepts.
    bool Open(const std::filesystem::path& file);
    bool isOpen() const { return file_ != nullptr; }
    // The header, with the frames that are really in the file.
    const WavInfo& info() const { return info_; }

    // Up to out.size() frames; fewer at the end of the data (0 once it is over, or when the file cannot be read).
    size_t Read(std::span<float> out);
    // Back to the first frame.
    bool Rewind();

    // Every frame of a file; nothing when it cannot be read.
    static std::optional<std::vector<float>> ReadAll(const std::filesystem::path& file, WavInfo* info = nullptr);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    WavInfo info_;
    uint64_t framesLeft_ = 0;
    std::vector<uint8_t> raw_;
};

}  // namespace engine

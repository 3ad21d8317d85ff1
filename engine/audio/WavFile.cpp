#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Header chunks before "data" are small; a file that has not reached its data within this is not a sound.
constexpr size_t kMaxHeaderBytes = 1 << 16;

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}

// Formats whose samples the reader turns into floats: integer PCM of 8 to 32 bits, float of 32 or 64, frames
// packed without gaps.
bool IsDecodable(const WavInfo& f) {
    if (f.channels <= 0 || f.frequency <= 0) return false;
    const bool sizeOk = f.isFloat ? (f.bitsPerSample == 32 || f.bitsPerSample == 64)
                                  : (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
                                     f.bitsPerSample == 32);
    return sizeOk && f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

}  // namespace

std::optional<WavInfo> WavFile::ParseInfo(std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    // 64-bit positions: a chunk size near 4 GiB would wrap a 32-bit sum back onto the same chunk.
    uint64_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint64_t size = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            // Only the head of a file is at hand here: the samples may run on past it.
            if (!haveFormat) return std::nullopt;
            info.frames = size / static_cast<uint64_t>(info.blockAlign);
            info.dataOffset = body;
            return info;
        }
        // Every chunk before the samples lies wholly inside the head; one that claims more is damaged.
        if (size > b.size() - body) return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            const uint8_t* f = chunk + 8;
            uint16_t format = Le16(f);
            info.channels = Le16(f + 2);
            info.frequency = static_cast<int>(Le32(f + 4));
            info.blockAlign = Le16(f + 12);
            info.bitsPerSample = Le16(f + 14);
            if (format == kFormatExtensible && size >= 26) format = Le16(f + 24);
            if (format != kFormatPcm && format != kFormatFloat) return std::nullopt;
            info.isFloat = format == kFormatFloat;
            if (!IsDecodable(info)) return std::nullopt;
            haveFormat = true;
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<WavInfo> WavFile::ReadInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> head(kMaxHeaderBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    auto info = ParseInfo(head);
    if (!info) return info;
    // A truncated file holds fewer frames than its data chunk claims; the length follows what is there.
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(file, ec);
    if (!ec) {
        const uint64_t have = fileSize > info->dataOffset ? fileSize - info->dataOffset : 0;
        info->frames = std::min(info->frames, have / static_cast<uint64_t>(info->blockAlign));
    }
    return info;
}

std::vector<uint8_t> WavFile::Encode(std::span<const float> samples, int channels, int frequency) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + dataBytes);
    PutTag(v, "RIFF");
    Put32(v, 36 + dataBytes);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, kFormatPcm);
    Put16(v, static_cast<uint16_t>(channels));
    Put32(v, static_cast<uint32_t>(frequency));
    Put32(v, static_cast<uint32_t>(frequency * channels * 2));
    Put16(v, static_cast<uint16_t>(channels * 2));
    Put16(v, 16);
    PutTag(v, "data");
    Put32(v, dataBytes);
    for (float s : samples) {
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(v, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return v;
}

bool WavFile::Write(const std::filesystem::path& file, std::span<const float> samples, int channels, int frequency) {
    const auto bytes = Encode(samples, channels, frequency);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace engine

/*
 * Turns WAV bytes into mono float frames and float samples into 16-bit WAV bytes. ParseInfo walks
 * the chunks in the head of a file and fills a WavInfo; WavReader::Open calls it, cuts the frame
 * count to what the file holds and seeks to the samples. Read then decodes block by block, with
 * framesLeft_ and the file position moving together until Rewind resets both. ReadInfo and ReadAll
 * each run a temporary reader, while Encode builds the whole image in memory for Write.
 */
#include "engine/audio/WavFile.h"

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/RegularFile.h"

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
    // A frequency field of 2^31 or more turns negative in the int and is refused here too.
    // Channels above zero keep blockAlign above zero, which later divisions by it rely on.
    if (f.channels <= 0 || f.frequency <= 0) return false;
    const bool sizeOk = f.isFloat ? (f.bitsPerSample == 32 || f.bitsPerSample == 64)
                                  : (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
                                     f.bitsPerSample == 32);
    // 16-bit stereo must have a blockAlign of 4. 24-bit stereo stored in 4-byte slots has 8
    // instead of 6 and is refused, since Read steps from channel to channel by the sample's own
    // width.
    return sizeOk && f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

// One sample of the formats IsDecodable accepts, little-endian as WAV stores it.
float Sample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 64) {
            uint64_t u = 0;
            for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
            double d;
            std::memcpy(&d, &u, sizeof d);
            // NaN and infinity become silence; a NaN would otherwise pass through the channel
            // average into the output.
            return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
        }
        const uint32_t u = Le32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down carries the
            // sign along: FF FF FF becomes 0xFFFFFF00, then -1.
            const int32_t v = static_cast<int32_t>((uint32_t{p[0]} << 8) | (uint32_t{p[1]} << 16) |
                                                   (uint32_t{p[2]} << 24)) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(Le32(p))) / 2147483648.0f;
    }
}

// Frames decoded per read from the file.
constexpr size_t kReadFrames = 4096;

}  // namespace

std::optional<WavInfo> WavFile::ParseInfo(std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    // 64-bit positions: a chunk size near 4 GiB would wrap a 32-bit sum back onto the same chunk.
    uint64_t pos = 12;
    // The condition leaves room for the 8-byte chunk header, so body never passes b.size() and the
    // subtraction below cannot wrap.
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint64_t size = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            // Only the head of a file is at hand here: the samples may run on past it.
            if (!haveFormat) return std::nullopt;
            // haveFormat means IsDecodable has passed, so blockAlign is not zero. A last partial
            // frame is dropped by the division.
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
            // The extensible form keeps the real format code in the first two bytes of its
            // subformat field, at offset 24, hence the minimum of 26 bytes.
            if (format == kFormatExtensible && size >= 26) format = Le16(f + 24);
            if (format != kFormatPcm && format != kFormatFloat) return std::nullopt;
            info.isFloat = format == kFormatFloat;
            if (!IsDecodable(info)) return std::nullopt;
            haveFormat = true;
        }
        // With a 16-byte "fmt " chunk at 12, body is 20 and the next chunk starts at 36; if that
        // is "data", the samples start at 44. A chunk of size 5 takes 14 bytes in all.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<WavInfo> WavFile::ReadInfo(const std::filesystem::path& file) {
    WavReader reader;
    if (!reader.Open(file)) return std::nullopt;
    return reader.info();
}

bool WavReader::Open(const std::filesystem::path& file) {
    FileProblem problem;
    std::string why;
    uint64_t fileSize = 0;
    const int fd = OpenRegularFile(file, kMaxFileBytes, problem, why, &fileSize);
    if (fd < 0) return false;
    // From here the FILE owns the descriptor and closes it; only when fdopen fails must it be
    // closed by hand.
    file_.reset(::fdopen(fd, "rb"));
    if (!file_) {
        ::close(fd);
        return false;
    }
    std::vector<uint8_t> head(kMaxHeaderBytes);
    // A file shorter than the head buffer shrinks it, so the parser sees only bytes that were
    // read.
    head.resize(std::fread(head.data(), 1, head.size(), file_.get()));
    auto info = WavFile::ParseInfo(head);
    if (!info) {
        file_.reset();
        return false;
    }
    // A truncated file holds fewer frames than its data chunk claims; the length follows what is there.
    const uint64_t have = fileSize > info->dataOffset ? fileSize - info->dataOffset : 0;
    // With samples at 44, a file of 1044 bytes and 4-byte frames, at most 250 frames remain,
    // whatever the header claims.
    info->frames = std::min(info->frames, have / static_cast<uint64_t>(info->blockAlign));
    info_ = *info;
    raw_.resize(kReadFrames * static_cast<size_t>(info_.blockAlign));
    // Reading the head has moved the file position past the first samples, and framesLeft_ is not
    // set yet; Rewind settles both.
    if (!Rewind()) {
        file_.reset();
        return false;
    }
    return true;
}

bool WavReader::Rewind() {
    if (!file_ || std::fseek(file_.get(), static_cast<long>(info_.dataOffset), SEEK_SET) != 0) return false;
    framesLeft_ = info_.frames;
    return true;
}

size_t WavReader::Read(std::span<float> out) {
    if (!file_) return 0;
    const size_t block = static_cast<size_t>(info_.blockAlign);
    const size_t bytes = static_cast<size_t>((info_.bitsPerSample + 7) / 8);
    const size_t channels = static_cast<size_t>(info_.channels);
    const float toMono = 1.0f / static_cast<float>(channels);
    size_t done = 0;
    while (done < out.size() && framesLeft_ > 0) {
        // The kReadFrames limit matches the size Open gave raw_. A request for 10000 frames is
        // read as 4096, 4096 and 1808.
        const size_t want = static_cast<size_t>(std::min<uint64_t>({out.size() - done, kReadFrames, framesLeft_}));
        // With the frame as the item size, fread counts whole frames only, so a frame cut off at
        // the end is not decoded.
        const size_t got = std::fread(raw_.data(), block, want, file_.get());
        for (size_t f = 0; f < got; ++f) {
            const uint8_t* frame = raw_.data() + f * block;
            float sum = 0;
            for (size_t c = 0; c < channels; ++c) sum += Sample(frame + c * bytes, info_.bitsPerSample, info_.isFloat);
            out[done + f] = sum * toMono;
        }
        done += got;
        framesLeft_ -= got;
        if (got < want) {
            framesLeft_ = 0;  // the file ended (or failed) before its header said
            break;
        }
    }
    return done;
}

std::optional<std::vector<float>> WavReader::ReadAll(const std::filesystem::path& file, WavInfo* info) {
    WavReader reader;
    if (!reader.Open(file)) return std::nullopt;
    std::vector<float> samples(static_cast<size_t>(reader.info().frames));
    // Drops the zeroed tail when the file gave fewer frames than expected.
    samples.resize(reader.Read(samples));
    if (info) *info = reader.info();
    return samples;
}

std::vector<uint8_t> WavFile::Encode(std::span<const float> samples, int channels, int frequency) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + dataBytes);
    PutTag(v, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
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
        // Scaling by 32767 keeps 1.0 within int16_t, where 32768 would not fit. Sample divides by
        // 32768, so a full-scale sample reads back as about 0.99997.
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

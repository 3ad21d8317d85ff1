/*
 * Serializes samples into a complete WAV image in memory, then writes it to disk in one call. The
 * put helpers append to the same string, so the order of the calls is the file's layout.
 */
#include "tools/synth/Wav.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/synth/Signal.h"

namespace synth {

namespace {

// WAV is little-endian whatever the host is.
void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The low half goes first, which keeps all four bytes in little-endian order.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBits = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // This size leaves out the 8 bytes of the tag and the field itself: 1000 samples give 2000
    // data bytes and 2036 here.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, kChannels);
    put32(bytes, kSampleRate);
    put32(bytes, kSampleRate * kBlockAlign);
    put16(bytes, kBlockAlign);
    put16(bytes, kBits);
    bytes += "data";
    put32(bytes, dataBytes);
    for (std::int16_t s : samples) {
        // The unsigned cast keeps the bit pattern, so -1 is stored as FF FF.
        put16(bytes, static_cast<std::uint16_t>(s));
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // A failed open, write or close leaves the stream in a failed state, so one check after
    // close(), which flushes, covers all three.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace synth

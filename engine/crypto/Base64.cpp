/*
 * Encodes Base64 through libcrypto but decodes it by hand, four characters at a time through a
 * lookup table, so that anything but canonical text can be refused. The Into functions do the work
 * in a buffer the caller can reuse; the other two wrap them with a fresh one.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <array>

namespace engine {

namespace {

// Every byte outside the alphabet maps to -1, "=" included, so padding in a wrong place fails like
// any stray character.
constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (auto& v : table) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

void Base64EncodeInto(const std::uint8_t* data, std::size_t size, std::string& out) {
    if (size == 0) {
        out.clear();
        return;
    }
    // Five bytes need 4 * (7 / 3) = 8 characters, plus one for the NUL that the second resize cuts
    // off.
    out.resize(4 * ((size + 2) / 3) + 1);  // EVP writes a closing NUL too
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<std::size_t>(n));
}

std::string Base64Encode(const Bytes& data) {
    std::string out;
    Base64EncodeInto(data.data(), data.size(), out);
    return out;
}

bool Base64DecodeInto(std::string_view text, Bytes& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded; its padded places stay 0 in v and are not looked up.
        const std::size_t pad = last ? padding : 0;
        int v[4] = {0, 0, 0, 0};
        for (std::size_t j = 0; j < 4 - pad; ++j) {
            v[j] = kDecode[static_cast<unsigned char>(text[i + j])];
            if (v[j] < 0) return false;
        }
        // "TQ==" gives 19 << 18 | 16 << 12 = 0x4D0000, hence the single byte 0x4D. "TR==" gives
        // 0x4D1000, whose leftover bits are refused below.
        const std::uint32_t bits = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                                   (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        // Bits below the last whole byte must be zero in canonical text.
        if ((pad == 1 && (bits & 0xFF) != 0) || (pad == 2 && (bits & 0xFFFF) != 0)) return false;
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return true;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    Bytes out;
    if (!Base64DecodeInto(text, out)) return std::nullopt;
    return out;
}

}  // namespace engine

/*
 * Computes MD5 digests through libcrypto, throwing when the call fails or the size is not 16
 * bytes, and writes them as hexadecimal text.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Md5Digest Md5(std::string_view data) {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != digest.size()) {
        throw std::runtime_error("MD5 digest failed");
    }
    return digest;
}

std::string Md5Hex(std::string_view data) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (std::uint8_t b : Md5(data)) {
        // High half first, so 0x4F reads "4f".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

}  // namespace engine

#pragma once
#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"

namespace engine {

// AES-256 in CBC mode with PKCS#7 padding; every message is enciphered on its own from the given IV.
class Aes {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;

    // None when the key or IV has the wrong size; `error` then says why.
    static std::optional<Bytes> Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plain,
                                        std::string* error = nullptr);
    // None for a wrong key or IV size, a length that is not whole blocks, or padding that does not check out.
    static std::optional<Bytes> Decrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher,
                                        std::string* error = nullptr);
    // The same into `out`, reusing its room (no heap once it is large enough); false where the above give
    // none, `out` then unspecified.
    static bool EncryptInto(const Bytes& key, const Bytes& iv, const std::uint8_t* plain, std::size_t size, Bytes& out,
                            std::string* error = nullptr);
    static bool DecryptInto(const Bytes& key, const Bytes& iv, const std::uint8_t* cipher, std::size_t size,
                            Bytes& out, std::string* error = nullptr);
};

}  // namespace engine

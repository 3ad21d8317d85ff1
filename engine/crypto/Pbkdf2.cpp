#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, std::size_t length) {
    Bytes out(length);
    // A null pointer with length 0 is not accepted by every libcrypto, so always pass real buffers.
    static const char kEmpty = 0;
    const char* pass = password.empty() ? &kEmpty : reinterpret_cast<const char*>(password.data());
    const unsigned char* saltData = salt.empty() ? reinterpret_cast<const unsigned char*>(&kEmpty) : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()), iterations,
                          EVP_sha1(), static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 key derivation failed");
    }
    return out;
}

}  // namespace engine

/*
 * Fills a new buffer from libcrypto's random generator and throws on failure; a count of 0 skips
 * the call.
 */
#include "engine/crypto/RandomBytes.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace engine {

Bytes RandomBytes(std::size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("no random bytes available");
    }
    return out;
}

}  // namespace engine

#pragma once
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

// PBKDF2 with HMAC-SHA1 (RFC 2898): `length` bytes of one derivation stream.
Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, std::size_t length);

}  // namespace engine

#pragma once
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

// Bytes from the system's cryptographic random source.
Bytes RandomBytes(std::size_t count);

}  // namespace engine

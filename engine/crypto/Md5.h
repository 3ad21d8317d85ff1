#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5(std::string_view data);
// The digest as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

}  // namespace engine

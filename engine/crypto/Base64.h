#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// Base64 of RFC 4648: standard alphabet, "=" padding.
std::string Base64Encode(const Bytes& data);
// Strict: none for anything but canonical padded Base64 (no white space, no stray characters, no
// misplaced "=", no leftover bits), so damaged text is reported rather than decoded into garbage.
std::optional<Bytes> Base64Decode(std::string_view text);
// The same into `out`, reusing its room (no heap once it is large enough). Decoding gives false for what
// Base64Decode refuses, `out` then unspecified.
void Base64EncodeInto(const std::uint8_t* data, std::size_t size, std::string& out);
bool Base64DecodeInto(std::string_view text, Bytes& out);

}  // namespace engine

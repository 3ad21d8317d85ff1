#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// JSON for what the program prints (dumps, reports). Objects keep their keys in the order they were added,
// so a reader sees the fields as documented.
using Json = nlohmann::ordered_json;

// A text as a JSON string. Malformed UTF-8 becomes U+FFFD here, so a damaged saved text cannot stop a dump.
Json JsonText(std::string_view text);
// A float as the shortest decimal that reads back to the same float ("0.1", not 0.10000000149011612);
// infinities and NaN, which JSON cannot hold, are null.
Json JsonNumber(float value);
// Indented by two spaces; texts stay UTF-8 (no \u escapes for Japanese).
std::string JsonDump(const Json& value);

}  // namespace engine

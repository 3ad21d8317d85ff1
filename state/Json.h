#pragma once
#include <string>
#include <string_view>

// Pieces of JSON text for the diagnostic dumps.
class Json {
public:
    // The text as a JSON string literal, quotes included; ill-formed UTF-8 becomes U+FFFD.
    static std::string Quote(std::string_view text);
};

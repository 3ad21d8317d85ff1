#pragma once
#include <string>
#include <string_view>
#include <vector>

// UTF-8 helpers for texts that come from outside (decrypted values) or are cut by character.
class Utf8 {
public:
    // The text with every byte that is not part of a well-formed sequence replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);
    // The text cut into code points; a stray byte counts as one.
    static std::vector<std::string_view> CodePoints(std::string_view text);

private:
    // Length of the well-formed sequence starting at `pos`, or 0 when there is none.
    static std::size_t SequenceLength(std::string_view text, std::size_t pos);
};

/*
 * Turns numbers into text and back; a parse must use up the whole text, or it yields an empty
 * optional.
 */
#include "engine/core/NumberText.h"
#include "engine/core/Portable.h"

#include <charconv>

namespace engine {

std::string NumberText::FromInt(std::int32_t value) { return std::to_string(value); }

std::string NumberText::FromFloat(float value) {
    char buf[64];
    auto [end, ec] = portable::ToChars(buf, buf + sizeof buf, value);
    // ToChars writes no terminating null, so `end` alone marks where the text stops.
    return std::string(buf, end);
}

std::optional<std::int32_t> NumberText::ToInt(std::string_view text) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars succeeds on a numeric prefix: "12abc" gives 12 with `end` at the 'a', so only the
    // `end != last` test rejects it.
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> NumberText::ToFloat(std::string_view text) {
    float value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = portable::FromChars(first, last, value);
    // "1e50" exceeds a float, so `ec` is result_out_of_range and the result is empty, not
    // infinity.
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    return value;
}

}  // namespace engine

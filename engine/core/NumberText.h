#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Number <-> text forms of saved values. Independent of the C locale, so a save reads back on any device.
class NumberText {
public:
    // Plain decimal: "-12", "0", "350".
    static std::string FromInt(std::int32_t value);
    // Shortest text that reads back to the same float, with "." as the decimal point ("0.1", "1e+20", "-inf").
    static std::string FromFloat(float value);
    // Whole text as an optional "-" and decimal digits within 32 bits; nothing else.
    static std::optional<std::int32_t> ToInt(std::string_view text);
    // Whole text as a float in the form FromFloat writes (plain integers too).
    static std::optional<float> ToFloat(std::string_view text);
};

}  // namespace engine

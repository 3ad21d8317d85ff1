#include "engine/core/Json.h"
#include "engine/core/Portable.h"

#include <charconv>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/core/Utf8.h"

namespace engine {

Json JsonText(std::string_view text) { return Utf8::Sanitize(text); }

Json JsonNumber(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The float's own shortest text, read back as a double, prints as that text.
    const std::string text = NumberText::FromFloat(value);
    double wide = 0;
    portable::FromChars(text.data(), text.data() + text.size(), wide);
    return wide;
}

std::string JsonDump(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine

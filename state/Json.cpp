/*
 * Builds a JSON string literal in one pass over text first made valid UTF-8, escaping as it goes.
 */
#include "state/Json.h"

#include <cstdio>

#include "state/Utf8.h"

std::string Json::Quote(std::string_view text) {
    std::string clean = Utf8::Sanitize(text);
    std::string out;
    out.reserve(clean.size() + 2);
    out.push_back('"');
    for (char c : clean) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

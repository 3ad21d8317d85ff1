// The number bridges of the browser build's older standard library must read and write numbers exactly as
// std::from_chars / std::to_chars do here, or a save, a script or a rich text reads differently there.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Portable.h"

namespace {

using engine::portable::detail::OwnFromChars;
using engine::portable::detail::OwnToChars;

// Each text goes through both parsers, which must agree on the error, on how many characters they
// took and, on success, on the value.
TEST(Portable, ParsesFloatsAsTheStandardDoes) {
    // The list leans on the edges: from_chars takes no leading plus or blank, "12abc" stops after
    // 2 characters, "1e" after 1, and "0x10" reads as 0 and stops at the x.
    const char* cases[] = {"0", "1.5", "-2.25", ".5", "5.", "1e3", "1E-3", "3.4e38", "1e39", "-1e39", "1e-50",
                           "+1", " 1", "-", "", "abc", "0x10", "12abc", "1e", "inf", "-nan", "1.0.0", "-.5e+2"};
    for (const char* text : cases) {
        const std::string s = text;
        const char* last = s.data() + s.size();
        // Both widths matter because 1e39 is out of range for a float but an ordinary double.
        for (int wide = 0; wide < 2; ++wide) {
            SCOPED_TRACE(std::string(text) + (wide ? " as double" : " as float"));
            double dOwn = 7, dStd = 7;
            float fOwn = 7, fStd = 7;
            const auto own = wide ? OwnFromChars(s.data(), last, dOwn) : OwnFromChars(s.data(), last, fOwn);
            const auto ref = wide ? std::from_chars(s.data(), last, dStd, std::chars_format::general)
                                  : std::from_chars(s.data(), last, fStd, std::chars_format::general);
            EXPECT_EQ(own.ec, ref.ec);
            EXPECT_EQ(own.ptr - s.data(), ref.ptr - s.data());
            if (ref.ec == std::errc{}) {
                const double a = wide ? dOwn : fOwn, b = wide ? dStd : fStd;
                // NaN is unequal even to itself, so EXPECT_EQ would fail on a right answer.
                if (std::isnan(b)) EXPECT_TRUE(std::isnan(a));
                else EXPECT_EQ(a, b);
            }
        }
    }
}

TEST(Portable, WritesTheShortestTextThatReadsBack) {
    const float values[] = {0.0f, 1.0f, -0.5f, 0.1f, 1.0f / 3.0f, 123456.0f, 3.4e38f, 1e-20f, 16777216.0f, 0.3f};
    for (float v : values) {
        char own[64], ref[64];
        const auto a = OwnToChars(own, own + sizeof own, v);
        const auto b = std::to_chars(ref, ref + sizeof ref, v);
        // to_chars writes no terminating zero, so the text ends at the returned pointer.
        const std::string ownText(own, a.ptr), refText(ref, b.ptr);
        SCOPED_TRACE(refText);
        EXPECT_EQ(std::strtof(ownText.c_str(), nullptr), v);
        EXPECT_EQ(ownText.size(), refText.size());  // as short, though an exponent may be spelt otherwise
    }
    // 0.125 cannot be written exactly in two characters, so the writer must report the lack of
    // room.
    char tiny[2];
    EXPECT_EQ(OwnToChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace

/*
 * Checks the UTF-8 decoder against a table of byte strings, then checks that the other helpers
 * agree with it. Decode is the reference: counting, sanitizing, splitting and validating must
 * treat a damaged byte the way it does.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace {

// Every malformed byte reads as one U+FFFD; well-formed sequences read as their code point.
TEST(Utf8, DecodesOnlyWellFormedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string want;
    };
    const char32_t R = 0xFFFD;
    // In "cut short before ascii" the literal is split because b is a hex digit, and \x9Db would
    // be read as one escape.
    const Case cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE6\x9D\xB1", U"\u6771"},
        {"four bytes", "\xF0\x9F\x9A\x84", U"\U0001F684"},
        {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong C1", "\xC1\xBF", {R, R}},
        {"overlong three", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 lead", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"lone continuation", "a\x80z", {U'a', R, U'z'}},
        {"cut short at the end", "a\xE6\x9D", {U'a', R, R}},
        {"cut short before ascii", "\xE6\x9D" "b", {R, R, U'b'}},
        {"empty", "", U""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Utf8::Decode(c.bytes), c.want) << c.name;
        // The count has to come out the same for damaged input, where one bad byte counts as one
        // code point.
        EXPECT_EQ(engine::Utf8::CodePointCount(c.bytes), c.want.size()) << c.name;
    }
}

TEST(Utf8, SanitizeCodePointsAndEncodeAgreeWithDecode) {
    // One good character, two overlong bytes, three surrogate bytes and an x: 1 + 2 + 3 + 1 = 7
    // code points.
    const std::string mixed = "\xE6\x9D\xB1\xC0\xAF\xED\xA0\x80x";
    EXPECT_EQ(engine::Utf8::Sanitize(mixed), engine::Utf8::Encode(engine::Utf8::Decode(mixed)));
    EXPECT_TRUE(engine::Utf8::IsValid(engine::Utf8::Sanitize(mixed)));
    EXPECT_FALSE(engine::Utf8::IsValid(mixed));
    EXPECT_EQ(engine::Utf8::CodePoints(mixed).size(), engine::Utf8::Decode(mixed).size());
    EXPECT_EQ(engine::Utf8::CodePoints("\xE6\x9D\xB1\xE4\xBA\xAC")[1], "\xE4\xBA\xAC");
    // What cannot be written as UTF-8 is written as U+FFFD.
    EXPECT_EQ(engine::Utf8::Encode(std::u32string{0xD800, 0x110000, U'a'}), "\xEF\xBF\xBD\xEF\xBF\xBD" "a");
}

}  // namespace

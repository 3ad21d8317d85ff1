/*
 * Pins down how engine numbers and texts are written and which number strings are refused. One
 * test takes NumberText in both directions; the other fills a document and compares the full
 * JsonDump result, so key order, indentation and escapes count too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/NumberText.h"

namespace {

TEST(NumberText, FloatFormIsShortestAndLocaleFree) {
    EXPECT_EQ(engine::NumberText::FromFloat(0.1f), "0.1");
    EXPECT_EQ(engine::NumberText::FromFloat(-3.5f), "-3.5");
    EXPECT_EQ(engine::NumberText::FromFloat(350.0f), "350");
    EXPECT_EQ(engine::NumberText::FromFloat(1e20f), "1e+20");
    EXPECT_EQ(engine::NumberText::ToFloat("2,5"), std::nullopt);
    EXPECT_EQ(engine::NumberText::ToInt(" 1"), std::nullopt);
    EXPECT_EQ(engine::NumberText::ToInt("1.0"), std::nullopt);
    // One more than the largest 32-bit int must give no value instead of wrapping, while the
    // lowest int on the next line still reads.
    EXPECT_EQ(engine::NumberText::ToInt("2147483648"), std::nullopt);
    EXPECT_EQ(engine::NumberText::ToInt("-2147483648"), -2147483647 - 1);
}

TEST(Json, TextsAndNumbersPrintAsTheyRead) {
    engine::Json j;
    j["float"] = engine::JsonNumber(0.1f);
    j["whole"] = engine::JsonNumber(350.0f);
    j["infinite"] = engine::JsonNumber(std::numeric_limits<float>::infinity());
    j["text"] = engine::JsonText("東京 \"q\" \x01");
    // C0 AF is an overlong form, and each of its two bytes is replaced on its own.
    j["damaged"] = engine::JsonText("a\xC0\xAF");
    EXPECT_EQ(engine::JsonDump(j),
              "{\n"
              "  \"float\": 0.1,\n"
              "  \"whole\": 350.0,\n"
              "  \"infinite\": null,\n"
              "  \"text\": \"東京 \\\"q\\\" \\u0001\",\n"
              "  \"damaged\": \"a\uFFFD\uFFFD\"\n"
              "}");
}

}  // namespace

/*
 * Checks the JSON text parser's nesting limit, the separate depth measurement of a parsed value,
 * and the wording of its errors. One helper builds the deep inputs by repeating brackets, so they
 * can sit right at the limit, just past it or far beyond it. Error messages are judged by how they
 * start, because the file name passed in has to come first.
 */
#include <gtest/gtest.h>
#include "platform/system/JsonText.h"

namespace {
// One repetition may open several levels: depth 2 with the object-and-array pair gives {"a":
// [{"a": []}]}, which is 4 levels. Callers therefore halve the limit for that pair: 512 / 2
// repetitions reach 512 levels, and one more reaches 514.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}
} // namespace

TEST(JsonText, ValuesNestUpToTheLimitAndNoDeeper) {
    struct Case {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {Nested(JsonText::kMaxDepth), true},
        {Nested(JsonText::kMaxDepth / 2, "{\"a\": [", "]}"), true},
        {Nested(JsonText::kMaxDepth + 1), false},
        {Nested(JsonText::kMaxDepth / 2 + 1, "{\"a\": [", "]}"), false},
        // Deep enough to run the stack out when the parsed value is copied or printed.
        {"{\"points\": " + Nested(200000) + "}", false},
        // Brackets inside strings, escaped quotes included, are text and do not nest.
        {"{\"name\": \"" + Nested(2000) + "\\\"" + Nested(2000) + "\"}", true},
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        std::string error;
        EXPECT_EQ(JsonText::Parse(c.text, "level.json", doc, &error), c.parses) << c.text.substr(0, 60);
        if (!c.parses) {
            EXPECT_EQ(error.rfind("level.json: values nest deeper than 512 levels", 0), 0u) << error;
        }
    }
}

TEST(JsonText, TheDepthOfAParsedValueIsMeasuredWithoutRecursing) {
    // As the parser builds it: the library parses and frees any depth without recursing.
    const nlohmann::json deep = nlohmann::json::parse(Nested(200000));
    EXPECT_FALSE(JsonText::DepthWithin(deep, JsonText::kMaxDepth));
    EXPECT_TRUE(JsonText::DepthWithin(nlohmann::json::parse(Nested(3)), 3));
    EXPECT_FALSE(JsonText::DepthWithin(nlohmann::json::parse(Nested(3)), 2));
    // The outer object, the array and the inner object make 3 levels; the brackets in the string
    // add none.
    EXPECT_TRUE(JsonText::DepthWithin(nlohmann::json::parse(R"({"a": [1, {"b": "[[["}]})"), 3));
    EXPECT_TRUE(JsonText::DepthWithin(7, 0));
}

TEST(JsonText, SyntaxErrorsNameTheFileAndThePlaceWithoutTheLibrarysTag) {
    for (const char* text : {"", "{", "{\"a\": 1,}", "garbage", "[1] 2"}) {
        nlohmann::json doc;
        std::string error;
        EXPECT_FALSE(JsonText::Parse(text, "settings.json", doc, &error)) << text;
        EXPECT_EQ(error.rfind("settings.json: parse error at line 1, column ", 0), 0u) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

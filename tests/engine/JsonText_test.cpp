/*
 * Checks that ParseJson answers bad text with no value and a short, printable reason in its error
 * argument, and that it still accepts very deep valid nesting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/JsonText.h"

namespace {

bool Printable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

TEST(ParseJson, HostileTextFailsWithAShortPrintableReason) {
    struct Case { std::string text; const char* mentions; };
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"{\"a\":", "line 1, column 6"},
        {"{\n\"a\": tru}", "line 2"},
        {"{\"a\":1e400}", "number overflow parsing '1e400'"},
        {"[-1e400]", "number overflow"},
        {"{\"a\":" + std::string(100000, '9') + "}", "number overflow"},
        {std::string("{\"a\":\"\xff\xfe\"}"), "\\xff"},
        {std::string(200000, '[') + std::string(199999, ']'), "unexpected end of input"},
    };
    // Each reason need only contain its fragment. The size limit matters most for the 100000-digit
    // number, whose text must not be copied whole into the reason.
    for (const Case& c : cases) {
        std::string error;
        auto parsed = Engine::ParseJson(c.text, error);
        EXPECT_FALSE(parsed) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_TRUE(Printable(error)) << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(ParseJson, DeepButValidTextParses) {
    std::string error;
    // A parser that called itself once per bracket could run out of stack at 100000 levels.
    auto parsed = Engine::ParseJson(std::string(100000, '[') + std::string(100000, ']'), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->is_array());
}

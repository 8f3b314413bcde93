/*
 * Checks that Parse accepts text nested exactly kMaxDepth deep and refuses one level more, for
 * lists and objects, without being misled by brackets inside strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/json/JsonError.h"
#include "framework/json/JsonText.h"

namespace {

using Ostrel::Json::kMaxDepth;

std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Each object adds one level. The 1 in the middle adds none, so NestedObjects(kMaxDepth) is still
// accepted.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    return text + std::string(static_cast<size_t>(depth), '}');
}

struct NestingCase {
    const char* name;
    std::string text;
    bool accepted;
};

// Found by googletest when it prints a parameter, so a failure shows the name instead of thousands
// of brackets.
void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.name; }

class NestingLimitTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestingLimitTest, RefusesOnlyWhatNestsTooDeep) {
    const auto& c = GetParam();
    if (c.accepted) {
        EXPECT_NO_THROW(Ostrel::Json::Parse(c.text));
    } else {
        try {
            Ostrel::Json::Parse(c.text);
            FAIL() << "accepted";
        } catch (const Ostrel::Json::JsonError& e) {
            // Checking the wording keeps some other parse error from passing as the depth limit.
            EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
        }
    }
}

// BracketsInsideStrings has an escaped quote halfway; a scanner that took it for the end of the
// string would count the 1000 braces after it. ClosersInsideStringsDoNotHideDepth is one list
// around kMaxDepth more, so one too deep, but subtracting the four closers in its string would
// make it look shallow.
INSTANTIATE_TEST_SUITE_P(Texts, NestingLimitTest, ::testing::Values(
    NestingCase{"AtTheLimit", Nested(kMaxDepth), true},
    NestingCase{"OneBeyond", Nested(kMaxDepth + 1), false},
    NestingCase{"ObjectsAtTheLimit", NestedObjects(kMaxDepth), true},
    NestingCase{"ObjectsBeyond", NestedObjects(kMaxDepth + 1), false},
    NestingCase{"BracketsInsideStrings", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    NestingCase{"ClosersInsideStringsDoNotHideDepth", "[\"]]]]\"," + Nested(kMaxDepth) + "]", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

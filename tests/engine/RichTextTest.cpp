/*
 * Checks how text with colour tags is split into runs, each a piece of text with its colour. Text
 * outside a tag pair takes the base colour passed in, and markup that does not form a valid pair
 * stays visible as ordinary text. The table covers the splitting, and a separate test covers the
 * colour notation by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/RichText.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::TextRun;

const Color kBase{0.1f, 0.2f, 0.3f, 1.0f};
// 0x9F is 159 and 0xD6 is 214. Channels are written as byte / 255 because the runs are compared
// for equality with what the parser computes.
const Color kBlue{0.0f, 159.0f / 255.0f, 214.0f / 255.0f, 1.0f};
const Color kHalfRed{1.0f, 0.0f, 0.0f, 128.0f / 255.0f};

struct ParseCase {
    // Also becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* what;
    std::string text;
    std::vector<TextRun> expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.what;
}

class RichTextParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, SplitsIntoColourRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.text, kBase), c.expected) << c.what;
}

// Neighbouring pieces of one colour merge: "a", an empty red run and "b" give the single run "ab".
// When tags nest, the inner pair is the one that counts, and the outer opening and closing tags
// are shown as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    testing::Values(
        ParseCase{"Plain", "Buy now", {{"Buy now", kBase}}}, ParseCase{"Empty", "", {}},
        ParseCase{"BoostLine",
                  "<color=#009FD6FF>x2 income</color> for additional 4h",
                  {{"x2 income", kBlue}, {" for additional 4h", kBase}}},
        ParseCase{"SixDigitsLowerCase",
                  "a<color=#ff0000>b</color>c",
                  {{"a", kBase}, {"b", Color{1.0f, 0.0f, 0.0f, 1.0f}}, {"c", kBase}}},
        ParseCase{"TwoRuns",
                  "<color=#FF000080>1</color><color=#009FD6FF>2</color>",
                  {{"1", kHalfRed}, {"2", kBlue}}},
        ParseCase{"EmptyRunVanishes", "a<color=#FF000080></color>b", {{"ab", kBase}}},
        ParseCase{
            "UnclosedShowsAsTyped", "<color=#FF000080>open", {{"<color=#FF000080>open", kBase}}},
        ParseCase{"StrayCloseShowsAsTyped", "done</color>", {{"done</color>", kBase}}},
        ParseCase{
            "NamedColourShowsAsTyped", "<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
        ParseCase{"BadDigitShowsAsTyped",
                  "<color=#GG0000FF>x</color>",
                  {{"<color=#GG0000FF>x</color>", kBase}}},
        ParseCase{"UnfinishedTagShowsAsTyped",
                  "<color=#FF0000FF x</color>",
                  {{"<color=#FF0000FF x</color>", kBase}}},
        ParseCase{"NestedOuterPairShowsAsTyped",
                  "<color=#FF000080>a<color=#009FD6FF>b</color>c</color>",
                  {{"<color=#FF000080>a", kBase}, {"b", kBlue}, {"c</color>", kBase}}},
        ParseCase{
            "MultiByteText", "<color=#009FD6FF>收入</color>×2", {{"收入", kBlue}, {"×2", kBase}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.what); });

TEST(RichTextTest, ReadsColoursOfSixOrEightDigitsOnly) {
    Color color;
    ASSERT_TRUE(RichText::ParseColor("#009FD6FF", color));
    EXPECT_EQ(color, kBlue);
    ASSERT_TRUE(RichText::ParseColor("#FF0000", color));
    EXPECT_EQ(color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The rejected forms are no digits, three, seven or nine digits, no leading #, and six places
    // whose last is not a hex digit.
    for (const char* bad : {"", "#", "#FFF", "FF0000FF", "#FF0000F", "#FF0000FFF", "#12345G"}) {
        EXPECT_FALSE(RichText::ParseColor(bad, color)) << bad;
    }
}

}  // namespace

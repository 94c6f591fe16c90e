#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextLayout.h"

namespace {

using engine::Color;
using engine::LineSegment;
using engine::TextLayout;
using engine::TextLine;
using engine::TextRun;
using testing::ElementsAre;

// Ten pixels for every character, whatever its byte length.
int TenPerCharacter(std::string_view text) {
    int characters = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of
        // "离" count as one character and measure 10.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters * 10;
}

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> texts;
    for (const TextLine& line : lines) {
        std::string text;
        for (const LineSegment& segment : line.segments) {
            text += segment.text;
        }
        texts.push_back(text);
    }
    return texts;
}

// A wrap of 0 sets no width limit, and only newlines break the text then.
std::vector<std::string> Layout(const std::string& text, int wrap) {
    return LineTexts(TextLayout::Lines({{text, Color{}}}, TenPerCharacter, wrap));
}

struct WrapCase {
    // Also becomes the suffix of the test's name, so gtest needs it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::string text;
    int wrap;
    std::vector<std::string> expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class TextLayoutWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrapTest, BreaksWhereTheTextAllows) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Layout(c.text, c.wrap), c.expected);
}

// A line may fill the width exactly: "abcd efgh" is 90 wide and stays whole at 90. A word wider
// than the limit is not cut. In "收益翻，倍" at 30 the first three characters would fit, but the comma
// may not start a line, so "翻" moves down with it. Likewise an opening bracket may not end a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutWrapTest,
    testing::Values(
        WrapCase{"NoWrapWidthKeepsOneLine", "Collect your earnings", 0, {"Collect your earnings"}},
        WrapCase{"NewlineAlwaysBreaks", "Level 5\nMax", 0, {"Level 5", "Max"}},
        WrapCase{"EmptyLineBetween", "a\n\nb", 0, {"a", "", "b"}},
        WrapCase{"WrapsBetweenWordsAndDropsTheSpace",
                 "Collect your earnings",
                 120,
                 {"Collect your", "earnings"}},
        WrapCase{"ExactFitStaysOnTheLine", "abcd efgh", 90, {"abcd efgh"}},
        WrapCase{"LongWordGetsItsOwnLine",
                 "a supercalifragilistic b",
                 50,
                 {"a", "supercalifragilistic", "b"}},
        WrapCase{"TrailingSpacesDropped", "ab   \ncd  ", 0, {"ab", "cd"}},
        WrapCase{"LeadingSpacesOfTheTextKept", "  ab", 0, {"  ab"}},
        WrapCase{"CjkBreaksBetweenAnyCharacters", "离线收益翻倍", 40, {"离线收益", "翻倍"}},
        WrapCase{"CjkPunctuationStaysWithItsCharacter", "收益翻，倍", 30, {"收益", "翻，倍"}},
        WrapCase{"BracketsStayWithTheirNeighbours", "收益（翻倍）", 30, {"收益", "（翻", "倍）"}},
        WrapCase{"LatinWordInsideCjkStaysWhole", "获得VIP奖励", 40, {"获得", "VIP奖", "励"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextLayoutTest, RunsKeepTheirColoursAcrossLinesAndWidthsAddUp) {
    const Color blue{0.0f, 0.6f, 0.8f, 1.0f};
    const std::vector<TextRun> runs = {{"x2 income", blue}, {" for additional 4h", Color{}}};
    const std::vector<TextLine> lines = TextLayout::Lines(runs, TenPerCharacter, 130);
    ASSERT_EQ(lines.size(), 2u);
    // The number in a segment is the index of its run, through which the colour is found. "x2
    // income" and " for" make 13 characters, or 130. The space at the break is dropped, which
    // leaves "additional 4h", again 130.
    EXPECT_THAT(lines[0].segments,
                ElementsAre(LineSegment{0, "x2 income"}, LineSegment{1, " for"}));
    EXPECT_THAT(lines[1].segments, ElementsAre(LineSegment{1, "additional 4h"}));
    EXPECT_EQ(lines[0].width, 130);
    EXPECT_EQ(lines[1].width, 130);
}

TEST(TextLayoutTest, AWordSplitByAColourTagIsNotBrokenAtTheTag) {
    const std::vector<TextRun> runs = {{"aa bb", Color{}}, {"cc", Color{0, 0, 0, 1}}};
    // Joined, the text reads "aa bbcc". "aa bb" alone would fit in 50, but the word goes on in the
    // next run and makes 70, so the break falls at the space.
    EXPECT_THAT(LineTexts(TextLayout::Lines(runs, TenPerCharacter, 50)), ElementsAre("aa", "bbcc"));
}

TEST(TextLayoutTest, NothingToLayOutGivesNoLines) {
    EXPECT_TRUE(TextLayout::Lines({}, TenPerCharacter, 100).empty());
}

TEST(TextLayoutTest, FindsCjkInMixedAndBrokenText) {
    EXPECT_TRUE(TextLayout::ContainsCjk("Cash 现金"));
    EXPECT_TRUE(TextLayout::ContainsCjk("ｘ"));  // full-width form
    // Accents, the multiplication sign and the dash are multi-byte too, so a byte above 0x7F is
    // not enough to mean CJK.
    EXPECT_FALSE(TextLayout::ContainsCjk("Café ×2 — ok"));
    // 0xE4 announces three bytes and only two are there.
    EXPECT_FALSE(TextLayout::ContainsCjk("\xE4\xB8"));  // cut-off sequence
    EXPECT_FALSE(TextLayout::ContainsCjk(""));
}

}  // namespace

#pragma once
// Breaks coloured text runs into lines for drawing: at every '\n', and where a line would grow
// wider than the wrap width, between words or between any two CJK characters (not before
// closing punctuation nor after opening punctuation). Measuring is left to the caller, so the
// layout knows nothing of fonts.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RichText.h"

namespace engine {

// Consecutive text of one run on one line.
struct LineSegment {
    std::size_t run = 0;
    std::string text;

    friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

struct TextLine {
    std::vector<LineSegment> segments;
    int width = 0;  // the segments measured one by one, added up
};

class TextLayout {
public:
    using Measure = std::function<int(std::string_view text)>;

    // A wrap width of 0 or less breaks only at '\n'. A word wider than the wrap width gets a
    // line of its own. Spaces where a line wraps, and at the end of a line, are dropped. No
    // runs, no lines.
    static std::vector<TextLine> Lines(const std::vector<TextRun>& runs, const Measure& measure,
                                       int wrapWidth);

    // Han, kana, hangul, CJK punctuation and full-width forms.
    static bool IsCjk(char32_t codepoint);
    static bool ContainsCjk(std::string_view utf8);
};

}  // namespace engine

#pragma once
// Splits a label's text into runs of one colour each. The only markup is
// <color=#RRGGBBAA>...</color> (or #RRGGBB); pairs do not nest, and any tag that does not
// form a simple pair is shown as typed, so a stray bracket never swallows text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
public:
    // Runs in reading order, none empty, text outside tags in `base`. Empty text gives none.
    static std::vector<TextRun> Parse(std::string_view text, Color base);

    // The colour of "#RRGGBBAA" or "#RRGGBB"; false for anything else.
    static bool ParseColor(std::string_view hex, Color& out);
};

}  // namespace engine

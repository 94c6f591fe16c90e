/*
 * Turns marked-up label text into coloured runs in one pass from left to right. Parse looks for an
 * opening marker, lets ReadOpening check its colour, and accepts the pair only when a closing tag
 * comes before another opening marker. Whatever is rejected stays in the pending plain text, and
 * AddRun gathers the pieces in order.
 */
#include "engine/RichText.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

struct OpeningTag {
    Color color;
    std::size_t end = 0;  // just past the '>'
};

// The tag starting at `at` (which holds "<color="), if it is a well-formed one.
std::optional<OpeningTag> ReadOpening(std::string_view text, std::size_t at) {
    const std::size_t valueStart = at + kOpen.size();
    const std::size_t close = text.find('>', valueStart);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    OpeningTag tag;
    if (!RichText::ParseColor(text.substr(valueStart, close - valueStart), tag.color)) {
        return std::nullopt;
    }
    tag.end = close + 1;
    return tag;
}

void AddRun(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) {
        return;
    }
    // Neighbours of equal colour become one run, so a tag that repeats the base colour does not
    // split the text.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), color});
}

}  // namespace

bool RichText::ParseColor(std::string_view hex, Color& out) {
    // The length is tested first, so an empty value never reaches hex[0].
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three pairs, at 1, 3 and 5, and alpha keeps its 1; nine characters add
    // the pair at 7.
    for (std::size_t i = 0; 1 + 2 * i < hex.size(); ++i) {
        const int high = HexDigit(hex[1 + 2 * i]);
        const int low = HexDigit(hex[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "80" is 8 * 16 + 0 = 128, about 0.502; "FF" is exactly 1.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written only after every digit has passed, so a failed parse leaves the caller's colour
    // alone.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::size_t plainFrom = 0;  // start of the plain text not yet added
    std::size_t searchFrom = 0;
    while (true) {
        const std::size_t open = text.find(kOpen, searchFrom);
        if (open == std::string_view::npos) {
            break;
        }
        const std::optional<OpeningTag> tag = ReadOpening(text, open);
        // A malformed tag also yields npos here, so one test below covers both a bad tag and a
        // missing closing tag.
        const std::size_t close = tag ? text.find(kClose, tag->end) : std::string_view::npos;
        const std::size_t nextOpen = tag ? text.find(kOpen, tag->end) : std::string_view::npos;
        if (close == std::string_view::npos || nextOpen < close) {
            // plainFrom stays put, so the marker is later added as plain text, while an inner pair
            // right behind it can still match.
            searchFrom = open + 1;  // shown as typed
            continue;
        }
        AddRun(runs, text.substr(plainFrom, open - plainFrom), base);
        AddRun(runs, text.substr(tag->end, close - tag->end), tag->color);
        plainFrom = searchFrom = close + kClose.size();
    }
    AddRun(runs, text.substr(plainFrom), base);
    return runs;
}

}  // namespace engine

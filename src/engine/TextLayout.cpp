/*
 * Lays text out in two passes: the runs are cut into words, spaces and newlines, then the words
 * are packed greedily into lines. Tokens hold only positions (run, start, length), and text is
 * copied out when a line is finished, so the runs must stay unchanged until then. A word may span
 * several runs, so a change of run inside a word is no place to break.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Reads one UTF-8 sequence at `at`; a broken byte stands for itself so nothing is lost.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
    // The bytes E4 BD A0 give 4, then (4 << 6) | 0x3D = 0x13D, then (0x13D << 6) | 0x20 = 0x4F60,
    // with length 3.
    const auto first = static_cast<unsigned char>(text[at]);
    length = 1;
    int extra = 0;
    char32_t value = 0;
    if (first < 0x80) {
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        extra = 1;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        value = first & 0x07;
    } else {
        return first;
    }
    // The last continuation byte sits at `at + extra`. A three-byte lead at 5 in a text of 7 bytes
    // would need byte 7, so it is returned alone. Length is still 1 on such exits, which keeps the
    // callers' loops moving forward.
    if (at + extra >= text.size()) {
        return first;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return first;
        }
        value = (value << 6) | (next & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return value;
}

constexpr std::array<char32_t, 22> kClosing = {
    U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'】',
    U'》', U'〉', U'…',  U'～', U'・', U'!',  U'?',  U',',  U'.',  U')',  U'%'};
constexpr std::array<char32_t, 7> kOpening = {U'（', U'「', U'『', U'【', U'《', U'〈', U'('};

bool NoBreakBefore(char32_t c) {
    return std::find(kClosing.begin(), kClosing.end(), c) != kClosing.end();
}

bool NoBreakAfter(char32_t c) {
    return std::find(kOpening.begin(), kOpening.end(), c) != kOpening.end();
}

// A place in one run's text.
struct Piece {
    std::size_t run;
    std::size_t start;
    std::size_t length;
};

struct Token {
    enum class Kind { Word, Space, Newline } kind = Kind::Word;
    std::vector<Piece> pieces;
};

void Append(Token& token, std::size_t run, std::size_t start, std::size_t length) {
    // Growing the last piece keeps adjoining text together, so a word within one run is measured
    // as one string and not letter by letter: (0, 0, 3) followed by (0, 3, 1) becomes (0, 0, 4).
    if (!token.pieces.empty()) {
        Piece& last = token.pieces.back();
        if (last.run == run && last.start + last.length == start) {
            last.length += length;
            return;
        }
    }
    token.pieces.push_back({run, start, length});
}

std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    // Carried over from run to run, so the break rules also hold where two runs meet.
    char32_t previous = U' ';
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::string_view text = runs[run].text;
        std::size_t length = 0;
        for (std::size_t at = 0; at < text.size(); at += length) {
            const char32_t c = Decode(text, at, length);
            if (c == U'\n') {
                // Newlines are not merged as spaces are: two in a row must give an empty line
                // between them.
                tokens.push_back({Token::Kind::Newline, {}});
            } else if (c == U' ' || c == U'\t') {
                if (tokens.empty() || tokens.back().kind != Token::Kind::Space) {
                    tokens.push_back({Token::Kind::Space, {}});
                }
                Append(tokens.back(), run, at, length);
            } else {
                // Two ideographs in a row become two words, as do a Latin letter and an ideograph.
                // An ideograph followed by '。' stays one word, and so does '（' followed by an
                // ideograph, so a wrap cannot part them.
                const bool breakHere = (TextLayout::IsCjk(previous) || TextLayout::IsCjk(c)) &&
                                       !NoBreakBefore(c) && !NoBreakAfter(previous);
                if (tokens.empty() || tokens.back().kind != Token::Kind::Word || breakHere) {
                    tokens.push_back({Token::Kind::Word, {}});
                }
                Append(tokens.back(), run, at, length);
            }
            previous = c;
        }
    }
    return tokens;
}

class LineBuilder {
public:
    LineBuilder(const std::vector<TextRun>& runs, const TextLayout::Measure& measure, int wrapWidth)
        : runs_(runs), measure_(measure), wrapWidth_(wrapWidth) {}

    void Add(const Token& token) {
        switch (token.kind) {
            case Token::Kind::Newline:
                Finish();
                break;
            case Token::Kind::Space:
                // Spaces are held back until a word follows on the same line. If the line ends
                // first, Finish drops them, so they never count towards its width.
                pending_.insert(pending_.end(), token.pieces.begin(), token.pieces.end());
                pendingWidth_ += Width(token.pieces);
                break;
            case Token::Kind::Word:
                AddWord(token.pieces);
                break;
        }
    }

    std::vector<TextLine> Done() {
        Finish();
        return std::move(lines_);
    }

private:
    void AddWord(const std::vector<Piece>& word) {
        const int width = Width(word);
        // With a wrap width of 100, a line of 60, spaces of 5 and a word of 40, 105 is too wide:
        // the line is finished and the word starts the next one at 40. The check for an empty line
        // lets an overlong word stand alone without an empty line before it.
        if (wrapWidth_ > 0 && !line_.empty() && lineWidth_ + pendingWidth_ + width > wrapWidth_) {
            Finish();
        }
        // Finish has cleared the pending spaces if the line wrapped, so spaces are added here only
        // within a line or before the first word of a paragraph.
        line_.insert(line_.end(), pending_.begin(), pending_.end());
        line_.insert(line_.end(), word.begin(), word.end());
        lineWidth_ += pendingWidth_ + width;
        pending_.clear();
        pendingWidth_ = 0;
    }

    void Finish() {
        // A line is emitted even when it holds nothing. That gives blank lines their place, and it
        // makes a text ending in '\n' end with an empty line.
        TextLine line;
        for (const Piece& piece : line_) {
            const std::string_view text =
                std::string_view(runs_[piece.run].text).substr(piece.start, piece.length);
            // Neighbouring pieces of one run are joined into a single segment, which is then
            // measured whole. The final width can therefore differ from lineWidth_, which adds up
            // separately measured pieces.
            if (line.segments.empty() || line.segments.back().run != piece.run) {
                line.segments.push_back({piece.run, {}});
            }
            line.segments.back().text += text;
        }
        for (const LineSegment& segment : line.segments) {
            line.width += measure_(segment.text);
        }
        lines_.push_back(std::move(line));
        line_.clear();
        lineWidth_ = 0;
        pending_.clear();
        pendingWidth_ = 0;
    }

    int Width(const std::vector<Piece>& pieces) const {
        int width = 0;
        for (const Piece& piece : pieces) {
            width +=
                measure_(std::string_view(runs_[piece.run].text).substr(piece.start, piece.length));
        }
        return width;
    }

    // Held by reference, so the builder must not outlive the runs or the measuring function passed
    // to it.
    const std::vector<TextRun>& runs_;
    const TextLayout::Measure& measure_;
    int wrapWidth_;
    std::vector<TextLine> lines_;
    std::vector<Piece> line_;
    int lineWidth_ = 0;
    std::vector<Piece> pending_;  // spaces waiting for the next word on this line
    int pendingWidth_ = 0;
};

}  // namespace

std::vector<TextLine> TextLayout::Lines(const std::vector<TextRun>& runs, const Measure& measure,
                                        int wrapWidth) {
    // Without this, Done would still emit one empty line. A run whose text is empty does give that
    // line.
    if (runs.empty()) {
        return {};
    }
    LineBuilder builder(runs, measure, wrapWidth);
    for (const Token& token : Tokenise(runs)) {
        builder.Add(token);
    }
    return builder.Done();
}

bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // hangul jamo
           (c >= 0x2E80 && c <= 0x303F) ||  // radicals, CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x9FFF) ||  // kana ... unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // extension planes
}

bool TextLayout::ContainsCjk(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t at = 0; at < utf8.size(); at += length) {
        // A broken byte decodes to at most 0xFF, below the first CJK range, so it never counts as
        // CJK.
        if (IsCjk(Decode(utf8, at, length))) {
            return true;
        }
    }
    return false;
}

}  // namespace engine

/*
 * Turns scenario text into a list of steps, or into one error that names the failing line. Parse
 * cuts the text into lines, looks up the first word of each command line in kWords and lets a
 * LineReader take the arguments into the step. The reader's methods return an empty string for
 * success and the problem otherwise, so the first text that is not empty ends the parse. Read
 * loads a file and hands its contents to Parse.
 */
#include "app/ScenarioScript.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/Layout.h"

namespace app {

namespace {

using Command = ScenarioScript::Command;

// One row of the command table, which is read both ways: Lookup goes from name to command,
// ScenarioScript::Name from command to name.
struct Word {
    std::string_view name;
    Command command;
};

// A new command needs a row here, a larger array size and a case in LineReader::Read.
constexpr std::array<Word, 14> kWords{{
    {"click", Command::Click},
    {"tap", Command::Tap},
    {"frames", Command::Frames},
    {"wait", Command::Wait},
    {"clock", Command::Clock},
    {"background", Command::Background},
    {"foreground", Command::Foreground},
    {"back", Command::Back},
    {"quit", Command::Quit},
    {"restart", Command::Restart},
    {"restaurant", Command::Restaurant},
    {"expect-text", Command::ExpectText},
    {"expect-shown", Command::ExpectShown},
    {"expect-hidden", Command::ExpectHidden},
}};

// A clock move further than this is a typo, and would not fit the clock either.
constexpr double kClockLimitSeconds = 100.0 * 365 * 24 * 3600;

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimFront(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimFront(text);
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the first word off `rest`, and the blanks after it.
std::string_view TakeWord(std::string_view& rest) {
    // For " /A  two words " the word is "/A" and `rest` becomes "two words ", with its trailing
    // blank kept. When only blanks are left the word is empty, which the argument readers report
    // as missing.
    rest = TrimFront(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(0, end);
    rest = TrimFront(rest.substr(end));
    return word;
}

std::optional<Command> Lookup(std::string_view name) {
    for (const Word& word : kWords) {
        if (word.name == name) {
            return word.command;
        }
    }
    return std::nullopt;
}

// A finite decimal number, with an optional sign; nothing for anything else.
std::optional<double> ReadNumber(std::string_view word) {
    // std::from_chars takes a minus sign but no plus, so "+5" loses its plus here. "+-5" keeps it
    // and fails below; without that check it would read as -5.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-') {
        word.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses a number with something behind it, such as "5s". The last check
    // refuses "inf" and "nan", which std::from_chars accepts.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Reads one line's arguments into `step`; the problem when they are wrong, else empty.
class LineReader {
public:
    // Holds a reference to the step and a view into the line, so both must outlive the reader. The
    // step's command must be set before Read, which chooses by it.
    LineReader(ScenarioScript::Step& step, std::string_view arguments)
        : step_(step), rest_(arguments) {}

    std::string Read() {
        switch (step_.command) {
            case Command::Click:
            case Command::ExpectShown:
            case Command::ExpectHidden:
                return Path();
            case Command::ExpectText:
                return PathAndText();
            case Command::Tap:
                return Point();
            case Command::Frames:
                return FrameCount();
            case Command::Wait:
                return WaitSeconds();
            case Command::Clock:
                return ClockSeconds();
            case Command::Restaurant:
                return RestaurantIndex();
            case Command::Background:
            case Command::Foreground:
            case Command::Back:
            case Command::Quit:
            case Command::Restart:
                return Nothing();
        }
        return "unknown command";
    }

private:
    std::string Nothing() {
        if (!rest_.empty()) {
            return fmt::format("{} takes no argument", ScenarioScript::Name(step_.command));
        }
        return {};
    }

    // A path is a single word, so it cannot hold blanks: "click /A B" is refused with: unexpected
    // "B" after the path.
    std::string Path() {
        if (std::string problem = TakePath(); !problem.empty()) {
            return problem;
        }
        return Extra("after the path");
    }

    std::string PathAndText() {
        if (std::string problem = TakePath(); !problem.empty()) {
            return problem;
        }
        // TakeWord has already dropped the blanks between path and text, so an expected text
        // cannot begin with a blank.
        if (rest_.empty()) {
            return "missing the expected text";
        }
        // The text runs to the end of the line as it stands, inner and trailing blanks kept.
        step_.text = std::string(rest_);
        return {};
    }

    std::string FrameCount() {
        const std::string_view word = TakeWord(rest_);
        if (word.empty()) {
            return "missing the frame count";
        }
        // Read as a general number first, only to give "-3" its own message; the unsigned read
        // below would just call it not a whole number. "2.5" passes here and fails there, where
        // reading stops at the point.
        const std::optional<double> number = ReadNumber(word);
        if (number && *number < 0) {
            return "the frame count cannot be negative";
        }
        uint64_t frames = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), frames);
        if (error == std::errc::result_out_of_range) {
            return fmt::format("the frame count {} is too large", word);
        }
        if (error != std::errc() || end != word.data() + word.size()) {
            return fmt::format("the frame count \"{}\" is not a whole number", word);
        }
        step_.frames = frames;
        return Extra("after the frame count");
    }

    std::string RestaurantIndex() {
        const std::string_view word = TakeWord(rest_);
        if (word.empty()) {
            return "missing the restaurant's number";
        }
        int index = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), index);
        // One message covers a word that is no number, one with characters left over such as "2x",
        // a negative number and one too large for an int.
        if (error != std::errc() || end != word.data() + word.size() || index < 0) {
            return fmt::format("the restaurant \"{}\" is not a number from 0", word);
        }
        step_.restaurant = index;
        return Extra("after the restaurant's number");
    }

    std::string WaitSeconds() {
        if (std::string problem = TakeSeconds(); !problem.empty()) {
            return problem;
        }
        // TakeSeconds lets negative values through because the clock may move back; a wait may
        // not.
        if (step_.seconds < 0) {
            return "the time to wait cannot be negative";
        }
        return Extra("after the seconds");
    }

    std::string ClockSeconds() {
        if (std::string problem = TakeSeconds(); !problem.empty()) {
            return problem;
        }
        if (std::abs(step_.seconds) > kClockLimitSeconds) {
            return "the clock can move at most a hundred years at a time";
        }
        return Extra("after the seconds");
    }

    std::string Point() {
        std::string_view x;
        std::string_view y;
        double across = 0.0;
        double down = 0.0;
        if (std::string problem = TakeCoordinate("x", x, across); !problem.empty()) {
            return problem;
        }
        if (std::string problem = TakeCoordinate("y", y, down); !problem.empty()) {
            return problem;
        }
        const engine::Vec2 canvas = Layout::kCanvas;
        // The edges count as inside, so 0 and the full canvas size are accepted. The check is made
        // on the doubles, before they are narrowed to float.
        if (across < 0 || across > canvas.x || down < 0 || down > canvas.y) {
            return fmt::format("the point ({}, {}) lies outside the {} x {} canvas", x, y, canvas.x,
                               canvas.y);
        }
        step_.point = {static_cast<float>(across), static_cast<float>(down)};
        return Extra("after the point");
    }

    // Hands back the word along with its value, so that Point can quote the coordinates as they
    // were written.
    std::string TakeCoordinate(std::string_view axis, std::string_view& word, double& value) {
        word = TakeWord(rest_);
        if (word.empty()) {
            return fmt::format("missing the {} coordinate", axis);
        }
        const std::optional<double> number = ReadNumber(word);
        if (!number) {
            return fmt::format("the {} coordinate \"{}\" is not a number", axis, word);
        }
        value = *number;
        return {};
    }

    std::string TakePath() {
        step_.path = std::string(TakeWord(rest_));
        if (step_.path.empty()) {
            return "missing the node path";
        }
        return {};
    }

    std::string TakeSeconds() {
        const std::string_view word = TakeWord(rest_);
        if (word.empty()) {
            return "missing the seconds";
        }
        const std::optional<double> seconds = ReadNumber(word);
        if (!seconds) {
            return fmt::format("the seconds \"{}\" are not a number", word);
        }
        step_.seconds = *seconds;
        return {};
    }

    // Called once a command's arguments are taken: anything left is an error, so "wait 2 s" is
    // refused because of the "s".
    std::string Extra(std::string_view where) const {
        if (!rest_.empty()) {
            return fmt::format("unexpected \"{}\" {}", rest_, where);
        }
        return {};
    }

    ScenarioScript::Step& step_;
    // What is still unread of the line. TakeWord shortens it from the front and drops the blanks,
    // so empty means that no argument is left.
    std::string_view rest_;
};

}  // namespace

// All or nothing: the first bad line clears the steps already read, so a caller does not get half
// a scenario. Text with only blank lines and comments gives no steps and sets no error.
ScenarioScript::Parsed ScenarioScript::Parse(std::string_view text) {
    // A byte order mark from an editor is not part of the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Parsed parsed;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On a last line without a line break `end` is npos: substr then takes all that remains,
        // and `text` becomes empty, which ends the loop.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the numbers match those an editor
        // shows.
        ++lineNumber;
        // Lines may end in "\r\n". IsSpace does not count '\r' as a blank, so it would otherwise
        // end up in the last word or in an expected text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view content = TrimFront(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }

        Step step;
        step.line = lineNumber;
        // Trimmed for messages only; the arguments are read from `content`, whose trailing blanks
        // matter to expect-text.
        step.source = std::string(Trim(content));
        std::string_view rest = content;
        const std::string_view word = TakeWord(rest);
        std::string problem;
        if (const std::optional<Command> command = Lookup(word)) {
            step.command = *command;
            problem = LineReader(step, rest).Read();
        } else {
            problem = fmt::format("unknown command \"{}\"", word);
        }
        if (!problem.empty()) {
            parsed.steps.clear();
            parsed.errorLine = lineNumber;
            parsed.error = fmt::format("line {}: {}: {}", lineNumber, step.source, problem);
            return parsed;
        }
        parsed.steps.push_back(std::move(step));
    }
    return parsed;
}

ScenarioScript::Parsed ScenarioScript::Read(const std::filesystem::path& file) {
    // With an error code is_directory does not throw, and a failed query counts as not a folder.
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) {
        // An empty file sets the fail flag on `text`, not on `in`, so it passes the check below
        // and parses to no steps.
        text << in.rdbuf();
    }
    // A folder opens like a file and reads as nothing.
    if (!in || in.bad() || std::filesystem::is_directory(file, ignored)) {
        Parsed parsed;
        // Names the file instead of a line, since no line was read.
        parsed.error = fmt::format("the scenario {} cannot be read", file.string());
        return parsed;
    }
    return Parse(text.str());
}

std::string_view ScenarioScript::Name(Command command) {
    for (const Word& word : kWords) {
        if (word.command == command) {
            return word.name;
        }
    }
    // Reached only for a command without a row in kWords.
    return "?";
}

}  // namespace app

/*
 * Answers string ids with texts from tables whose cells are separated by '|'. The first lookup or
 * languageCode call runs init, which reads the framework's table, then the game's, stores both
 * languages' texts for each id and settles the current language. From then on lookup picks the
 * stored answer by m_currentLanguageIndex, so switchLanguage only has to move that index, while
 * chooseLanguage is refused. The statics reach the table through Current, so they need a run
 * context that can supply one.
 */
#include "localization/NOLTLocalization.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/FileText.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "localization/SystemLanguage.h"

namespace Nolt {

namespace {

// UTF-8 forms of the Unicode white space beyond ASCII: next line, no-break space, ogham
// space, the general-punctuation spaces, line and paragraph separators, narrow no-break,
// medium mathematical and ideographic space.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// The range '\t' to '\r' covers codes 9 to 13: tab, line feed, vertical tab, form feed and
// carriage return.
bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Gives the byte length of the one space character at the front; 0 means there is none and ends
// the loop in TrimWhiteSpace.
std::size_t LeadingSpace(std::string_view text) {
    if (!text.empty() && IsAsciiSpace(text.front())) {
        return 1;
    }
    for (std::string_view space : kWideSpaces) {
        if (text.starts_with(space)) {
            return space.size();
        }
    }
    return 0;
}

// Compares whole sequences, so a final "à" (C3 A0) keeps its last byte although the no-break space
// (C2 A0) ends in the same one.
std::size_t TrailingSpace(std::string_view text) {
    if (!text.empty() && IsAsciiSpace(text.back())) {
        return 1;
    }
    for (std::string_view space : kWideSpaces) {
        if (text.ends_with(space)) {
            return space.size();
        }
    }
    return 0;
}

std::string_view TrimWhiteSpace(std::string_view text) {
    while (std::size_t size = LeadingSpace(text)) {
        text.remove_prefix(size);
    }
    while (std::size_t size = TrailingSpace(text)) {
        text.remove_suffix(size);
    }
    return text;
}

// Lines are trimmed of these three only: a tab at the start is part of the record.
std::string_view TrimLine(std::string_view line) {
    constexpr std::string_view kEnds = " \r\n";
    const std::size_t first = line.find_first_not_of(kEnds);
    if (first == std::string_view::npos) {
        return {};
    }
    // Some character outside kEnds was found above, so find_last_not_of finds one too and the
    // length is at least 1.
    return line.substr(first, line.find_last_not_of(kEnds) - first + 1);
}

// Keeps empty parts: "a||b" gives "a", "" and "b". An empty text gives one empty part, so the
// result has at least one element, which addLine relies on for cells[0]. The parts are views into
// `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Turns a backslash followed by 'n' into one line feed; a backslash before anything else, or at
// the very end, is copied.
std::string WithLineBreaks(std::string_view cell) {
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(cell[i]);
        }
    }
    return text;
}

// The framework's log line: "NOLTMSG <tag> <message>".
void LogLine(engine::Log::Level level, std::string_view tag, std::string_view message) {
    std::string line;
    // 8 is the length of "NOLTMSG " and 1 the space after the tag.
    line.reserve(8 + tag.size() + 1 + message.size());
    line.append("NOLTMSG ").append(tag).append(" ").append(message);
    engine::Log::Current().Write(level, line);
}

void Report(engine::Log::Level level, std::string_view message, std::string_view id = {}) {
    std::string line(message);
    line.append(id);
    LogLine(level, NOLTLocalization::TAG, line);
}

constexpr engine::Log::Level kDebug = engine::Log::Level::Info;
constexpr engine::Log::Level kWarning = engine::Log::Level::Warning;
constexpr engine::Log::Level kError = engine::Log::Level::Error;

}  // namespace

NOLTLocalization::NOLTLocalization(const engine::Paths& paths,
                                   const engine::Paths::Environment& environment)
    : m_paths(&paths), m_environment(&environment) {}

NOLTLocalization& NOLTLocalization::Current() {
    return engine::RunContext::Current().Get<NOLTLocalization>();
}

std::string NOLTLocalization::getString(std::string_view id) {
    return Current().lookup(id);
}

std::string NOLTLocalization::getFormatted(std::string_view id,
                                           const std::vector<std::string>& values) {
    return fill(getString(id), values);
}

// Works in one pass from left to right, and inserted values are not scanned again, so a "{1}"
// inside a value stays as text. For example, "{0} of {1}" with the single value "3" gives "3 of
// {1}".
std::string NOLTLocalization::fill(std::string_view text, const std::vector<std::string>& values) {
    std::string filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // Without a '{', `close` becomes npos as well, so the one test below ends the loop for a
        // missing '{' or a missing '}'.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            break;
        }
        filled.append(text.substr(at, open - at));
        const std::string_view place = text.substr(open + 1, close - open - 1);
        std::size_t index = 0;
        // Two digits at most keep the index between 0 and 99, so the sum below cannot overflow;
        // "{}", "{a}" and "{100}" are copied unchanged.
        const bool digits =
            !place.empty() && place.size() <= 2 &&
            std::all_of(place.begin(), place.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            for (char c : place) {
                index = index * 10 + static_cast<std::size_t>(c - '0');
            }
        }
        if (digits && index < values.size()) {
            filled.append(values[index]);
        } else {
            filled.append(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    // Adds what follows the last place, including a '{' that is not closed.
    filled.append(text.substr(std::min(at, text.size())));
    return filled;
}

std::string NOLTLocalization::getDuration(int32_t seconds) {
    engine::TimeText::DurationUnits units;
    units.day = getString("unitday");
    units.hour = getString("unithour");
    units.minute = getString("unitminute");
    units.second = getString("unitsecond");
    return engine::TimeText::Duration(seconds, units);
}

void NOLTLocalization::setString(const LabelIds& labels) {
    for (auto entry = labels.begin(); entry != labels.end(); ++entry) {
        engine::Label* label = entry->first;
        if (label == nullptr) {
            continue;
        }
        // Searches only the entries before this one: with the ids "x", "y", "z" for labels A, B,
        // A, label A gets "x" and the third entry is passed over.
        const bool listedBefore = std::any_of(
            labels.begin(), entry, [label](const auto& earlier) { return earlier.first == label; });
        if (!listedBefore) {
            label->SetText(getString(entry->second));
        }
    }
}

bool NOLTLocalization::setLanguage(std::string_view code) {
    if (code == "en") {
        return Current().chooseLanguage(STRING_ENGLISH);
    }
    if (code == "zh") {
        return Current().chooseLanguage(STRING_CHINESE);
    }
    Report(kError, "unknown language ", code);
    return false;
}

// Only stores the choice; init applies it when it reads the table. Once the table is there the
// call changes nothing.
bool NOLTLocalization::chooseLanguage(int languageIndex) {
    if (isReady()) {
        Report(kWarning, "language already chosen, it changes after a restart");
        return false;
    }
    if (languageIndex != STRING_ENGLISH && languageIndex != STRING_CHINESE) {
        Report(kError, "unknown language index ", std::to_string(languageIndex));
        return false;
    }
    m_chosenLanguage = languageIndex;
    return true;
}

bool NOLTLocalization::switchLanguage(std::string_view code) {
    NOLTLocalization& table = Current();
    if (!table.isReady()) {
        return setLanguage(code);
    }
    if (code != "en" && code != "zh") {
        Report(kError, "unknown language ", code);
        return false;
    }
    // Each record already holds both texts, so moving the index is enough and no file is read
    // again. Labels are not touched here: they change when LabelStrings::RedrawTexts or
    // Caption::Recaption runs.
    table.m_currentLanguageIndex = code == "zh" ? STRING_CHINESE : STRING_ENGLISH;
    table.m_chosenLanguage = table.m_currentLanguageIndex;
    return true;
}

std::string_view NOLTLocalization::languageCode() {
    NOLTLocalization& table = Current();
    // Reading the table settles the language; without one it stays English.
    if (!table.isReady()) {
        table.init();
    }
    return table.m_currentLanguageIndex == STRING_CHINESE ? "zh" : "en";
}

std::string NOLTLocalization::lookup(std::string_view id) {
    if (!m_stringData && !init()) {
        Report(kError, "init fail.");
        return std::string(id);
    }
    // The hash and the comparison are transparent, so the view is looked up without building a
    // std::string.
    const auto record = m_stringData->find(id);
    if (record == m_stringData->end()) {
        Report(kError, "can not find this id ", id);
        return std::string(id);
    }
    // Languages count from 1 and the array from 0, so STRING_CHINESE, which is 2, reads slot 1.
    const Answer& answer = record->second.byLanguage[m_currentLanguageIndex - 1];
    if (answer.gap == Gap::NoCell) {
        Report(kDebug, "can not find this language ", id);
    } else if (answer.gap == Gap::EmptyCell) {
        Report(kDebug, "this language is empty ", id);
    }
    return answer.text;
}

// A missing file is not a failure: parseStringData skips it, the table may stay empty, and lookups
// then return their ids. Only an exception makes this return false.
bool NOLTLocalization::init() {
    try {
        // The table must exist before parsing, because addLine inserts straight into it.
        m_stringData.emplace();
        parseStringData(readTable(FRAMEWORK_STRINGS));
        parseStringData(readTable(GAME_STRINGS));
    } catch (const std::exception&) {
        // Out of memory while reading: no table, and the next lookup tries again.
        m_stringData.reset();
        return false;
    }
    // A stored choice wins; the system language is asked only when there is none.
    const bool chinese = m_chosenLanguage ? *m_chosenLanguage == STRING_CHINESE
                                          : SystemLanguage::IsChinese(*m_environment);
    m_currentLanguageIndex = chinese ? STRING_CHINESE : STRING_ENGLISH;
    return true;
}

// content/<name>.txt; nothing, with the framework's line for a missing asset, when it is
// missing, empty or outside the content folder.
std::optional<std::string> NOLTLocalization::readTable(std::string_view name) const {
    std::optional<std::filesystem::path> file = m_paths->ContentFile(std::string(name) + ".txt");
    std::optional<std::string> text = file ? engine::FileText::Read(*file) : std::nullopt;
    if (!text || text->empty()) {
        LogLine(kError, "NOLTUtil",
                "Read Local Config file failed, confirm Resources/" + std::string(name) +
                    ".* is exist.");
        return std::nullopt;
    }
    return text;
}

void NOLTLocalization::parseStringData(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return;
    }
    // Splits at '\n' alone; TrimLine then removes the '\r' that a "\r\n" line end leaves behind.
    for (std::string_view line : Split(*text, '\n')) {
        addLine(line);
    }
}

// Blank lines and lines starting with '#' are skipped. "ok|OK|" stores "OK" for both languages,
// with the Chinese answer marked EmptyCell; "ok|OK" does the same but marks it NoCell.
void NOLTLocalization::addLine(std::string_view line) {
    line = TrimLine(line);
    if (line.empty() || line.front() == '#') {
        return;
    }
    const Cells cells = Split(line, '|');
    const std::string_view id = TrimWhiteSpace(cells[0]);
    Record record{{answerFor(id, cells, STRING_ENGLISH), answerFor(id, cells, STRING_CHINESE)}};
    // A later line replaces the whole record, not single languages: a game line without a Chinese
    // cell also hides the framework's Chinese text for that id. The record owns its strings, so
    // the file's text may go once parsing ends.
    m_stringData->insert_or_assign(std::string(id), std::move(record));
}

// The language index is also the cell's position in the line, because cell 0 holds the id.
NOLTLocalization::Answer NOLTLocalization::answerFor(std::string_view id, const Cells& cells,
                                                     int languageIndex) {
    Gap gap = Gap::NoCell;
    if (static_cast<std::size_t>(languageIndex) < cells.size()) {
        std::string text = WithLineBreaks(TrimWhiteSpace(cells[languageIndex]));
        if (!text.empty()) {
            return {std::move(text), Gap::None};
        }
        gap = Gap::EmptyCell;
    }
    return {getDefault(id, cells), gap};
}

// Cell 1, the English one, exists once the line has two cells. Both "ok" and "ok||" fall through
// to the id "ok".
std::string NOLTLocalization::getDefault(std::string_view id, const Cells& cells) {
    if (cells.size() <= 1) {
        return std::string(id);
    }
    // Unlike the language's own cell, the fallback keeps a written "\n" as it is.
    std::string_view text = TrimWhiteSpace(cells[STRING_DEFAULT]);
    return std::string(text.empty() ? id : text);
}

}  // namespace Nolt

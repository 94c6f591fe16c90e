/*
 * Reads the shipped string tables and checks their format, their split into a framework and a game
 * table, and that requested ids have an English and a Chinese text. A table travels from ReadText
 * through ParseTable into Records, whose cells Shown turns into the text a lookup would display.
 * FormatProblems and MissingTexts return messages instead of asserting, so the tests of the
 * shipped files expect an empty list while the fixture tests expect exact messages. Table order
 * matters: the framework table comes first, and a later record replaces an earlier one with the
 * same id. The RequestedIdsTest cases check the source scan that supplies the requests.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/ConfigurationLoader.h"
#include "localization/RequestedIds.h"

namespace localization {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The ".." parts are folded by text alone, without touching the disk: "/r/tests/fixtures/../.."
// becomes "/r/". The source scans below start from here.
const std::filesystem::path kRepository =
    (std::filesystem::path(KT_FIXTURES_DIR) / ".." / "..").lexically_normal();
// The tables are read from the content folder and not from a test copy, so editing a shipped text
// is what makes these tests pass or fail.
const std::filesystem::path kTableDir =
    std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "localizations";

// Ids the framework's screens ask for; they belong in the framework table.
const std::vector<std::string> kFrameworkIds = {"appname", "Privacy", "Feedback"};

// Ids the game's screens, toasts and labels ask for, whether or not the code asking for them
// exists yet; they belong in the game table.
const std::vector<std::string> kGameIds = {
    // stations and upgrade panels
    "level", "kitchenlv", "elevatorlv", "restaurantlv", "boostmaximum", "nextboostatlevel", "max",
    "levelup",
    // managers: grades, skills, sale notice
    "junior", "senior", "expert", "master", "duration", "upgradecost", "walkingspeed",
    "cookingspeed", "loadingspeed", "movementspeed", "loadexpansion", "smanager", "smanagers",
    "onduty", "available", "nomanager", "sell",
    // barrier
    "noenoughd", "dywtuk", "dywtuks", "dywtrb", "dywtrbs", "continue",
    // boosts, inventory, free diamonds, shop
    "noavatm", "boost", "left", "gadiamond", "gadiamonds", "wfcd", "dywtbt", "dywtbts", "use",
    "boostincome", "boostforadditional", "unlimited",
    // offline earnings and the free-diamonds panel, set by their builders
    "collect", "freediamonds", "freediamondsnote",
    // settings and loading screen
    "music", "sound", "on", "off", "showapptitle", "showappname",
    // label components
    "unlock", "removebarrier", "unlockcompleted",                               // barrier
    "x2adboost", "2xincome", "2xincomeadd", "watb", "getboost",                 // boost
    "confirm", "apply", "cancel",                                               // confirm
    "ttransport", "load", "lspeed", "mspeed",                                   // elevator
    "noactiveboost", "inventory", "shop", "open",                               // inventory
    "textract", "waiter", "kspeed", "wspeed", "tcapacity",                      // kitchen
    "cash", "diamond", "idlecash",                                              // main screen
    "manager", "assignmanager", "unassignmanager", "hiremanager", "hiresorbm",  // manager
    "idlecoingain", "youearn", "2xmore", "watchad",                             // offline
    "overview", "textraction", "aamanager", "activate",                         // overview
    "loadperwaiter",                                                            // restaurant
    "sellmanager", "yhtmanagerf", "sf100", "sf50",                              // sell
    "setting",                                                                  // setting
    "get", "free", "1hour", "12hour",                                           // shop
    "notenoughcoin",                                                            // warning
    // toasts about a damaged or unread save
    "saverestored", "savestartover", "saveunread",
    // the desktop's share toast
    "sharecopied",
    // the shop's pack section, set by its builder from its catalogue
    "packs", "packonline", "packonlinenote", "packoffline", "packofflinenote",
    // the about panel and the share buttons
    "about", "version", "share", "sharebody",
    // the ad overlay
    "adsponsored", "adclosein", "adcloseinsec", "adreward", "adrewarded",
    // the ad bridge's notice for a video closed before its reward
    "adclosedearly",
    // the rating popup, and the hint under the not-enough-cash title
    "ratetitle", "ratetext", "ratenow", "ratelater", "notenoughcoinnote",
};

// Both constants are indexes into Record::cells. They start at 1 because cell 0 holds the id, so
// they must follow the column order id|English|Chinese.
constexpr int kEnglish = 1;
constexpr int kChinese = 2;

// One table line that was neither blank nor a comment. The number of cells is whatever the line
// had, so code reading a text goes through Shown, which copes with a short record.
struct Record {
    // Counted from 1 over all lines of the text, skipped ones included, so that a message points
    // at the line an editor shows.
    int line = 0;
    // Trimmed copy of cell 0, and the key used for duplicates, merging and requests.
    std::string id;
    std::vector<std::string> cells;  // as read: cell 0 is the id as written
};

// Records stay in file order and repeated ids are kept, because FormatProblems has to see both to
// report the second one.
struct Table {
    std::string name;
    std::vector<Record> records;
};

// Returns a view into the caller's text, so that text must outlive the result. White space inside
// the text stays; only the two ends are cut.
std::string_view Trim(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    // Text made up entirely of the given characters, or empty text, ends here: calling substr with
    // npos as its start would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    // A kept character exists at this point, so the search from the end finds one too. For "  ab "
    // the first is at 2 and the last at 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Empty parts are kept: n separators give n + 1 parts, so "a||b" yields "a", "" and "b". Even an
// empty text gives one part, which is why ParseTable may read cell 0 unchecked.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator, or the whole text when there was none.
    parts.emplace_back(text.substr(start));
    return parts;
}

// The reading rules of the lookup service: lines at LF, trimmed of space/CR/LF, blank and "#"
// lines skipped, cells at every bar, the id trimmed of all white space.
Table ParseTable(std::string name, std::string_view text) {
    Table table{std::move(name), {}};
    // The vector has to stay alive through the loop, since each trimmed line below is a view into
    // one of its strings.
    const std::vector<std::string> lines = Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        // Tab is left out of this set on purpose of the rule above: a line starting with a tab and
        // then "#" is a record, not a comment. Trimming before the split also turns "half|Half| "
        // into three cells with an empty last one.
        const std::string_view line = Trim(lines[i], " \r\n");
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The index counts from 0 and the reported line from 1. The id stays empty here and is
        // filled from cell 0 once the cells exist.
        Record record{static_cast<int>(i + 1), {}, Split(line, '|')};
        record.id = std::string(Trim(record.cells[0], " \t\r\n\v\f"));
        table.records.push_back(std::move(record));
    }
    return table;
}

// What a lookup shows for a cell: trimmed, backslash-n turned into a line break.
std::string Shown(const Record& record, int column) {
    // A record that is too short reads as an empty text, so callers report a missing translation
    // instead of reading past the cells.
    if (column >= static_cast<int>(record.cells.size())) {
        return {};
    }
    // Trimming comes before the replacement, so a written backslash-n at the edge of a cell
    // survives as a line break instead of being cut as white space.
    std::string text(Trim(record.cells[column], " \t\r\n\v\f"));
    // Two characters shrink to one at the found position, so the search goes on one place further,
    // just behind the new line break.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

// Turns bytes into code points so that the script checks can look at whole characters. The result
// is nullopt for a lead byte that fits none of the four patterns, a sequence cut off by the end of
// the text, or a following byte without the leading bits 10. Empty text decodes to an empty
// string, which is not a failure.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xE5 >> 4 is 0xE, so three bytes. A
        // continuation byte such as 0x97 matches no pattern and gives 0.
        const int length = lead < 0x80         ? 1
                           : lead >> 5 == 0x6  ? 2
                           : lead >> 4 == 0xE  ? 3
                           : lead >> 3 == 0x1E ? 4
                                               : 0;
        // Tested before the inner loop, which relies on all bytes of the sequence being inside the
        // text. Length 0 has to stop here as well, because the index would no longer move on.
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next >> 6 != 0x2) {
                return std::nullopt;
            }
            // Each following byte adds six bits. For E5 AD 97 the code grows from 0x5 to 0x16D to
            // 0x5B57, the character 字.
            code = (code << 6) | (next & 0x3F);
        }
        decoded += code;
        i += length;
    }
    return decoded;
}

// Covers two blocks of ideographs and no punctuation, so a Chinese text consisting of nothing but
// full-width marks does not count as translated.
bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

// Han characters and the CJK and full-width punctuation that goes with them.
bool IsChineseScript(char32_t c) {
    return IsHan(c) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Lists problems in file order, and within a record in the order of the checks below; one record
// can add several. An empty result means the table passed.
std::vector<std::string> FormatProblems(const Table& table) {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (const Record& record : table.records) {
        const std::string where = fmt::format("{}:{} '{}'", table.name, record.line, record.id);
        if (record.cells.size() != 3) {
            // A fourth cell means a bar inside a text: the lookup would cut the text there.
            problems.push_back(
                fmt::format("{}: {} cells, want id|English|Chinese", where, record.cells.size()));
        }
        if (record.id.empty()) {
            problems.push_back(where + ": empty id");
        }
        // The insert fails for an id already seen, so the message names the later line, the one
        // that would override the first.
        if (!seen.insert(record.id).second) {
            problems.push_back(where + ": id defined twice");
        }
        // The checks run on the text as a player would see it. A missing column decodes to an
        // empty string, so "only|Only" is reported for its cell count and for its empty text, but
        // not as bad UTF-8.
        const auto english = DecodeUtf8(Shown(record, kEnglish));
        const auto chinese = DecodeUtf8(Shown(record, kChinese));
        if (!english || !chinese) {
            problems.push_back(where + ": not UTF-8");
            // Without both decoded texts the checks below would dereference an empty optional.
            continue;
        }
        if (english->empty() || chinese->empty()) {
            problems.push_back(where + ": empty English or Chinese text");
        }
        if (std::any_of(english->begin(), english->end(), IsChineseScript)) {
            problems.push_back(where + ": Chinese script in the English text");
        }
        // none_of is true for an empty range, so without the first condition an empty Chinese text
        // would be reported twice.
        if (!chinese->empty() && std::none_of(chinese->begin(), chinese->end(), IsHan)) {
            problems.push_back(where + ": Chinese text holds no Chinese character");
        }
    }
    return problems;
}

// Merges the tables into what a lookup can find. The last record with an id wins, within one table
// as well as between tables.
std::map<std::string, Record> ById(const std::vector<Table>& tables) {
    std::map<std::string, Record> merged;
    for (const Table& table : tables) {  // later tables override, as the lookup reads them
        for (const Record& record : table.records) {
            // The whole record is replaced, not cell by cell: a game record with an empty Chinese
            // text hides a complete framework record.
            merged[record.id] = record;
        }
    }
    return merged;
}

// "id (requested by ...)" for every requested id that would show its id, or fall back to
// English, in either language.
std::vector<std::string> MissingTexts(const RequestedIds::Requests& requests,
                                      const std::vector<Table>& tables) {
    const std::map<std::string, Record> records = ById(tables);
    std::vector<std::string> missing;
    // The requests are a sorted map, so the messages come out in id order whatever order the files
    // were scanned in.
    for (const auto& [id, requesters] : requests) {
        const auto found = records.find(id);
        // The test against end() must come first, since the other two conditions dereference the
        // iterator.
        const bool complete = found != records.end() && !Shown(found->second, kEnglish).empty() &&
                              !Shown(found->second, kChinese).empty();
        if (!complete) {
            missing.push_back(fmt::format("{} (requested by {})", id, fmt::join(requesters, ", ")));
        }
    }
    return missing;
}

// A file that cannot be opened gives nullopt, while an empty one gives an empty string, so callers
// can tell the two apart. Binary mode hands carriage returns on to ParseTable as they are.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The framework table first, then the game table, in the order the lookup reads them.
std::vector<Table> ShippedTables() {
    std::vector<Table> tables;
    for (const char* name : {"noltstring.txt", "string.txt"}) {
        const auto text = ReadText(kTableDir / name);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // The unreadable table is then added as an empty one, so the result still has two entries
        // and the indexes used by the tests hold.
        EXPECT_TRUE(text.has_value()) << "cannot read " << (kTableDir / name);
        tables.push_back(ParseTable(name, text.value_or("")));
    }
    return tables;
}

// Repeated ids collapse here; FormatProblems is what reports them. The sorted set also suits
// set_intersection.
std::set<std::string> Ids(const Table& table) {
    std::set<std::string> ids;
    for (const Record& record : table.records) {
        ids.insert(record.id);
    }
    return ids;
}

TEST(StringTableContentTest, BothTablesFollowTheFormat) {
    for (const Table& table : ShippedTables()) {
        // A table without records has no format problems either, so the emptiness check keeps a
        // blank file from passing.
        EXPECT_THAT(table.records, ::testing::Not(IsEmpty())) << table.name;
        EXPECT_THAT(FormatProblems(table), IsEmpty()) << table.name;
    }
}

TEST(StringTableContentTest, NoIdIsInBothTables) {
    const std::vector<Table> tables = ShippedTables();
    ASSERT_EQ(tables.size(), 2u);
    const std::set<std::string> framework = Ids(tables[0]);
    const std::set<std::string> game = Ids(tables[1]);
    std::vector<std::string> both;
    // Needs both inputs sorted by the same order, which std::set guarantees.
    std::set_intersection(framework.begin(), framework.end(), game.begin(), game.end(),
                          std::back_inserter(both));
    EXPECT_THAT(both, IsEmpty()) << "the game table would silently override these";
}

TEST(StringTableContentTest, FrameworkAndGameIdsAreInTheirOwnTables) {
    const std::vector<Table> tables = ShippedTables();
    ASSERT_EQ(tables.size(), 2u);
    const std::set<std::string> framework = Ids(tables[0]);
    const std::set<std::string> game = Ids(tables[1]);
    // Works in one direction: each listed id must be in its table, while an id in the table that
    // the list lacks is not reported.
    for (const std::string& id : kFrameworkIds) {
        EXPECT_TRUE(framework.contains(id)) << id << " belongs in noltstring";
    }
    for (const std::string& id : kGameIds) {
        EXPECT_TRUE(game.contains(id)) << id << " belongs in string";
    }
}

// The "{n}" places a text is filled in at.
std::multiset<std::string> Places(const std::string& text) {
    // A multiset ignores order, so "{1} of {0}" matches "{0} / {1}", yet it counts repeats: a
    // place used twice in one language must appear twice in the other.
    std::multiset<std::string> places;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // An opening brace without a closing one ends the scan, since no later brace can be closed
        // either.
        if (close == std::string::npos) {
            break;
        }
        places.insert(text.substr(open, close - open + 1));
    }
    return places;
}

// A value filled into one language only would be lost in the other.
TEST(StringTableContentTest, BothLanguagesHaveTheSamePlaces) {
    for (const Table& table : ShippedTables()) {
        for (const Record& record : table.records) {
            EXPECT_EQ(Places(Shown(record, kEnglish)), Places(Shown(record, kChinese)))
                << table.name << ":" << record.line << " '" << record.id << "'";
        }
    }
}

// Every id asked for by a getString("...") call or a label component's entry in src/, and
// every id the screens are designed to ask for, must have both texts.
TEST(StringTableContentTest, EveryRequestedIdHasBothLanguages) {
    const std::filesystem::path source = kRepository / "src";
    // InTree returns an empty result for a missing folder, so without this stop a wrong path would
    // leave just the design lists to be checked.
    ASSERT_TRUE(std::filesystem::is_directory(source)) << source;
    RequestedIds::Requests requests = RequestedIds::InTree(source);
    for (const auto* ids : {&kFrameworkIds, &kGameIds}) {
        for (const std::string& id : *ids) {
            // Adds to the files already found for the id, or creates an entry for an id no source
            // mentions yet. The failure message then names the files and the design together.
            requests[id].insert("the screens' design");
        }
    }
    EXPECT_THAT(MissingTexts(requests, ShippedTables()), IsEmpty());
}

// Guards the check above against a change in how label components list their ids: a
// component whose entries the scan cannot read would pass unchecked.
TEST(StringTableContentTest, ScanReadsEveryLabelComponent) {
    const std::filesystem::path folder = kRepository / "src" / "localization";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& file = entry.path();
        // IsLabelComponent accepts headers too; the extension test limits the demand for entries
        // to the .cpp files.
        if (file.extension() == ".cpp" && RequestedIds::IsLabelComponent(file)) {
            // An unreadable file is scanned as empty text and so fails the expectation. The flag
            // true makes the scan count the brace entries.
            EXPECT_THAT(RequestedIds::InSource(ReadText(file).value_or(""), true),
                        ::testing::Not(IsEmpty()))
                << file;
        }
    }
}

// The balancing file names its restaurants by string id: each must read in both languages.
TEST(StringTableContentTest, EveryRestaurantOfTheBalancingFileHasANameInBothLanguages) {
    const auto balance = economy::ConfigurationLoader::LoadFile(
        std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    ASSERT_TRUE(balance.value) << balance.error;
    RequestedIds::Requests requests;
    for (const economy::RestaurantSection& restaurant : balance.value->restaurants) {
        // Equal names fall on the same key, so the map ends up smaller than the list of
        // restaurants; the size check below relies on that.
        requests[restaurant.name].insert("balance.json");
    }
    EXPECT_THAT(requests, ::testing::SizeIs(balance.value->restaurants.size()))
        << "two restaurants share a name";
    EXPECT_THAT(MissingTexts(requests, ShippedTables()), IsEmpty());
}

TEST(StringTableContentTest, ReadingFollowsTheLookupRules) {
    const Table table = ParseTable("fixture",
                                   "# comment\r\n"
                                   "   # indented comment\n"
                                   "\n"
                                   "\tcash | Cash |现金 \r\n"
                                   "\t# not a comment|x|字\n"
                                   "two|Line one\\nline two|两行\n"
                                   "bar|a|乙|c");
    ASSERT_EQ(table.records.size(), 4u);
    EXPECT_EQ(table.records[0].id, "cash");
    EXPECT_EQ(Shown(table.records[0], kEnglish), "Cash");
    EXPECT_EQ(Shown(table.records[0], kChinese), "现金");
    // The tab keeps the line from being taken for a comment, and is then removed by the wider trim
    // of the id.
    EXPECT_EQ(table.records[1].id, "# not a comment");
    EXPECT_EQ(Shown(table.records[2], kEnglish), "Line one\nline two");
    EXPECT_EQ(table.records[3].line, 7);
    EXPECT_THAT(FormatProblems(table),
                ElementsAre("fixture:7 'bar': 4 cells, want id|English|Chinese"));
}

TEST(StringTableContentTest, FormatProblemsNameTheLine) {
    const Table table = ParseTable("fixture",
                                   "coin|Coin|金币\n"
                                   "coin|Coin|金币\n"
                                   "half|Half|\n"
                                   "swap|金币|Coin\n"
                                   "only|Only\n"
                                   "|Empty id|空\n"
                                   "bad|\xC3|坏\n");
    EXPECT_THAT(FormatProblems(table),
                ElementsAre("fixture:2 'coin': id defined twice",
                            "fixture:3 'half': empty English or Chinese text",
                            "fixture:4 'swap': Chinese script in the English text",
                            "fixture:4 'swap': Chinese text holds no Chinese character",
                            "fixture:5 'only': 2 cells, want id|English|Chinese",
                            "fixture:5 'only': empty English or Chinese text",
                            "fixture:6 '': empty id", "fixture:7 'bad': not UTF-8"));
}

// A new request without texts must fail the content check, naming the id and who asks for it.
TEST(StringTableContentTest, MissingTextsNameTheIdAndItsRequesters) {
    // "half" is complete in the first table and incomplete in the second, so the expected failure
    // proves that an override is judged by its own texts, without falling back.
    const std::vector<Table> tables = {
        ParseTable("framework", "coin|Coin|金币\nhalf|Half|半\n"),
        ParseTable("game", "half|Half| \n"),  // overrides with an empty Chinese text
    };
    const RequestedIds::Requests requests = {
        {"coin", {"economy/A.cpp"}},
        {"half", {"shell/B.cpp"}},
        {"fakeid", {"shell/B.cpp", "shell/C.cpp"}},
    };
    // "coin" has both texts and is absent; "fakeid" is in neither table.
    EXPECT_THAT(MissingTexts(requests, tables),
                ElementsAre("fakeid (requested by shell/B.cpp, shell/C.cpp)",
                            "half (requested by shell/B.cpp)"));
}

TEST(RequestedIdsTest, FindsLiteralsPassedToGetString) {
    // The raw string lets quotes and parentheses stand unescaped. The digit separator in 1'000 and
    // the quote inside '"' are traps: a scan that took either for the start of a literal would
    // lose "afterchar".
    const char* source = R"src(
        label->SetText(Nolt::NOLTLocalization::getString("music") + ": " + getString("off"));
        const std::string multi = getString(
            "multiline");
        // getString("commented")
        /* getString("blocked")
           getString("blocked2") */
        const char* url = "https://example.org"; show(getString("afterurl"));
        const char* quoted = "getString(\"inliteral\")";
        NOLTUtil::getStringFromAssets("localizations/string");
        int big = 1'000; char quote = '"'; show(getString("afterchar"));
        getString(kSomeId);
        status->SetText(Text(key) + ": " + Text(muted ? "off" : "on"));
        Notification::Warning(text("noavatm"));
        cabinText->SetText("0"); String::ToText(label, "x" + count); label->Text();
        text(fmt::format("{}", "formatted"));
        Widgets::Text(parent, "NodeName", position); hud.Text("AlsoAName");
    )src";
    // "on" occurs just once, inside a conditional, so literals chosen by ?: count as requests.
    // Calls through an object, names such as SetText or ToText, and literals nested in another
    // call contribute nothing.
    EXPECT_THAT(RequestedIds::InSource(source, false),
                UnorderedElementsAre("music", "off", "on", "multiline", "afterurl", "afterchar",
                                     "noavatm"));
}

TEST(RequestedIdsTest, LabelComponentsRequestTheirEntries) {
    // The third entry is spread over several lines, and the commented one must vanish before the
    // entries are read. The "   " passed to SetText is a literal outside a brace entry.
    const char* source = R"src(
        void BarrierString::Start() {
            NOLTUtil::setString({{m_unlockCoin, "unlock"},
                                 {&m_lockBarrier, "removebarrier"},
                                 {
                                     &BarrierString::m_unlockBarrier,
                                     "unlockcompleted"
                                 }});
            // {m_old, "retired"}
            m_title->SetText("   " + m_title->Text());
        }
    )src";
    EXPECT_THAT(RequestedIds::InSource(source, true),
                UnorderedElementsAre("unlock", "removebarrier", "unlockcompleted"));
    // The same text without the flag requests nothing, so brace entries in ordinary sources are
    // not mistaken for ids.
    EXPECT_THAT(RequestedIds::InSource(source, false), IsEmpty());
}

// Both parts of the rule are tested: the right folder with a wrong name, the right name in a wrong
// folder, and "String" with nothing in front of it.
TEST(RequestedIdsTest, LabelComponentsAreTheStringFilesOfTheLocalizationFolder) {
    EXPECT_TRUE(RequestedIds::IsLabelComponent("src/localization/BarrierString.cpp"));
    EXPECT_TRUE(RequestedIds::IsLabelComponent("src/localization/ManagerString.h"));
    EXPECT_FALSE(RequestedIds::IsLabelComponent("src/localization/NOLTLocalization.cpp"));
    EXPECT_FALSE(RequestedIds::IsLabelComponent("src/shell/WarningString.cpp"));
    EXPECT_FALSE(RequestedIds::IsLabelComponent("src/localization/String.cpp"));
}

TEST(RequestedIdsTest, TreeScanNamesTheRequestingFiles) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / fmt::format("kt_requested_ids_{}", ::getpid());
    std::filesystem::create_directories(root / "localization");
    std::filesystem::create_directories(root / "shell");
    // Each stream is a temporary that closes at the end of its statement, so the content is on
    // disk before the scan.
    std::ofstream(root / "localization" / "SettingString.cpp") << "Fill({{m_title, \"setting\"}});";
    std::ofstream(root / "shell" / "Notification.cpp") << "Warn(getString(\"noavatm\"));";
    std::ofstream(root / "shell" / "Notes.txt") << "getString(\"ignored\")";
    // A brace entry outside the localization folder: it must not appear in the result, just as the
    // .txt file must not.
    std::ofstream(root / "shell" / "Table.cpp") << "Fill({{m_title, \"notalabel\"}});";

    const RequestedIds::Requests requests = RequestedIds::InTree(root);
    // Cleared before the comparison, so the folder is gone even when the expectation fails.
    std::filesystem::remove_all(root);

    EXPECT_EQ(requests, (RequestedIds::Requests{
                            {"noavatm", {"shell/Notification.cpp"}},
                            {"setting", {"localization/SettingString.cpp"}},
                        }));
}

}  // namespace
}  // namespace localization

/*
 * Checks the string tables from the first lookup to the text on a label: parsing, fallbacks, the
 * choice of language, switching it, captions and the filling of placeholders. The static
 * NOLTLocalization calls work on the test context created last, so a second context in the same
 * test starts with fresh state. Environment and table content have to be set before the first
 * lookup, because that lookup reads both and keeps the result. Expected log lines are part of the
 * checks, since they show which fallback was taken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "localization/Caption.h"
#include "localization/NOLTLocalization.h"
#include "localization/SystemLanguage.h"
#include "services/NOLTTestContext.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::NOLTLocalization;
using nolt_test::NOLTTestContext;
using testing::ElementsAre;
using testing::IsEmpty;

// Two tables are read, and a line of the game table replaces a framework line with the same id.
constexpr const char* kFramework = "localizations/noltstring.txt";
constexpr const char* kGame = "localizations/string.txt";
// The locale settings most tests use to pick the language, given to the context's environment
// before the first lookup.
const std::map<std::string, std::string> kEnglish = {{"LANG", "en_US.UTF-8"}};
const std::map<std::string, std::string> kChinese = {{"LANG", "zh_CN.UTF-8"}};

// The string table's own lines, without those of the file reads.
std::vector<Log::Line> TableLines(const NOLTTestContext& test) {
    std::vector<Log::Line> lines;
    for (const auto& line : test.Lines()) {
        // Messages about file reads start with "NOLTMSG NOLTUtil", so this prefix keeps them out
        // and a test need not list a table it left out.
        if (line.text.starts_with("NOLTMSG NOLTLocalization adver ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The expected level is Info in spite of the name. These messages report an id that is in the
// table but lacks a text in the chosen language.
Log::Line Debug(const std::string& message) {
    return {Level::Info, "NOLTMSG NOLTLocalization adver " + message};
}

// Error level is for an id that neither table contains.
Log::Line Error(const std::string& message) {
    return {Level::Error, "NOLTMSG NOLTLocalization adver " + message};
}

// One lookup in a fresh context. The cases are written as plain brace lists, so the order of these
// fields has to match them.
struct LookupCase {
    const char* what;
    std::string frameworkTable;  // empty: no file
    std::string gameTable;
    std::map<std::string, std::string> environment;
    std::string id;
    std::string expected;
    // The exact messages expected from the table, in order. An empty list means that the lookup
    // must be silent.
    std::vector<Log::Line> lines;
};

TEST(NOLTLocalizationTest, LooksUpAndFallsBackAsTheTablesSay) {
    // A line is id|English|Chinese. A missing or empty cell falls back to English and then to the
    // id: "coin|Coins" gives "Coins" in Chinese with a message, while "coin||" gives "coin". Only
    // spaces are skipped when looking for a comment sign, so "   # note" is a comment but
    // "\t#note" is a record, whose id is trimmed afterwards. Backslash-n becomes a line break only
    // in the cell of the chosen language, not in an English fallback.
    const LookupCase cases[] = {
        {"a hit in English", "", "cash|Cash|现金\n", kEnglish, "cash", "Cash", {}},
        {"a hit in Chinese", "", "cash|Cash|现金\n", kChinese, "cash", "现金", {}},
        {"an unknown id shows itself",
         "",
         "cash|Cash|现金\n",
         kEnglish,
         "gold",
         "gold",
         {Error("can not find this id gold")}},
        {"ids are case-sensitive",
         "",
         "cash|Cash\n",
         kEnglish,
         "Cash",
         "Cash",
         {Error("can not find this id Cash")}},
        {"leading spaces before # make a comment",
         "",
         "   # note|Noted\n",
         kEnglish,
         "# note",
         "# note",
         {Error("can not find this id # note")}},
        {"a tab before # makes a record", "", "\t#note|Tabbed|\n", kEnglish, "#note", "Tabbed", {}},
        {"a tab before the id is trimmed from the id",
         "",
         "\tcash|Cash\n",
         kEnglish,
         "cash",
         "Cash",
         {}},
        {"white space around the id and the text is trimmed",
         "",
         "  cash \t| \tCash \n",
         kEnglish,
         "cash",
         "Cash",
         {}},
        {"wide spaces are white space too",
         "",
         "cash|Cash|\u3000现金\u00a0\n",
         kChinese,
         "cash",
         "现金",
         {}},
        {"an id-only line has no text of its own",
         "",
         "coin\n",
         kEnglish,
         "coin",
         "coin",
         {Debug("can not find this language coin")}},
        {"one text cell on Chinese falls back to English",
         "",
         "coin|Coins\n",
         kChinese,
         "coin",
         "Coins",
         {Debug("can not find this language coin")}},
        {"two empty cells give the id",
         "",
         "coin||\n",
         kEnglish,
         "coin",
         "coin",
         {Debug("this language is empty coin")}},
        {"a blank Chinese cell falls back",
         "",
         "cash|Cash| \t \n",
         kChinese,
         "cash",
         "Cash",
         {Debug("this language is empty cash")}},
        {"backslash-n is a line break in the language's own cell",
         "",
         "tip|Line one\\nLine two|\n",
         kEnglish,
         "tip",
         "Line one\nLine two",
         {}},
        {"the English fallback keeps backslash-n as written",
         "",
         "tip|Line one\\nLine two|\n",
         kChinese,
         "tip",
         "Line one\\nLine two",
         {Debug("this language is empty tip")}},
        {"the later line for an id wins",
         "",
         "cash|First\ncash|Second\n",
         kEnglish,
         "cash",
         "Second",
         {}},
        {"the game table overrides the framework table",
         "cash|Framework\n",
         "cash|Game\n",
         kEnglish,
         "cash",
         "Game",
         {}},
        {"framework texts are there too",
         "about|About us\n",
         "cash|Cash\n",
         kEnglish,
         "about",
         "About us",
         {}},
        {"CR LF lines read like LF lines",
         "",
         "cash|Cash|现金\r\ndiamond|Diamond|钻石\r\n",
         kChinese,
         "diamond",
         "钻石",
         {}},
        {"a line starting with a bar defines the empty id",
         "",
         "|Nothing here|\n",
         kEnglish,
         "",
         "Nothing here",
         {}},
        {"further cells are never chosen",
         "",
         "cash|Cash|现金|Bargeld\n",
         kEnglish,
         "cash",
         "Cash",
         {}},
        {"a bar inside a text splits it",
         "",
         "pair|left|right|more\n",
         kChinese,
         "pair",
         "right",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context per case, since the tables and the language are fixed by the first lookup
        // and would otherwise carry over into the next case.
        NOLTTestContext test;
        test.environment = c.environment;
        // An empty string leaves the framework table out altogether instead of providing an empty
        // one. The read failure this logs is filtered out by TableLines.
        if (!c.frameworkTable.empty()) {
            test.Content(kFramework, c.frameworkTable);
        }
        test.Content(kGame, c.gameTable);
        EXPECT_EQ(NOLTLocalization::getString(c.id), c.expected);
        EXPECT_EQ(TableLines(test), c.lines);
    }
}

// Messages are not collapsed: two lookups of "coin" log two lines. The two levels also differ
// here, as "coin" has a line without texts and "gold" has none.
TEST(NOLTLocalizationTest, EveryLookupOfAGapLogsAgain) {
    NOLTTestContext test;
    test.Content(kGame, "coin\n");
    NOLTLocalization::getString("coin");
    NOLTLocalization::getString("coin");
    NOLTLocalization::getString("gold");
    EXPECT_EQ(TableLines(test), (std::vector<Log::Line>{Debug("can not find this language coin"),
                                                        Debug("can not find this language coin"),
                                                        Error("can not find this id gold")}));
}

TEST(NOLTLocalizationTest, AMissingTableIsReportedAndTheOtherStillCounts) {
    NOLTTestContext test;
    test.Content(kFramework, "about|About us\n");
    EXPECT_EQ(NOLTLocalization::getString("about"), "About us");
    // Exactly one line is expected: the failed read of the game table. Finding "about" in the
    // framework table adds nothing.
    EXPECT_THAT(test.Lines(),
                ElementsAre(Log::Line{Level::Error,
                                      "NOLTMSG NOLTUtil Read Local Config file failed, confirm "
                                      "Resources/localizations/string.* is exist."}));

    NOLTTestContext noTables;
    EXPECT_EQ(NOLTLocalization::getString("cash"), "cash");
    // Two failed reads, one for each table, and then the missing id, which comes last because
    // reading precedes the search.
    EXPECT_EQ(noTables.Lines().size(), 3u);
    EXPECT_EQ(noTables.Lines().back(), Error("can not find this id cash"));
}

TEST(NOLTLocalizationTest, TheTablesAreReadOnceOnTheFirstLookup) {
    NOLTTestContext test;
    test.environment = kChinese;
    test.Content(kGame, "cash|Cash|现金\n");
    EXPECT_FALSE(test.context.localization.isReady());
    // English is the value before anything was looked up, although the environment already says
    // Chinese. The environment is consulted only at the first lookup.
    EXPECT_EQ(test.context.localization.languageIndex(), NOLTLocalization::STRING_ENGLISH);

    EXPECT_EQ(NOLTLocalization::getString("cash"), "现金");
    EXPECT_TRUE(test.context.localization.isReady());

    // Neither a new file nor a new language reaches a running game.
    test.Content(kGame, "cash|Money|钱\n");
    test.environment = kEnglish;
    EXPECT_EQ(NOLTLocalization::getString("cash"), "现金");

    // A fresh context starts over.
    NOLTTestContext next;
    // The new context has no environment set here, so the language is English and the answer is
    // "Money", not the Chinese cell.
    next.Content(kGame, "cash|Money|钱\n");
    EXPECT_EQ(NOLTLocalization::getString("cash"), "Money");
}

struct LanguageCase {
    std::map<std::string, std::string> environment;
    bool chinese;
};

// The variables are asked in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and an empty one is
// passed over. LANGUAGE is a list whose first non-empty entry decides: "en:zh_CN" means English,
// ":zh_CN" means Chinese, and ":" has no entry, so LANG is used. The language part must be exactly
// "zh", alone or before a separator such as "_" or "@"; "zhx" does not count. LC_ALL set to "C" is
// a decision too and hides a Chinese LC_MESSAGES.
TEST(NOLTLocalizationTest, TheEnvironmentChoosesTheLanguage) {
    const LanguageCase cases[] = {
        {{}, false},
        {{{"LANG", "zh_CN.UTF-8"}}, true},
        {{{"LANG", "zh"}}, true},
        {{{"LANG", "zh_TW.Big5"}}, true},
        {{{"LANG", "zh@pinyin"}}, true},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LANG", "zu_ZA.UTF-8"}}, false},
        {{{"LANG", "zhx"}}, false},
        {{{"LANG", "C"}}, false},
        {{{"LC_MESSAGES", "zh_HK.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, true},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, false},
        {{{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, true},
        {{{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US.UTF-8"}}, true},
        {{{"LANGUAGE", "en:zh_CN"}, {"LC_ALL", "zh_CN.UTF-8"}}, false},
        {{{"LANGUAGE", ":zh_CN"}, {"LANG", "en_US.UTF-8"}}, true},
        {{{"LANGUAGE", ":"}, {"LANG", "zh_CN.UTF-8"}}, true},
    };
    for (const auto& c : cases) {
        // The cases have no names, so the variables themselves are put into the trace, for example
        // "LANG=zhx ".
        std::string described;
        for (const auto& [name, value] : c.environment) {
            described += name + "=" + value + " ";
        }
        SCOPED_TRACE(described);
        NOLTTestContext test;
        test.environment = c.environment;
        test.Content(kGame, "cash|Cash|现金\n");
        EXPECT_EQ(NOLTLocalization::getString("cash"), c.chinese ? "现金" : "Cash");
    }
}

// setLanguage answers whether the choice was accepted. An unknown code is refused, a known one
// replaces the language of the environment, and after the first lookup even a known code is
// refused with a warning.
TEST(NOLTLocalizationTest, AChosenLanguageWinsOverTheSystemOneUntilTheFirstLookup) {
    NOLTTestContext test;
    test.environment = kEnglish;
    test.Content(kGame, "cash|Cash|现金\n");
    EXPECT_FALSE(NOLTLocalization::setLanguage("fr"));
    EXPECT_TRUE(NOLTLocalization::setLanguage("zh"));
    EXPECT_EQ(NOLTLocalization::getString("cash"), "现金");

    // Drops what was logged so far, so the check below sees only what the late call and the lookup
    // after it wrote.
    test.log.ClearRecent();
    EXPECT_FALSE(NOLTLocalization::setLanguage("en"));
    EXPECT_EQ(NOLTLocalization::getString("cash"), "现金");
    EXPECT_THAT(TableLines(test),
                ElementsAre(Log::Line{Level::Warning,
                                      "NOLTMSG NOLTLocalization adver language already chosen, "
                                      "it changes after a restart"}));

    // The opposite direction, with a Chinese system and English chosen, so that the result cannot
    // come from the default or from the environment.
    NOLTTestContext english;
    english.environment = kChinese;
    english.Content(kGame, "cash|Cash|现金\n");
    EXPECT_TRUE(NOLTLocalization::setLanguage("en"));
    EXPECT_EQ(NOLTLocalization::getString("cash"), "Cash");
}

// The player's switch in the settings takes effect at once, and every caption follows its own
// id, hidden ones too, whatever other ids read the same; a label the game wrote over since
// keeps the game's text for the game to write again.
TEST(NOLTLocalizationTest, ASwitchChangesLookupsAndCaptionsFollowTheirIds) {
    NOLTTestContext test;
    test.environment = kEnglish;
    // The two boost ids read the same in English but differ in Chinese. Finding a label's id by
    // its current text would mix them up, so this table shows that captions go by id.
    test.Content(kGame,
                 "cash|Cash|现金\n"
                 "boostword|Boost|加速\n"
                 "boostverb|Boost|提升\n");
    EXPECT_EQ(NOLTLocalization::languageCode(), "en");
    engine::Scene scene;
    // The return type is written out because a lambda without it would return the label by value,
    // and the test would then watch a copy instead of the label in the scene.
    auto captioned = [&scene](const char* name, const char* id) -> engine::Label& {
        engine::Label& label = scene.Root().AddChild(name).AddComponent<engine::Label>();
        localization::Caption::On(label, id);
        return label;
    };
    engine::Label& hidden = captioned("Hidden", "cash");
    hidden.GetNode().Hide();
    engine::Label& word = captioned("Word", "boostword");
    engine::Label& verb = captioned("Verb", "boostverb");
    engine::Label& written = captioned("Written", "boostword");
    // Replaces the caption's text while the label is still tied to "boostword". From here on the
    // label counts as written by the game.
    written.SetText("x2 for 4h");
    EXPECT_EQ(word.Text(), "Boost");
    EXPECT_EQ(verb.Text(), "Boost");

    EXPECT_FALSE(NOLTLocalization::switchLanguage("fr"));
    // ASSERT, because the checks that follow make no sense without the switch. Unlike setLanguage,
    // switchLanguage is accepted after texts have been looked up.
    ASSERT_TRUE(NOLTLocalization::switchLanguage("zh"));
    EXPECT_EQ(NOLTLocalization::languageCode(), "zh");
    EXPECT_EQ(NOLTLocalization::getString("cash"), "现金");
    // The labels are checked only after this call, which walks the scene from its root and has to
    // reach hidden nodes as well.
    localization::Caption::RecaptionAll(scene.Root());
    EXPECT_EQ(hidden.Text(), "现金");
    EXPECT_EQ(word.Text(), "加速");
    EXPECT_EQ(verb.Text(), "提升");
    // The caption's id would give "加速" now. The label keeps its text because it no longer showed
    // what the caption had put there.
    EXPECT_EQ(written.Text(), "x2 for 4h");

    // Switching back shows that the labels are still tied to their ids after one round: "提升"
    // returns to "Boost".
    ASSERT_TRUE(NOLTLocalization::switchLanguage("en"));
    localization::Caption::RecaptionAll(scene.Root());
    EXPECT_EQ(hidden.Text(), "Cash");
    EXPECT_EQ(verb.Text(), "Boost");
}

// Locale takes the function that reads a variable, so the test needs no real environment. LANGUAGE
// comes before LANG, and only the first entry of its list is returned: "zh_TW:en" gives "zh_TW".
TEST(NOLTLocalizationTest, LocaleNamesTheVariableThatDecides) {
    const std::map<std::string, std::string> environment = {{"LANGUAGE", "zh_TW:en"},
                                                            {"LANG", "en_US.UTF-8"}};
    auto read = [&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(Nolt::SystemLanguage::Locale(read), std::optional<std::string>("zh_TW"));
    // When no variable is set the result is empty rather than a default name, which leaves the
    // choice of a default to the caller.
    EXPECT_EQ(Nolt::SystemLanguage::Locale([](const char*) { return std::nullopt; }), std::nullopt);
}

}  // namespace

namespace {

// A place is a number in braces that counts the values from zero. It may appear in any order and
// more than once, so "{1} before {0}, {0} again" with a and b gives "b before a, a again".
TEST(NOLTLocalizationTest, FillPutsEachValueInItsPlace) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    // The last case has eleven values, so that "{10}" has to be read as one number and yield
    // "ten". Reading a single digit would not find the closing brace where it expects it.
    const Case cases[] = {
        {"Away for {0}", {"3h"}, "Away for 3h"},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again"},
        {"确定花费{0}颗钻石", {"20"}, "确定花费20颗钻石"},
        // What has no value, or is no place, stays as written.
        {"{0} and {1}", {"one"}, "one and {1}"},
        {"{x} {} {0", {"v"}, "{x} {} {0"},
        {"no places", {"v"}, "no places"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
    };
    for (const Case& c : cases) {
        // The text is added to the message because the loop sets no trace that would tell the
        // cases apart.
        EXPECT_EQ(NOLTLocalization::fill(c.text, c.values), c.filled) << c.text;
    }
}

}  // namespace

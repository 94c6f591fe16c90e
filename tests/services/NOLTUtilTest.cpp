/*
 * Checks the framework's static helpers for logging, preferences, asset files, the device id,
 * request forms and label texts. None of them is handed a context: they work on the one that the
 * fixture's test context makes current, so a test changes their behaviour by editing that
 * context's members. Files and preferences are real but live in a temporary folder that goes away
 * with the fixture. Failures show up as a return value together with a log line, and many tests
 * check both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RunContext.h"
#include "services/NOLTContext.h"
#include "services/NOLTTestContext.h"
#include "services/NOLTUtil.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::NOLTUtil;
using nolt_test::NOLTTestContext;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class NOLTUtilTest : public testing::Test {
protected:
    // Built afresh for each test, so preferences and log lines do not carry over from one test to
    // the next.
    NOLTTestContext test_;
};

TEST_F(NOLTUtilTest, LogLinesCarryThePrefixAndTagAtTheLevelOfTheirType) {
    struct Case {
        int type;
        Level level;
    };
    // Only 2 and 3 raise the level; any other number tried here, 0 and a negative one included,
    // falls back to Info.
    const Case cases[] = {{1, Level::Info}, {2, Level::Warning}, {3, Level::Error},
                          {4, Level::Info}, {5, Level::Info},    {0, Level::Info},
                          {-7, Level::Info}};
    for (const auto& c : cases) {
        test_.log.ClearRecent();
        // The braces must come out as they went in, which shows that the text is not used as a
        // format string.
        NOLTUtil::NOLTLog(c.type, "Some tag", "said {} this");
        EXPECT_THAT(test_.Lines(), ElementsAre(Log::Line{c.level, "NOLTMSG Some tag said {} this"}))
            << "type " << c.type;
    }
}

TEST_F(NOLTUtilTest, AbsentPreferencesReadAsMinusOneAndNothing) {
    // Since -1 means absent, a stored -1 could not be told from a missing value.
    EXPECT_EQ(NOLTUtil::getPreferenceInt("level"), -1);
    EXPECT_EQ(NOLTUtil::getPreferenceString("gbconfig"), std::nullopt);

    ASSERT_TRUE(NOLTUtil::setPreferenceString("gbconfig", ""));
    // An empty text counts as stored and comes back as an empty string, not as nullopt.
    EXPECT_EQ(NOLTUtil::getPreferenceString("gbconfig"), std::optional<std::string>(""));
    ASSERT_TRUE(NOLTUtil::setPreferenceInt("level", 0));
    EXPECT_EQ(NOLTUtil::getPreferenceInt("level"), 0);

    // One value per key: the other kind reads as absent.
    EXPECT_EQ(NOLTUtil::getPreferenceInt("gbconfig"), -1);
    EXPECT_EQ(NOLTUtil::getPreferenceString("level"), std::nullopt);

    ASSERT_TRUE(NOLTUtil::delPreference("level"));
    EXPECT_EQ(NOLTUtil::getPreferenceInt("level"), -1);
    // Reading an absent key or one of the other kind is an ordinary result and logs nothing.
    EXPECT_TRUE(test_.Lines().empty());
}

TEST_F(NOLTUtilTest, RunCountReadsZeroUntilCountedAndNeverNegative) {
    EXPECT_EQ(NOLTUtil::AppRunCount(), 0);
    // The first run counts from 0 to 1. Starting from the -1 of an absent preference would have
    // given 0.
    NOLTUtil::setAppRunCount(NOLTUtil::AppRunCount() + 1);
    EXPECT_EQ(NOLTUtil::AppRunCount(), 1);

    ASSERT_TRUE(NOLTUtil::setAppRunCount(-5));
    EXPECT_EQ(NOLTUtil::AppRunCount(), 0);
    // Written as given; only the read clamps.
    EXPECT_EQ(NOLTUtil::getPreferenceInt("appruncount"), -5);
}

TEST_F(NOLTUtilTest, WithoutAStorePreferencesFailWithALine) {
    // Takes away only the context's pointer; the store itself stays open in the test context.
    test_.context.preferences = nullptr;
    EXPECT_EQ(NOLTUtil::getPreferenceInt("appruncount"), -1);
    EXPECT_EQ(NOLTUtil::getPreferenceString("adconfig"), std::nullopt);
    EXPECT_FALSE(NOLTUtil::setPreferenceInt("appruncount", 3));
    EXPECT_FALSE(NOLTUtil::delPreference("adconfig"));
    // Four calls, four lines. Index 2 is the first of the two writes, after both reads have logged
    // theirs.
    ASSERT_EQ(test_.Lines().size(), 4u);
    EXPECT_EQ(
        test_.Lines()[2],
        (Log::Line{Level::Error, "NOLTMSG NOLTUtil no preference store to write appruncount"}));
}

TEST_F(NOLTUtilTest, NullOrEmptyCoversEveryKindOfText) {
    // The cast gives the null a type, so it is the C string form that gets tested.
    EXPECT_TRUE(NOLTUtil::isNullorEmptyString(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(NOLTUtil::isNullorEmptyString(""));
    EXPECT_TRUE(NOLTUtil::isNullorEmptyString(std::optional<std::string>()));
    EXPECT_TRUE(NOLTUtil::isNullorEmptyString(std::optional<std::string>("")));
    // Text is not trimmed: a single space already counts as content.
    EXPECT_FALSE(NOLTUtil::isNullorEmptyString(std::optional<std::string>(" ")));
    EXPECT_FALSE(NOLTUtil::isNullorEmptyString(std::string("x")));
}

TEST_F(NOLTUtilTest, AssetsAreTextFilesInTheContentFolder) {
    test_.Content("localizations/string.txt", "cash|Cash|现金\n");
    // The name goes without its extension, and string.txt is found for it.
    EXPECT_EQ(NOLTUtil::getStringFromAssets("localizations/string"),
              std::optional<std::string>("cash|Cash|现金\n"));
    EXPECT_TRUE(test_.Lines().empty());
}

TEST_F(NOLTUtilTest, MissingEmptyOrOutsideAssetsGiveNothingAndTheirLine) {
    test_.Content("empty.txt", "");
    // This file really exists one level above content/, so "../secret" must fail because it leaves
    // the folder and not because nothing is there. An empty file fails as well, unlike with
    // streaming assets.
    NOLTTestContext::WriteFile(test_.Folder() / "secret.txt", "outside");
    for (const char* name : {"localizations/missing", "empty", "../secret", "/etc/hostname"}) {
        test_.log.ClearRecent();
        EXPECT_EQ(NOLTUtil::getStringFromAssets(name), std::nullopt) << name;
        EXPECT_THAT(test_.Lines(),
                    ElementsAre(Log::Line{Level::Error,
                                          std::string("NOLTMSG NOLTUtil Read Local Config file "
                                                      "failed, confirm Resources/") +
                                              name + ".* is exist."}));
    }
}

TEST_F(NOLTUtilTest, StreamingAssetsAreReadAsTheyAre) {
    test_.Content("gbcfg.json", "{\"uselocal\":1}");
    test_.Content("blank.json", "");
    // Here the name includes the extension, and an empty file is a valid result.
    EXPECT_EQ(NOLTUtil::getStringFromStreamingAssets("gbcfg.json"),
              std::optional<std::string>("{\"uselocal\":1}"));
    EXPECT_EQ(NOLTUtil::getStringFromStreamingAssets("blank.json"), std::optional<std::string>(""));
    EXPECT_TRUE(test_.Lines().empty());

    // Lies beside content/, not in it. The plain name finds nothing and the ../ name would reach
    // the file but is refused, which makes two log lines.
    NOLTTestContext::WriteFile(test_.Folder() / "adcfg.json", "{}");
    EXPECT_EQ(NOLTUtil::getStringFromStreamingAssets("adcfg.json"), std::nullopt);
    EXPECT_EQ(NOLTUtil::getStringFromStreamingAssets("../adcfg.json"), std::nullopt);
    EXPECT_EQ(test_.Lines().size(), 2u);
}

// HMAC-SHA256 of the application id keyed with the test machine id, worked out independently.
constexpr const char* kDeviceIdOfTestMachine =
    "085e641c753e21777fdf6cf441452353c972ba6b9dbcb89880b59c7214967778";

TEST_F(NOLTUtilTest, DeviceIdIsAKeyedHashOfTheMachineIdAndNeverTheIdItself) {
    const std::string id = NOLTUtil::DeviceID();
    EXPECT_EQ(id, kDeviceIdOfTestMachine);
    // Even the first eight characters of the machine id must not show up in the result.
    EXPECT_THAT(id, Not(HasSubstr(NOLTTestContext::kMachineId.substr(0, 8))));
    EXPECT_EQ(NOLTUtil::DeviceID(), id);

    // While it lives, this second context is the current one. It has the same machine id, so the
    // different hash can come only from the application id.
    NOLTTestContext otherApp;
    otherApp.context.applicationId = "com.example.other";
    EXPECT_EQ(NOLTUtil::DeviceID(),
              "b07f6fe96861332c55b7c5ac58ca9e9b6adfb8de3fd506a62990f2979578abff");
}

TEST_F(NOLTUtilTest, DeviceIdUsesTheNextMachineIdFileWhenOneIsMissingOrBlank) {
    NOLTTestContext::WriteFile(test_.Folder() / "blank-id", " \n");
    // Tried in order: the first file is missing and the second holds only whitespace, so the third
    // supplies the id and the hash is the usual one.
    test_.context.machineIdFiles = {test_.Folder() / "no-such-file", test_.Folder() / "blank-id",
                                    test_.MachineIdFile()};
    EXPECT_EQ(NOLTUtil::DeviceID(), kDeviceIdOfTestMachine);
}

TEST_F(NOLTUtilTest, WithoutAMachineIdARandomOneIsKeptInThePreferences) {
    test_.context.machineIdFiles = {};
    const std::string first = NOLTUtil::DeviceID();
    // A SHA-256 result is 32 bytes, written as 64 hex digits, so the id looks the same whichever
    // source it came from.
    EXPECT_EQ(first.size(), 64u);
    const std::optional<std::string> standIn = NOLTUtil::getPreferenceString("nolt_machine_id");
    ASSERT_TRUE(standIn.has_value());
    EXPECT_EQ(standIn->size(), 32u);
    // The random id is hashed like a real one and does not appear in the result itself.
    EXPECT_THAT(first, Not(HasSubstr(*standIn)));

    // A later run on the same store: a new context, the same id.
    Nolt::NOLTContext nextRun(test_.context.paths, test_.store.get());
    // Emptied here too, so the id can come only from the shared store.
    nextRun.machineIdFiles = {};
    engine::RunContext run{nextRun, nextRun.localization};
    EXPECT_EQ(NOLTUtil::DeviceID(), first);
}

TEST_F(NOLTUtilTest, RequestFormHasItsFieldsInOrderAndIsLogged) {
    EXPECT_EQ(NOLTUtil::getWebRequestParam("desktop"),
              (NOLTUtil::WebForm{{"did", kDeviceIdOfTestMachine},
                                 {"package_name", "com.kitchentower.game"},
                                 {"channel", "desktop"},
                                 {"os", "Linux"}}));
    // The line lists did, package_name and channel but leaves out os.
    EXPECT_THAT(test_.Lines(),
                ElementsAre(Log::Line{Level::Info,
                                      std::string("NOLTMSG NOLTUtil getWebRequestParam did ") +
                                          kDeviceIdOfTestMachine +
                                          " package_name com.kitchentower.game channel desktop"}));
}

TEST_F(NOLTUtilTest, SetStringFillsLabelsInOrderSkippingNullAndRepeatedLabels) {
    test_.Content("localizations/string.txt", "cash|Cash\ndiamond|Diamonds\n");
    engine::Node root("root");
    // Both labels start as "old", so one that was skipped by mistake would show.
    auto& cash = root.AddChild("cash").AddComponent<engine::Label>("old");
    auto& diamond = root.AddChild("diamond").AddComponent<engine::Label>("old");

    // The null entry must not disturb the pair after it, and the first entry for a label wins:
    // cash stays "Cash" although the last pair asks for "Diamonds".
    NOLTUtil::setString(
        {{&cash, "cash"}, {nullptr, "diamond"}, {&diamond, "diamond"}, {&cash, "diamond"}});
    EXPECT_EQ(cash.Text(), "Cash");
    EXPECT_EQ(diamond.Text(), "Diamonds");

    NOLTUtil::setString({});
    EXPECT_EQ(cash.Text(), "Cash");
}

}  // namespace

// The network settings file: the shipped one, what a partial one keeps, and what a broken one
// is refused for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "advertisement/networks/NetworkSettingsLoader.h"
#include "engine/Log.h"

namespace {

using Nolt::advertisement::networks::AdKind;
using Nolt::advertisement::networks::NetworkSettings;
using Nolt::advertisement::networks::NetworkSettingsLoader;
using ::testing::HasSubstr;

TEST(NetworkSettingsLoaderTest, TheShippedFileLoads) {
    // Reads the real content folder, so editing the shipped settings can break the values expected
    // here.
    const auto result = NetworkSettingsLoader::LoadFile(
        std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / NetworkSettingsLoader::kFileName);
    // An empty error is the loader's sign of success. It has to be checked first, because a
    // refused file also returns settings, namely the defaults.
    ASSERT_EQ(result.error, "");
    const NetworkSettings& settings = result.settings;
    // Makes sure the file really changes something; otherwise the checks below might pass on the
    // defaults alone.
    EXPECT_NE(settings, NetworkSettings::Defaults());
    EXPECT_EQ(settings.topOn.rewardedVideo.RewardAt(), 25.0);
    // Here the reward falls at the very end of the video, while TopOn's above has a time of its
    // own.
    EXPECT_EQ(settings.admob.rewardedVideo.RewardAt(), settings.admob.rewardedVideo.videoSeconds);
    // The at() call throws when the placement is missing, which fails the test, where operator[]
    // on a map would quietly add an entry.
    EXPECT_EQ(settings.unity.placements.at("rewardedVideo"), AdKind::RewardedVideo);
    EXPECT_FALSE(settings.unity.rewardedVideo.closeEarly);
    // With closeEarly off, the close button appears when the video ends.
    EXPECT_EQ(settings.unity.rewardedVideo.CloseButtonAt(),
              settings.unity.rewardedVideo.videoSeconds);
}

TEST(NetworkSettingsLoaderTest, LeftOutFieldsKeepTheirDefaults) {
    // Sets one network's interstitial and one headless field, leaving sibling kinds, other
    // networks and the remaining headless fields to show that they stay untouched.
    const auto result = NetworkSettingsLoader::LoadText(
        R"({"networks": {"Admob": {"interstitial": {"fillRate": 0.5,
                                                    "loadSeconds": {"min": 2, "max": 2}}}},
            "headless": {"clickAtSeconds": 1}})");
    ASSERT_EQ(result.error, "");
    // Starts from the defaults and changes just the fields named in the text, so comparing whole
    // settings also catches a field altered by mistake.
    NetworkSettings expected = NetworkSettings::Defaults();
    expected.admob.interstitial.fillRate = 0.5;
    expected.admob.interstitial.loadSecondsMin = 2.0;
    expected.admob.interstitial.loadSecondsMax = 2.0;
    expected.headless.clickAtSeconds = 1.0;
    EXPECT_EQ(result.settings, expected);
    EXPECT_EQ(NetworkSettingsLoader::LoadText("{}").settings, NetworkSettings::Defaults());
}

// An error starts with the dotted path of the field, then says what is allowed and, for a bad
// value, what was found.
TEST(NetworkSettingsLoaderTest, ABrokenFileIsRefusedWholeNamingTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // In the first case the banner's 0.5 is valid and precedes the bad 1.5, so a loader that
    // applied fields as it read them would return changed settings. In the last, the text is 14
    // bytes long and ends too early, so the error is reported at byte 15, one past the end.
    const std::vector<Case> cases = {
        {R"({"networks": {"Admob": {"banner": {"fillRate": 0.5},
                                    "rewardedVideo": {"fillRate": 1.5}}}})",
         "networks.Admob.rewardedVideo.fillRate: must be a number from 0 to 1, got 1.5"},
        {R"({"networks": {"TopOn": {"interstitial": {"filRate": 0.5}}}})",
         "networks.TopOn.interstitial.filRate: is not a known field here"},
        {R"({"networks": {"TopOn": {"banner": {"videoSeconds": 10}}}})",
         "networks.TopOn.banner.videoSeconds: is not a known field here"},
        {R"({"networks": {"Vungle": {}}})",
         "networks.Vungle: is not a network (Admob, TopOn or Unity)"},
        {R"({"networks": {"Admob": {"placements": {}}}})",
         "networks.Admob.placements: is not a known field here"},
        {R"({"networks": {"Unity": {"placements": {"video": "fullscreen"}}}})",
         "networks.Unity.placements.video: must be \"banner\", \"interstitial\" or "
         "\"rewardedVideo\", got \"fullscreen\""},
        {R"({"networks": {"Unity": {"interstitial": {"loadSeconds": {"min": 3, "max": 1}}}}})",
         "networks.Unity.interstitial.loadSeconds.min: must not exceed max (1), got 3"},
        {R"({"networks": {"Unity": {"interstitial": {"loadSeconds": {"min": 3}}}}})",
         "networks.Unity.interstitial.loadSeconds.max: is missing"},
        {R"({"networks": {"Admob": {"rewardedVideo": {"videoSeconds": 20,
                                                      "rewardAtSeconds": 25}}}})",
         "networks.Admob.rewardedVideo.rewardAtSeconds: must be \"end\" or a number from 0 to "
         "videoSeconds (20), got 25"},
        {R"({"networks": {"Admob": {"interstitial": {"closeButtonSeconds": 16}}}})",
         "networks.Admob.interstitial.closeButtonSeconds: must be a number from 0 to 15, got 16"},
        {R"({"networks": {"Admob": {"interstitial": {"videoSeconds": 0}}}})",
         "networks.Admob.interstitial.videoSeconds: must be a number from 0.1 to 3600, got 0"},
        {R"({"networks": {"Admob": {"initSeconds": "soon"}}})",
         "networks.Admob.initSeconds: must be a number from 0 to 3600, got \"soon\""},
        {R"({"headless": {"watchToEnd": "yes"}})",
         "headless.watchToEnd: must be true or false, got \"yes\""},
        {R"({"networks": []})", "networks: must be an object, got an array"},
        {R"({"network": {}})", "network: is not a known field here"},
        {R"([1, 2])", "(top level): must be an object, got an array"},
        {R"({"networks": {)", "not valid JSON at byte 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = NetworkSettingsLoader::LoadText(c.text);
        EXPECT_EQ(result.error, c.error);
        // Checked for each case: one bad field discards the whole file, including its valid parts.
        EXPECT_EQ(result.settings, NetworkSettings::Defaults());
    }
}

TEST(NetworkSettingsLoaderTest, AFileThatCannotBeUsedLeavesTheDefaultsAndOneLogLine) {
    // LoadOrDefaults returns settings without an error, so the log is where the reason shows. This
    // one is made current for the test.
    engine::Log log(engine::Log::Echo::Quiet);
    engine::Log::Scope scope(log);
    const TempFolder folder("kt-adnetworks");
    const std::filesystem::path broken = folder / "adnetworks.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(broken) << R"({"networks": {"TopOn": {"rewardedVideo": {"fillRate": -1}}}})";

    for (const std::filesystem::path& path : {broken, folder / "missing.json"}) {
        SCOPED_TRACE(path.string());
        // Cleared on each pass, so the count of one belongs to this path alone.
        log.ClearRecent();
        EXPECT_EQ(NetworkSettingsLoader::LoadOrDefaults(path), NetworkSettings::Defaults());
        const auto lines = log.Recent();
        // Stops the test before lines[0] would read from an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::Log::Level::Error);
        EXPECT_THAT(lines[0].text, HasSubstr(path.string()));
    }
    // The log still holds the line of the last pass, which is missing.json; this check depends on
    // the order of the paths above.
    EXPECT_THAT(log.Recent()[0].text, HasSubstr("cannot be read"));
    log.ClearRecent();
    // Loads the broken file again because the loop cleared its line, this time to check that the
    // log names the field and the allowed range.
    NetworkSettingsLoader::LoadOrDefaults(broken);
    EXPECT_THAT(log.Recent()[0].text,
                HasSubstr("networks.TopOn.rewardedVideo.fillRate: must be a number from 0 to 1"));
}

}  // namespace

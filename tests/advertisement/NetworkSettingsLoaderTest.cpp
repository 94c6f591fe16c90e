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
#include "engine/RunContext.h"

namespace {

using Nolt::advertisement::networks::AdKind;
using Nolt::advertisement::networks::NetworkSettings;
using Nolt::advertisement::networks::NetworkSettingsLoader;
using ::testing::HasSubstr;

// Checks a loader that lays JSON text over default network settings. LoadText and LoadFile hand
// back a result whose error is empty on success and whose value is absent on failure, while
// LoadOrDefaults takes a path, always gives usable settings here and logs what went wrong. A good
// partial file changes just what it names. A bad one yields no settings at all, with an error that
// gives the dotted path of the offending field where there is one.
TEST(NetworkSettingsLoaderTest, TheShippedFileLoads) {
    const auto result = NetworkSettingsLoader::LoadFile(
        std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / NetworkSettingsLoader::kFileName);
    // Stops the test here on an error, as the next line reads through result.value, which holds
    // nothing after a refusal.
    ASSERT_EQ(result.error, "");
    const NetworkSettings& settings = *result.value;
    // Settings equal to the defaults would mean that nothing in the file reached them.
    EXPECT_NE(settings, NetworkSettings::Defaults());
    EXPECT_EQ(settings.topOn.rewardedVideo.RewardAt(), 25.0);
    EXPECT_EQ(settings.admob.rewardedVideo.RewardAt(), settings.admob.rewardedVideo.videoSeconds);
    EXPECT_EQ(settings.unity.placements.at("rewardedVideo"), AdKind::RewardedVideo);
    EXPECT_FALSE(settings.unity.rewardedVideo.closeEarly);
    // With closeEarly off, the close button waits for the end of the video.
    EXPECT_EQ(settings.unity.rewardedVideo.CloseButtonAt(),
              settings.unity.rewardedVideo.videoSeconds);
}

TEST(NetworkSettingsLoaderTest, LeftOutFieldsKeepTheirDefaults) {
    // loadSeconds needs both ends, since a lone min is refused, and equal ends such as 2 and 2 are
    // accepted.
    const auto result = NetworkSettingsLoader::LoadText(
        R"({"networks": {"Admob": {"interstitial": {"fillRate": 0.5,
                                                    "loadSeconds": {"min": 2, "max": 2}}}},
            "headless": {"clickAtSeconds": 1}})");
    ASSERT_EQ(result.error, "");
    // Built from the defaults plus four changes, so that comparing the whole also catches a field
    // that moved without being named in the text.
    NetworkSettings expected = NetworkSettings::Defaults();
    expected.admob.interstitial.fillRate = 0.5;
    expected.admob.interstitial.loadSecondsMin = 2.0;
    expected.admob.interstitial.loadSecondsMax = 2.0;
    expected.headless.clickAtSeconds = 1.0;
    EXPECT_EQ(result.value, expected);
    EXPECT_EQ(NetworkSettingsLoader::LoadText("{}").value, NetworkSettings::Defaults());
}

TEST(NetworkSettingsLoaderTest, ABrokenFileIsRefusedWholeNamingTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Limits can depend on a neighbour: with videoSeconds 20 a reward at 25 is refused against 20.
    // A parse error counts columns from 1: the last text has 14 characters, so its end is met at
    // column 15.
    const std::vector<Case> cases = {
        {R"({"networks": {"Admob": {"banner": {"fillRate": 0.5},
                                    "rewardedVideo": {"fillRate": 1.5}}}})",
         "networks.Admob.rewardedVideo.fillRate: 1.5 is above the most allowed 1"},
        {R"({"networks": {"TopOn": {"interstitial": {"filRate": 0.5}}}})",
         "networks.TopOn.interstitial: unknown key \"filRate\""},
        {R"({"networks": {"TopOn": {"banner": {"videoSeconds": 10}}}})",
         "networks.TopOn.banner: unknown key \"videoSeconds\""},
        {R"({"networks": {"Vungle": {}}})",
         "networks.Vungle: is not a network (Admob, TopOn or Unity)"},
        {R"({"networks": {"Admob": {"placements": {}}}})",
         "networks.Admob: unknown key \"placements\""},
        {R"({"networks": {"Unity": {"placements": {"video": "fullscreen"}}}})",
         "networks.Unity.placements.video: expected one of \"banner\", \"interstitial\", "
         "\"rewardedVideo\", found string"},
        {R"({"networks": {"Unity": {"interstitial": {"loadSeconds": {"min": 3, "max": 1}}}}})",
         "networks.Unity.interstitial.loadSeconds.min: must not exceed max (1), got 3"},
        {R"({"networks": {"Unity": {"interstitial": {"loadSeconds": {"min": 3}}}}})",
         "networks.Unity.interstitial.loadSeconds: the field \"max\" is missing"},
        {R"({"networks": {"Admob": {"rewardedVideo": {"videoSeconds": 20,
                                                      "rewardAtSeconds": 25}}}})",
         "networks.Admob.rewardedVideo.rewardAtSeconds: 25 is above the most allowed 20"},
        {R"({"networks": {"Admob": {"interstitial": {"closeButtonSeconds": 16}}}})",
         "networks.Admob.interstitial.closeButtonSeconds: 16 is above the most allowed 15"},
        {R"({"networks": {"Admob": {"interstitial": {"videoSeconds": 0}}}})",
         "networks.Admob.interstitial.videoSeconds: 0 is below the least allowed 0.1"},
        {R"({"networks": {"Admob": {"initSeconds": "soon"}}})",
         "networks.Admob.initSeconds: expected a number, found string"},
        {R"({"headless": {"watchToEnd": "yes"}})",
         "headless.watchToEnd: expected true or false, found string"},
        {R"({"networks": []})", "networks: expected an object, found array"},
        {R"({"network": {}})", "unknown key \"network\""},
        {R"([1, 2])", "expected an object, found array"},
        {R"({"networks": {)",
         "networks: parse error at line 1, column 15: syntax error while parsing object key - "
         "unexpected end of input; expected string literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = NetworkSettingsLoader::LoadText(c.text);
        EXPECT_EQ(result.error, c.error);
        // In the first case the banner's 0.5 is valid and comes before the bad 1.5, yet it is not
        // handed over either.
        EXPECT_FALSE(result.value);
    }
}

TEST(NetworkSettingsLoaderTest, AFileThatCannotBeUsedLeavesTheDefaultsAndOneLogLine) {
    engine::Log log(engine::Log::Echo::Quiet);
    // LoadOrDefaults is given nothing but a path, so it finds the log through this run context,
    // which has to be alive during the calls.
    engine::RunContext run{log};
    const TempFolder folder("kt-adnetworks");
    const std::filesystem::path broken = folder / "adnetworks.json";
    // The unnamed stream closes at the end of the statement, so the text is written out before
    // anything loads it.
    std::ofstream(broken) << R"({"networks": {"TopOn": {"rewardedVideo": {"fillRate": -1}}}})";

    for (const std::filesystem::path& path : {broken, folder / "missing.json"}) {
        SCOPED_TRACE(path.string());
        log.ClearRecent();
        EXPECT_EQ(NetworkSettingsLoader::LoadOrDefaults(path), NetworkSettings::Defaults());
        const auto lines = log.Recent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::Log::Level::Error);
        EXPECT_THAT(lines[0].text, HasSubstr(path.string()));
    }
    // The loop ended with the missing file and nothing has cleared the log since, so this line is
    // about missing.json; changing the order of the paths breaks it.
    EXPECT_THAT(log.Recent()[0].text, HasSubstr("is not a readable file"));
    log.ClearRecent();
    NetworkSettingsLoader::LoadOrDefaults(broken);
    EXPECT_THAT(
        log.Recent()[0].text,
        HasSubstr("networks.TopOn.rewardedVideo.fillRate: -1 is below the least allowed 0"));
}

}  // namespace

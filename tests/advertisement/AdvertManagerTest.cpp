/*
 * Checks how the advertisement manager picks its configuration, starts the ad networks, builds
 * placements and refreshes itself from a server. The fixtures hold the shared state: a preference
 * store, a folder of shipped files, a log, the fake networks and one game run that the manager
 * belongs to. A test puts text into the store or the folder first and then opens the manager,
 * because the configuration is read while the manager is being made. After that it compares
 * placements, network state and exact log lines. The remote tests add a loopback server whose
 * answer must be set before the refresh is run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "NetworkFixture.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertListener.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/AdvertPlacement.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/TaskGroup.h"
#include "engine/WebClient.h"
#include "services/NOLTTestContext.h"
#include "services/NOLTUtil.h"
#include "services/RecordingHost.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::NOLTUtil;
using Nolt::advertisement::AdvertContext;
using Nolt::advertisement::AdvertListener;
using Nolt::advertisement::AdvertManager;
using Nolt::advertisement::AdvertPlacement;
using nolt_test::NOLTTestContext;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::Pair;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// Some expected texts below spell this value out, such as "initVendor TopOn channel kt_desktop"
// and "channel kt_desktop" in the request line, so changing it means changing those literals too.
constexpr const char* kChannel = "kt_desktop";

// Three networks, a rewarded placement on all of them and an interstitial on AdMob.
const std::string kConfigA = R"({
  "vendorList": [
    {"name": "Admob", "appid": "admob-app"},
    {"name": "TopOn", "appid": "topon-app|topon-secret-key"},
    {"name": "Unity", "appid": "unity-game"}
  ],
  "placeList": [
    {"name": "gethint_rv", "type": "RewardVideo", "playModel": "Priority", "launchTime": 0,
     "show": true, "adList": [
       {"source": "Admob", "adid": "rv-admob", "loadSecond": 3600, "showTimes": 1},
       {"source": "TopOn", "adid": "rv-topon", "loadSecond": 3600, "showTimes": 1},
       {"source": "Unity", "adid": "rewardedVideo", "loadSecond": 0, "showTimes": 0}]},
    {"name": "levelend_it", "type": "Interstitial", "playModel": "Rotate", "launchTime": 2,
     "show": true, "adList": [
       {"source": "Admob", "adid": "it-admob", "loadSecond": 3600, "showTimes": 1}]}
  ]
})";

// What a server might send later: the interstitial moves to Unity, the rewarded one goes.
const std::string kConfigB = R"({
  "vendorList": [{"name": "Unity", "appid": "unity-game"}],
  "placeList": [
    {"name": "levelend_it", "type": "Interstitial", "launchTime": 0, "show": true,
     "adList": [{"source": "Unity", "adid": "video", "loadSecond": 0, "showTimes": 0}]}
  ]
})";

// A third configuration that differs from the other two: AdMob alone with one rewarded placement.
// Its ad id "rv-c" occurs in no other configuration here, and its placement name is missing from
// the second one, so a wrongly applied copy shows up at once.
const std::string kConfigC = R"({
  "vendorList": [{"name": "Admob", "appid": "admob-app"}],
  "placeList": [
    {"name": "gethint_rv", "type": "RewardVideo", "launchTime": 0, "show": true,
     "adList": [{"source": "Admob", "adid": "rv-c", "loadSecond": 0, "showTimes": 0}]}
  ]
})";

// A configuration with one place object, given as JSON text.
std::string WithPlaces(const std::string& places,
                       const std::string& vendors = R"([{"name": "Admob", "appid": "a"}])") {
    // Both arguments are pasted in unchecked, which is how tests produce values of the wrong
    // shape. The result starts with the opening brace, and the depth cases rely on that when they
    // insert another field at index 1.
    return R"({"vendorList": )" + vendors + R"(, "placeList": )" + places + "}";
}

// The names come out in the map's own iteration order, and callers compare them as a sequence, not
// as a set.
std::vector<std::string> NamesOf(const AdvertManager::PlacementMap& placements) {
    std::vector<std::string> names;
    for (const auto& [name, placement] : placements) {
        names.push_back(name);
    }
    return names;
}

// Flattens the controllers to "source id" strings, for example "Admob rv-admob", in the order the
// placement holds them. Comparing the result therefore checks the order of the ads as well as
// their presence.
std::vector<std::string> SourcesOf(const AdvertPlacement& placement) {
    std::vector<std::string> sources;
    for (const auto& controller : placement.Controllers()) {
        sources.push_back(controller->Source() + " " + controller->ID());
    }
    return sources;
}

// Builds a whole log line including its level and prefix, so a comparison also fails when the
// right text is logged at the wrong level.
Log::Line Info(const std::string& text) {
    return {Level::Info, "NOLTMSG AdvertManager " + text};
}
Log::Line Error(const std::string& text) {
    return {Level::Error, "NOLTMSG AdvertManager " + text};
}

// One run of the game: its ad context and the manager made in it.
struct GameRun {
    // Must stay declared before the run context, which is constructed from it. Members are
    // destroyed in reverse order, so the run context also goes first.
    AdvertContext ads;
    engine::RunContext run{ads};
};

class AdvertManagerTest : public networks_test::NetworkFixture {
protected:
    // The networks and the host are in place before the game run is made, so a manager opened in a
    // test finds both. The log, the host and the run are shared by the helpers below.
    AdvertManagerTest() {
        Start();
        test_.context.host = &host_;
        run_ = std::make_unique<GameRun>();
    }

    // A new process: fresh networks, ad context and manager; the preference store and the
    // shipped files stay.
    void Restart() {
        // The old run goes first, while the networks its manager used still exist. Then the
        // networks are forgotten and dropped, new ones are started, and a new run is made on top
        // of them. A manager or placement pointer taken before this call must not be used after
        // it.
        run_.reset();
        run.Forget<Nolt::advertisement::networks::AdNetworks>();
        networks.reset();
        Start();
        run_ = std::make_unique<GameRun>();
    }

    // The first call in a run creates the manager and reads the configuration, so anything shipped
    // or stored must be in place by then. A later call returns the same object and applies the
    // configuration again. The reference is good until the run is reset.
    AdvertManager& Open(bool ifDebug = false) {
        AdvertManager* manager =
            AdvertManager::getInstance("Kitchen Tower", "desc", ifDebug, kChannel);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    void Ship(const std::string& text) const { test_.Content("adcfg.json", text); }
    // Writes straight to the preference the manager reads at start-up and bypasses its checks, so
    // a test can plant an empty, broken or badly shaped copy.
    static void Store(const std::string& text) {
        NOLTUtil::setPreferenceString(NOLTUtil::PREFERENCE_TAG_ADCONFIG, text);
    }
    // No value means that there is no stored copy at all, which is different from a stored empty
    // string. The start-up test depends on telling the two apart.
    static std::optional<std::string> Stored() {
        return NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_ADCONFIG);
    }

    // This class's own lines, in order.
    std::vector<Log::Line> ManagerLines() const {
        // Filters a copy of the log by prefix. The trailing space in the prefix is part of the
        // match, and lines from other classes such as AdvertPlacement are dropped, so tests that
        // need those use the unfiltered texts instead.
        std::vector<Log::Line> lines = test_.Lines();
        std::erase_if(lines, [](const Log::Line& line) {
            return !line.text.starts_with("NOLTMSG AdvertManager ");
        });
        return lines;
    }
    std::vector<std::string> AllTexts() const {
        std::vector<std::string> texts;
        for (const Log::Line& line : test_.Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    // Declaration order matters here: the run is destroyed first, then the host, then the test
    // context, so whatever the run owns can still reach both while it is torn down.
    NOLTTestContext test_;
    Nolt::RecordingHost host_;
    std::unique_ptr<GameRun> run_;
};

// --- Start-up -------------------------------------------------------------------------------

TEST_F(AdvertManagerTest, StartsFromTheStoredCopyElseTheShippedFileWhenEitherReadsAsAConfig) {
    // Logged whenever start-up falls back to the shipped file. Its absence from the "stored copy
    // wins" case shows that the shipped file was not consulted there.
    const Log::Line fromFile = Info("getPreferenceString from Resources");
    const Log::Line nothing = Error("Init config can not find config");
    // One object plus sixteen nested arrays makes seventeen levels, one more than the sixteen
    // allowed. The two required lists are present, so depth is what gets this text refused.
    const std::string deep = R"({"vendorList": [], "placeList": [], "x": )" + std::string(16, '[') +
                             std::string(16, ']') + "}";
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> shipped;
        std::vector<std::string> placements;
        // This class's lines up to the first network set-up.
        std::vector<Log::Line> lines;
    };
    // An empty stored copy is passed over without an error line, while an unreadable one is
    // reported with its reason before the shipped file is tried. When the shipped file is refused
    // too, its reason comes first and the "can not find config" line follows, and the manager
    // still opens with no placements.
    const Case cases[] = {
        {"fresh install",
         std::nullopt,
         kConfigA,
         {"gethint_rv", "levelend_it"},
         {fromFile, Info("Init config by " + kConfigA)}},
        {"stored copy wins",
         kConfigB,
         kConfigA,
         {"levelend_it"},
         {Info("Init config by " + kConfigB)}},
        {"empty stored copy",
         "",
         kConfigB,
         {"levelend_it"},
         {fromFile, Info("Init config by " + kConfigB)}},
        {"broken stored copy",
         "{\"vendorList\": [",
         kConfigB,
         {"levelend_it"},
         {Error("Init config ignores the stored adconfig: vendorList[0]: parse error at line 1, "
                "column 17: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"),
          fromFile, Info("Init config by " + kConfigB)}},
        {"stored copy of the wrong shape",
         WithPlaces(R"([{"name": "p", "launchTime": "3", "show": true}])"),
         kConfigB,
         {"levelend_it"},
         {Error("Init config ignores the stored adconfig: placeList[0].launchTime: expected a "
                "whole number, found string"),
          fromFile, Info("Init config by " + kConfigB)}},
        {"stored copy nested too deeply",
         deep,
         kConfigB,
         {"levelend_it"},
         {Error("Init config ignores the stored adconfig: x[0][0][0][0][0][0][0][0][0][0][0][0][0]"
                "[0][0]: nested deeper than 16 levels"),
          fromFile, Info("Init config by " + kConfigB)}},
        {"nothing anywhere", std::nullopt, std::nullopt, {}, {fromFile, nothing}},
        {"shipped file not JSON",
         std::nullopt,
         "vendorList: none",
         {},
         {fromFile,
          Error("Init config ignores adcfg.json: parse error at line 1, column 1: syntax "
                "error while parsing value - invalid literal; last read: 'v'"),
          nothing}},
        {"shipped file an array",
         std::nullopt,
         "[]",
         {},
         {fromFile, Error("Init config ignores adcfg.json: expected an object, found array"),
          nothing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a restart, so a case without a stored copy has to delete what the
        // case before it left. Storing an empty string would be a different case.
        if (c.stored) {
            Store(*c.stored);
        } else {
            NOLTUtil::delPreference(NOLTUtil::PREFERENCE_TAG_ADCONFIG);
        }
        // Removes the file shipped by the previous case; otherwise "nothing anywhere" would find
        // that file and build placements from it.
        std::filesystem::remove(test_.Folder() / "content" / "adcfg.json");
        if (c.shipped) {
            Ship(*c.shipped);
        }
        // The manager reads its configuration when it is made, so each case needs a new run. The
        // log is cleared afterwards to leave just the lines of the opening call.
        Restart();
        test_.log.ClearRecent();

        AdvertManager& manager = Open();

        EXPECT_EQ(NamesOf(manager.Placements()), c.placements);
        std::vector<Log::Line> lines = ManagerLines();
        // Cuts the log at the first network set-up line, since what follows depends on the vendors
        // and is covered elsewhere. If no network was set up, the search returns the end and the
        // erase removes nothing.
        const auto setUp = std::find_if(lines.begin(), lines.end(), [](const Log::Line& line) {
            return line.text.starts_with("NOLTMSG AdvertManager initVendor");
        });
        lines.erase(setUp, lines.end());
        EXPECT_THAT(lines, testing::ElementsAreArray(c.lines));
        // Start-up never writes the stored copy.
        EXPECT_EQ(Stored(), c.stored);
    }
}

// The manager belongs to the current run: asking for it before it is made gives null and an error
// line, and replacing the run makes it null again. Once it exists, a getInstance call without
// names returns the same object.
TEST_F(AdvertManagerTest, InstanceIsNullBeforeTheFirstGetInstanceAndEachRunHasItsOwn) {
    EXPECT_EQ(AdvertManager::Instance(), nullptr);
    EXPECT_THAT(ManagerLines(), ElementsAre(Error("getInstance return null")));

    AdvertManager& first = Open();
    EXPECT_EQ(AdvertManager::Instance(), &first);
    EXPECT_EQ(AdvertManager::getInstance(std::nullopt, std::nullopt, true), &first);
    // Serves as a marker. No configuration is shipped or stored in this test, so a new manager
    // could hold this name only by sharing state with the old one.
    first.createPlacement(AdvertManager::ADTYPE_BANNER, "only_in_the_first_run", 0, 0, true);

    // Resetting first ends the old run before the new one is constructed. A plain assignment would
    // build the new run while the old one still existed.
    run_.reset();
    run_ = std::make_unique<GameRun>();
    EXPECT_EQ(AdvertManager::Instance(), nullptr);
    EXPECT_EQ(Open().getPlacement("only_in_the_first_run"), nullptr);
}

// A second getInstance call updates the name it is given and keeps the description and channel it
// is not given. The debug flag stays as the first call set it, even though the second call passes
// true.
TEST_F(AdvertManagerTest, LaterCallsTakeGivenNamesKeepTheDebugFlagAndApplyTheConfigAgain) {
    Ship(kConfigA);
    AdvertManager& manager = Open(/*ifDebug=*/false);
    EXPECT_EQ(manager.AppName(), "Kitchen Tower");
    EXPECT_EQ(run_->ads.appName, "Kitchen Tower");
    EXPECT_EQ(manager.LocalPath(), (test_.Folder() / "data" / "Nolt/").string());
    EXPECT_TRUE(std::filesystem::is_directory(test_.Folder() / "data" / "Nolt"));

    AdvertManager::getInstance("Renamed", std::nullopt, /*ifDebug=*/true);

    EXPECT_EQ(manager.AppName(), "Renamed");
    EXPECT_EQ(run_->ads.appName, "Renamed");
    EXPECT_EQ(manager.AppDesc(), "desc");
    EXPECT_EQ(manager.Channel(), kChannel);
    EXPECT_FALSE(manager.ifDebug());
    // The same placements again: the first set became the backup.
    ASSERT_TRUE(manager.BackupPlacements().has_value());
    EXPECT_EQ(NamesOf(*manager.BackupPlacements()), NamesOf(manager.Placements()));
    // Equal names with different pointers show that the placements were built anew. A pointer held
    // from before the second call now refers to an object in the backup set.
    EXPECT_NE(manager.getPlacement("gethint_rv"),
              manager.BackupPlacements()->at("gethint_rv").get());
}

// --- Networks -------------------------------------------------------------------------------

TEST_F(AdvertManagerTest, InitialisesEachListedNetworkAndRegistersEvenThoseItDoesNotStart) {
    // Covers four kinds of vendor in one opening: two that start, one marked "notinit" and one
    // with an unknown name. All four end up in the vendor list, but the last two are not started.
    Ship(WithPlaces(R"([{"name": "gethint_rv", "type": "RewardVideo", "launchTime": 0,
        "show": true, "adList": [
          {"source": "TopOn", "adid": "rv-topon", "loadSecond": 0, "showTimes": 0},
          {"source": "Unity", "adid": "rewardedVideo", "loadSecond": 0, "showTimes": 0},
          {"source": "Admob", "adid": "rv-admob", "loadSecond": 0, "showTimes": 0}]}])",
                    R"([{"name": "TopOn", "appid": "topon-app|topon-secret-key"},
                        {"name": "Unity", "appid": "unity-game"},
                        {"name": "Admob", "appid": "admob-app", "notinit": true},
                        {"name": "Mystery", "appid": "m-1"}])"));

    AdvertManager& manager = Open(/*ifDebug=*/true);

    // The TopOn app id is split at the bar: "topon-app|topon-secret-key" gives the network
    // "topon-app", while the vendor list keeps the unsplit text. The debug flag reaches TopOn as
    // its log switch and Unity as its test mode.
    auto& topOn = networks->TopOn();
    EXPECT_TRUE(topOn.IsInitialized());
    EXPECT_EQ(topOn.AppId(), "topon-app");
    EXPECT_EQ(topOn.Channel(), kChannel);
    EXPECT_TRUE(topOn.LogDebug());
    EXPECT_TRUE(networks->Unity().IsInitialized());
    EXPECT_EQ(networks->Unity().GameId(), "unity-game");
    EXPECT_TRUE(networks->Unity().TestMode());
    EXPECT_FALSE(networks->AdMob().IsInitialized());
    EXPECT_THAT(
        manager.VendorList(),
        ElementsAre(Pair("Admob", "admob-app"), Pair("Mystery", "m-1"),
                    Pair("TopOn", "topon-app|topon-secret-key"), Pair("Unity", "unity-game")));
    // The lookup returns the app id of a registered vendor even if that network was not started,
    // and no value for a name that was not listed.
    EXPECT_EQ(manager.getAppId("Admob"), "admob-app");
    EXPECT_EQ(manager.getAppId("vivo"), std::nullopt);
    // The network that was not started still serves the placement.
    EXPECT_THAT(SourcesOf(*manager.getPlacement("gethint_rv")),
                ElementsAre("TopOn rv-topon", "Unity rewardedVideo",
                            // debug mode: AdMob's published test unit
                            StartsWith("Admob ca-app-pub-3940256099942544/")));

    const std::vector<Log::Line> lines = ManagerLines();
    EXPECT_THAT(lines, IsSupersetOf({
                           Info("initVendor source TopOn appId topon-app|topon-secret-key "
                                "notinit false"),
                           Info("initVendor TopOn channel kt_desktop appid topon-app debug true"),
                           Info("initVendor source Admob appId admob-app notinit true"),
                           Error("initVendor unknow adname Mystery"),
                       }));
    // The key is in the configuration's own echo and nowhere else.
    for (const Log::Line& line : lines) {
        // Lines with these two prefixes are left out of the check because both print the app id
        // unsplit. The remaining lines of the manager must not contain the part after the bar.
        if (!line.text.starts_with("NOLTMSG AdvertManager Init config by") &&
            !line.text.starts_with("NOLTMSG AdvertManager initVendor source TopOn")) {
            EXPECT_THAT(line.text, Not(HasSubstr("topon-secret-key")));
        }
    }
}

// The status line arrives through a later frame and not during the opening call, so the test looks
// twice: right after opening it must be missing, and after a second of running the loop it must be
// there.
TEST_F(AdvertManagerTest, AdMobTellsItsInitialisationStatusInALaterFrame) {
    Ship(kConfigA);
    Open();
    EXPECT_THAT(ManagerLines(), Not(Contains(Info("initVendor init admob status Ready"))));

    RunSeconds(1.0);

    EXPECT_TRUE(networks->AdMob().IsInitialized());
    EXPECT_THAT(ManagerLines(), Contains(Info("initVendor init admob status Ready")));
}

TEST_F(AdvertManagerTest, AVendorWithoutASourceIsNotRegistered) {
    // Nothing is shipped or stored, so the vendor list starts out empty and the single entry
    // expected at the end can only come from the calls below.
    AdvertManager& manager = Open();
    test_.log.ClearRecent();

    // The last call shows that initVendor registers a vendor without starting it. The Unity call
    // is refused because its parameters have "gameid" but no "appid". The two "error source" texts
    // expected below differ just in a trailing space, so they must not be merged.
    manager.initVendorByAppID("", "x", false);
    manager.initVendor("", {});
    manager.initVendor("Unity", {{"Unity", {{"gameid", "g"}}}});
    manager.initVendor("TopOn", {{"TopOn", {{"appid", "t|k"}}}});

    EXPECT_THAT(manager.VendorList(), ElementsAre(Pair("TopOn", "t|k")));
    EXPECT_FALSE(networks->TopOn().IsInitialized());
    EXPECT_THAT(ManagerLines(),
                ElementsAre(Info("initVendor source  appId x notinit false"),
                            Error("initVendor error source"), Error("initVendor error source "),
                            Error("initVendor param error source Unity"),
                            Info("initVendor source TopOn appId t|k notinit true")));
}

// --- Placements -----------------------------------------------------------------------------

TEST_F(AdvertManagerTest, BuildsThePlacementsWithTheirTypesModelsAndControllers) {
    // Type and play model are matched by exact case. "rotate" in place "d" gives show type 0, not
    // the 1 that "Rotate" gives, and "rewardvideo" in place "e" is not recognised as a rewarded
    // type. Places "c" and "d" have no ad list and are still created, each with a log line.
    Ship(WithPlaces(R"([
        {"name": "a", "type": "Banner", "playModel": "Rotate", "launchTime": 4, "show": true,
         "adList": [{"source": "Admob", "adid": "b1", "loadSecond": 0, "showTimes": 0}]},
        {"name": "b", "type": "Interstitial", "playModel": "Random", "launchTime": 3,
         "show": false, "adList": []},
        {"name": "c", "type": "RewardVideo", "playModel": "Priority", "launchTime": 0,
         "show": true},
        {"name": "d", "type": "FullVideo", "playModel": "rotate", "launchTime": 5, "show": true},
        {"name": "e", "type": "rewardvideo", "launchTime": 6, "show": true,
         "adList": [{"source": "Admob", "adid": "s1", "loadSecond": 0, "showTimes": 0}]},
        {"name": "a", "type": "RewardVideo", "playModel": "Random", "launchTime": 0,
         "show": false,
         "adList": [{"source": "Admob", "adid": "b2", "loadSecond": 0, "showTimes": 0},
                    {"source": "Unity", "adid": "u", "loadSecond": 0, "showTimes": 0}]}
    ])"));

    AdvertManager& manager = Open();

    struct Expected {
        const char* name;
        int type, showType, launchTime;
        bool ifShow;
        std::vector<std::string> ads;
    };
    const Expected expected[] = {
        // A repeated name keeps the first object's settings and gets the ads of both; the
        // Unity ad is refused, Unity is not listed.
        {"a", 2, 1, 4, true, {"Admob b1", "Admob b2"}},
        {"b", 3, 2, 3, false, {}},
        {"c", 5, 0, 0, true, {}},
        {"d", 6, 0, 5, true, {}},
        // An unknown type is a splash, which takes no controllers.
        {"e", 1, 0, 6, true, {}},
    };
    // The size check stops the test if a placement is missing or extra. Six objects give five
    // placements, because the two named "a" are merged.
    ASSERT_EQ(manager.Placements().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const AdvertPlacement* placement = manager.getPlacement(e.name);
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(placement->Type(), e.type);
        EXPECT_EQ(placement->ShowType(), e.showType);
        EXPECT_EQ(placement->ValidLaunchTime(), e.launchTime);
        EXPECT_EQ(placement->IfShow(), e.ifShow);
        EXPECT_EQ(SourcesOf(*placement), e.ads);
    }
    // The minimum of 0 comes from place "c". The second object named "a" also says 0, but its
    // settings are ignored and "a" keeps its 4.
    EXPECT_EQ(manager.MinValidLaunchtime(), 0);
    const std::vector<std::string> texts = AllTexts();
    EXPECT_THAT(texts, Contains("NOLTMSG AdvertManager libInitByJConfig place c without adlist "));
    EXPECT_THAT(texts, Contains("NOLTMSG AdvertManager libInitByJConfig place d without adlist "));
    EXPECT_THAT(texts, Contains("NOLTMSG AdvertPlacement adver addAdvertController not init"));
}

// The fourth argument of createPlacement is the launch time. The minimum goes from -1 with no
// placements to 7, then to 2, and adding a 9 leaves it at 2.
TEST_F(AdvertManagerTest, MinValidLaunchtimeIsTheSmallestAndMinusOneWithoutPlacements) {
    AdvertManager& manager = Open();
    EXPECT_EQ(manager.MinValidLaunchtime(), -1);

    manager.createPlacement(3, "x", 0, 7, true);
    EXPECT_EQ(manager.MinValidLaunchtime(), 7);
    manager.createPlacement(3, "y", 0, 2, true);
    manager.createPlacement(3, "z", 0, 9, true);
    EXPECT_EQ(manager.MinValidLaunchtime(), 2);
}

TEST_F(AdvertManagerTest, AnEmptyPlacementNameIsRefusedWithTheSameLineForBothLookups) {
    AdvertManager& manager = Open();
    test_.log.ClearRecent();

    // The empty name is refused by both calls with one error line each. Looking up an unknown but
    // non-empty name returns null silently, so three calls yield two lines.
    EXPECT_EQ(manager.createPlacement(3, "", 0, 0, true), nullptr);
    EXPECT_EQ(manager.getPlacement(""), nullptr);
    EXPECT_EQ(manager.getPlacement("gethint_rv"), nullptr);

    EXPECT_THAT(ManagerLines(), ElementsAre(Error("createPlacement param error "),
                                            Error("createPlacement param error ")));
    AdvertPlacement* made = manager.createPlacement(5, "gethint_rv", 0, 0, true);
    // Creating a name that already exists returns the existing placement and ignores the new
    // settings: the type stays 5 although 3 is passed. Callers can therefore repeat the call, but
    // cannot use it to change a placement.
    EXPECT_EQ(manager.createPlacement(3, "gethint_rv", 1, 9, false), made);
    EXPECT_EQ(made->Type(), 5);
}

// --- Applying a configuration ---------------------------------------------------------------

TEST_F(AdvertManagerTest, AConfigurationWithoutItsListsOrOfTheWrongShapeIsRefused) {
    // One manager serves all the cases, which works because a refused configuration leaves both
    // the placements and the backup untouched.
    AdvertManager& manager = Open();
    struct Case {
        const char* name;
        nlohmann::ordered_json config;
        Log::Line line;
        bool vendorsStarted;
    };
    // The whole configuration is checked before a network is started: the case with the missing
    // "showTimes" lists a valid Unity vendor, yet Unity stays off. A missing place list is noticed
    // only after the vendors are set up. In the brace notation, the extra pair of braces after
    // "vendorList" makes a list holding one object.
    const Case cases[] = {
        {"not an object", nlohmann::ordered_json::array(), Error("libInitByJConfig param null"),
         false},
        {"no vendor list",
         {{"placeList", nlohmann::ordered_json::array()}},
         Error("libInitByJConfig vendorlist null"),
         false},
        {"an ad without showTimes",
         nlohmann::ordered_json::parse(WithPlaces(
             R"([{"name": "p", "type": "Interstitial", "launchTime": 0, "show": true,
                 "adList": [{"source": "Admob", "adid": "x", "loadSecond": 0}]}])",
             R"([{"name": "Unity", "appid": "unity-game"}])")),
         Error("libInitByJConfig config rejected: placeList[0].adList[0]: the field "
               "\"showTimes\" is missing"),
         false},
        {"a TopOn app id without its key",
         {{"vendorList", {{{"name", "TopOn"}, {"appid", "topon-app"}}}},
          {"placeList", nlohmann::ordered_json::array()}},
         Error("libInitByJConfig config rejected: vendorList[0].appid: is not id|key"),
         false},
        // Last: its vendors stay started.
        {"no place list",
         {{"vendorList", {{{"name", "Unity"}, {"appid", "unity-game"}}}}},
         Error("libInitByJConfig placelist null"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_.log.ClearRecent();

        EXPECT_FALSE(manager.libInitByJConfig(c.config));

        EXPECT_THAT(ManagerLines(), Contains(c.line));
        // Started networks carry over from one case to the next, since nothing is restarted in
        // this loop. A case added after the one that starts Unity would find it already running.
        EXPECT_EQ(networks->Unity().IsInitialized(), c.vendorsStarted);
        EXPECT_THAT(manager.Placements(), IsEmpty());
        EXPECT_FALSE(manager.BackupPlacements().has_value());
    }
}

TEST_F(AdvertManagerTest, TheCheckCapsSizeAndDepthAndWantsTheFormatsKinds) {
    // The common start of several expected reasons, for texts that fail at their very first
    // character.
    constexpr const char* PE1 =
        "parse error at line 1, column 1: syntax error while parsing value - ";
    const std::string nested15 = std::string(15, '[') + std::string(15, ']');
    const std::string nested16 = std::string(16, '[') + std::string(16, ']');
    std::string large = kConfigC;
    // Pads the text with spaces behind the opening brace to exactly the cap of 262144 bytes, which
    // leaves the JSON valid. The next case appends one space, giving 262145, and must be refused
    // for its length.
    large.insert(1, AdvertManager::MAX_CONFIG_BYTES - kConfigC.size(), ' ');
    struct Case {
        const char* name;
        std::string text;
        std::string whyNot;  // empty: accepted
    };
    // The outer object counts as the first level, so fifteen arrays inside it reach the limit of
    // sixteen and sixteen arrays exceed it. Where a reason has a path, it points to the offending
    // value. The accepted TopOn case has no place list, so this check does not demand one;
    // libInitByJConfig refuses that later. The launch time 4294967296 is two to the power of 32
    // and does not fit 32 bits.
    const Case cases[] = {
        {"at the size cap", large, ""},
        {"over the size cap", large + " ",
         "the text is 262145 bytes long, more than the 262144 allowed"},
        {"sixteen levels deep", WithPlaces("[]").insert(1, R"("x": )" + nested15 + ","), ""},
        {"seventeen levels deep", WithPlaces("[]").insert(1, R"("x": )" + nested16 + ","),
         "x[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested deeper than 16 levels"},
        {"empty", "",
         std::string(PE1) + "unexpected end of input; expected '[', '{', or a literal"},
        {"not JSON", "<html>busy</html>", std::string(PE1) + "invalid literal; last read: '<'"},
        {"a number", "42", "expected an object, found number"},
        {"invalid UTF-8", "{\"vendorList\": [{\"name\": \"\xff\", \"appid\": \"a\"}]}",
         "vendorList[0].name: parse error at line 1, column 27: syntax error while parsing "
         "value - invalid string: ill-formed UTF-8 byte; last read: '\"\\xFF'"},
        {"a vendor list that is no list", R"({"vendorList": {}})",
         "vendorList: expected a list, found object"},
        {"a vendor that is no object", R"({"vendorList": ["Admob"]})",
         "vendorList[0]: expected an object, found string"},
        {"a vendor without app id", R"({"vendorList": [{"name": "Admob"}]})",
         "vendorList[0]: the field \"appid\" is missing"},
        {"notinit as text", R"({"vendorList": [{"name": "Unity", "appid": "u", "notinit": "no"}]})",
         "vendorList[0].notinit: expected true or false, found string"},
        {"a not-started TopOn needs no key",
         R"({"vendorList": [{"name": "TopOn", "appid": "t", "notinit": true}]})", ""},
        {"a place without show", WithPlaces(R"([{"name": "p", "launchTime": 0}])"),
         "placeList[0]: the field \"show\" is missing"},
        {"a launch time with a fraction",
         WithPlaces(R"([{"name": "p", "launchTime": 1.5, "show": true}])"),
         "placeList[0].launchTime: expected a whole number, found 1.5"},
        {"a launch time beyond an int",
         WithPlaces(R"([{"name": "p", "launchTime": 4294967296, "show": true}])"),
         "placeList[0].launchTime: 4294967296 does not fit 32 bits"},
        {"a type that is a number",
         WithPlaces(R"([{"name": "p", "type": 5, "launchTime": 0, "show": true}])"),
         "placeList[0].type: expected a text, found 5"},
        {"an ad without source", WithPlaces(R"([{"name": "p", "launchTime": 0, "show": true,
                        "adList": [{"adid": "x", "loadSecond": 0, "showTimes": 0}]}])"),
         "placeList[0].adList[0]: the field \"source\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = AdvertManager::readConfigText(c.text);
        // A value and a reason exclude each other: an accepted text must have an empty error, and
        // a refused one must have no value.
        EXPECT_EQ(config.value.has_value(), c.whyNot.empty());
        EXPECT_EQ(config.error, c.whyNot);
    }
}

// A run can replace its placements once. The first new configuration moves the current set into
// the backup; with both sets present, the next one is refused.
TEST_F(AdvertManagerTest, OnlyTheFirstReconfigurationOfARunReplacesThePlacements) {
    Ship(kConfigA);
    AdvertManager& manager = Open();
    AdvertPlacement* original = manager.getPlacement("gethint_rv");

    ASSERT_TRUE(manager.libInitByJConfig(nlohmann::ordered_json::parse(kConfigB)));

    EXPECT_THAT(NamesOf(manager.Placements()), ElementsAre("levelend_it"));
    EXPECT_EQ(manager.getPlacement("gethint_rv"), nullptr);
    ASSERT_TRUE(manager.BackupPlacements().has_value());
    // The backup holds the very same object, not a copy, so a pointer taken before the change
    // still refers to a living placement.
    EXPECT_EQ(manager.BackupPlacements()->at("gethint_rv").get(), original);
    EXPECT_THAT(SourcesOf(*manager.getPlacement("levelend_it")), ElementsAre("Unity video"));

    test_.log.ClearRecent();
    // The refusal comes after the vendors have been set up, so a false result does not mean that
    // nothing happened. Here the placements stay as they were, while AdMob has been handled as a
    // vendor.
    EXPECT_FALSE(manager.libInitByJConfig(nlohmann::ordered_json::parse(kConfigC)));

    EXPECT_THAT(ManagerLines(),
                Contains(Error("libInitByJConfig placelist and bk placelist all not null")));
    EXPECT_THAT(NamesOf(manager.Placements()), ElementsAre("levelend_it"));
    // Its vendors were set up all the same.
    EXPECT_THAT(ManagerLines(), Contains(Info("initVendor source Admob appId admob-app notinit "
                                              "false")));
}

// --- Start-up ads and permissions -------------------------------------------------------------

TEST_F(AdvertManagerTest, StartUpTasksRefuseWithoutTheirPlacements) {
    AdvertManager& manager = Open();
    engine::TaskGroup tasks(loop.Tasks());
    test_.log.ClearRecent();

    // The three load calls return tasks, so they have to be started and given frames before their
    // error lines appear. The two close calls answer at once. CloseSetupBanner logs the same
    // "LoadBanner" text as the loading call, which is why that line is expected twice.
    tasks.Start(manager.LoadAndShowSplash(nullptr, nullptr));
    tasks.Start(manager.LoadSetupBanner(nullptr, nullptr));
    tasks.Start(manager.LoadSetupInterstitial(nullptr, nullptr));
    Frames(2);
    EXPECT_FALSE(manager.closeSplash());
    EXPECT_FALSE(manager.CloseSetupBanner());

    EXPECT_THAT(ManagerLines(), ElementsAre(Error("LoadAndShowSplash can not find placement"),
                                            Error("LoadBanner can not find placement"),
                                            Error("LoadSetupInterstitial can not find placement"),
                                            Error("closesplash can not find placement"),
                                            Error("LoadBanner can not find placement")));
}

// Turns each callback into "event placement" text, so a test can compare the whole sequence at
// once. The integer and the error message are dropped and cannot be checked through this listener.
class RecordingListener : public AdvertListener {
public:
    void onAdLoaded(int, const std::string& p) override { events.push_back("loaded " + p); }
    void onAdShowed(int, const std::string& p) override { events.push_back("showed " + p); }
    void onAdClicked(int, const std::string& p) override { events.push_back("clicked " + p); }
    void onAdRewarded(int, const std::string& p) override { events.push_back("rewarded " + p); }
    void onAdError(int, const std::string& p, const std::string&) override {
        events.push_back("error " + p);
    }
    void onAdFinished(int, const std::string& p) override { events.push_back("finished " + p); }
    std::vector<std::string> events;
};

TEST_F(AdvertManagerTest, TheSetUpInterstitialLoadsAndShowsItselfAndClosesWithTheSplash) {
    // LoadSetupInterstitial finds its placement by this fixed name, so a configuration has to use
    // exactly this spelling for the start-up interstitial to run.
    Ship(WithPlaces(R"([{"name": "setupinterstitial_position", "type": "Interstitial",
        "launchTime": 0, "show": true,
        "adList": [{"source": "Admob", "adid": "setup-it", "loadSecond": 0, "showTimes": 0}]}])",
                    R"([{"name": "Admob", "appid": "admob-app"}])"));
    AdvertManager& manager = Open();
    RecordingListener listener;
    // Declared after the listener, so the task group is destroyed first and its tasks cannot
    // outlive the listener they report to.
    engine::TaskGroup tasks(loop.Tasks());
    NOLTUtil::setAppRunCount(1);

    tasks.Start(manager.LoadSetupInterstitial(nullptr, &listener));
    // Nothing else is called after the start: loading, showing and finishing must all happen
    // within this time, in that order and once each.
    RunSeconds(15.0);

    EXPECT_THAT(listener.events, ElementsAre("loaded setupinterstitial_position",
                                             "showed setupinterstitial_position",
                                             "finished setupinterstitial_position"));
}

TEST_F(AdvertManagerTest, PermissionsAreAddedOnceForTheNetworksThatNeedThem) {
    AdvertManager& manager = Open();
    // The smallest launch time over all placements is the threshold. With this one placement it is
    // 3, so at run count 2 the request is turned away with a log line, and at run count 3 it goes
    // through.
    manager.createPlacement(3, "late", 0, 3, true);
    std::vector<std::string> permissions = {"android.permission.INTERNET"};

    NOLTUtil::setAppRunCount(2);
    test_.log.ClearRecent();
    manager.getNeededPermissionByAdSource("vivo", permissions);
    EXPECT_THAT(permissions, ElementsAre("android.permission.INTERNET"));
    EXPECT_THAT(ManagerLines(), ElementsAre(Info("getNeededPermissionByAdSource launchtime lower "
                                                 "then min valid launch time")));

    NOLTUtil::setAppRunCount(3);
    // The three calls together add two permissions. The list is passed by reference and extended
    // in place, and what was in it before stays at the front without repeats.
    manager.getNeededPermissionByAdSource("Admob", permissions);
    manager.getNeededPermissionByAdSource("GDT", permissions);
    manager.getNeededPermissionByAdSource("TT", permissions);
    EXPECT_THAT(permissions,
                ElementsAre("android.permission.INTERNET", "android.permission.READ_PHONE_STATE",
                            "android.permission.WRITE_EXTERNAL_STORAGE"));
}

TEST_F(AdvertManagerTest, TheShippedFileServesBothGamePlacementsOnAllThreeNetworks) {
    // Reads the real shipped file and not a test text, so editing that file can make this test
    // fail.
    std::ifstream in(std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "adcfg.json");
    // The extra parentheses keep this from being parsed as a function declaration. If the file
    // cannot be opened the text is simply empty, and the check below then stops the test with the
    // reason.
    const std::string shipped((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    const auto config = AdvertManager::readConfigText(shipped);
    ASSERT_TRUE(config) << config.error;
    Ship(shipped);
    NOLTUtil::setAppRunCount(2);

    AdvertManager& manager = Open();

    for (const char* name : {"gethint_rv", "levelend_it"}) {
        SCOPED_TRACE(name);
        const AdvertPlacement* placement = manager.getPlacement(name);
        ASSERT_NE(placement, nullptr);
        std::vector<std::string> sources;
        for (const auto& controller : placement->Controllers()) {
            sources.push_back(controller->Source());
        }
        // Compared without regard to order, so the shipped file may rank the networks differently
        // for each placement as long as all three are present.
        EXPECT_THAT(sources, UnorderedElementsAre("Admob", "TopOn", "Unity"));
    }
    EXPECT_EQ(manager.getPlacement("gethint_rv")->Type(), AdvertManager::ADTYPE_REWARDVIDEO);
    EXPECT_EQ(manager.getPlacement("levelend_it")->Type(), AdvertManager::ADTYPE_INTERSTITIAL);

    // On networks that always fill, the rewarded video is ready soon after start.
    RecordingListener listener;
    AdvertPlacement* rewarded = manager.getPlacement("gethint_rv");
    // Loading only begins here. The placement reports itself as loaded after the loop has run for
    // a while, so the result is looked at after three seconds and not straight away.
    ASSERT_TRUE(rewarded->load(nullptr, &listener));
    RunSeconds(3.0);
    EXPECT_TRUE(rewarded->isLoaded());
}

// --- Remote refresh -------------------------------------------------------------------------

// A configuration server on loopback that answers what the test sets and remembers the forms
// it was sent.
class AdvertManagerRemoteTest : public AdvertManagerTest {
protected:
    void SetUp() override {
        // The route is registered before the server starts, so no request can arrive without a
        // handler. Requests are handled on the server's own threads, which is why the handler
        // takes the lock before touching the members it shares with the test.
        server_.Routes().Post(std::string(Nolt::ServerSettings::ADCONFIG_PATH),
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  std::lock_guard lock(mutex_);
                                  std::map<std::string, std::string> form;
                                  for (const auto& [name, value] : request.params) {
                                      // Repeated fields would collapse into one entry here, so the
                                      // comparison of forms cannot notice a field that was sent
                                      // twice.
                                      form[name] = value;
                                  }
                                  forms_.push_back(form);
                                  response.status = status_;
                                  response.set_content(body_, "application/json");
                              });
        ASSERT_TRUE(server_.Start());
        // The loop and the test context are given the same client.
        loop.SetWebClient(&web_);
        test_.context.web = &web_;
        test_.context.servers.configServer = server_.Origin();
    }

    // Status and body change together under the lock, so a request sees either the old answer or
    // the new one and no mixture of the two.
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::size_t Requests() {
        std::lock_guard lock(mutex_);
        return forms_.size();
    }

    // Runs the refresh as the facade does, frame by frame, until it ends.
    void Refresh(AdvertManager& manager) {
        // Each pass runs one frame and then sleeps for a millisecond, which gives the server
        // threads real time to answer. The limit of ten seconds is measured on the steady clock,
        // so a refresh that hangs fails the test and does not block it.
        engine::TaskGroup tasks(loop.Tasks());
        engine::TaskHandle task = tasks.Start(manager.updateRemoteConfig(kChannel));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (task.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed assertion returns from this helper only; the calling test goes on, so later
        // checks may fail as a consequence.
        ASSERT_FALSE(task.IsRunning()) << "the refresh never ended";
    }

    LoopbackServer server_;
    engine::WebClient web_;
    // Guards the answer and the recorded forms below, which are used by both the test and the
    // server threads.
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::vector<std::map<std::string, std::string>> forms_;
};

TEST_F(AdvertManagerRemoteTest, ANewConfigurationIsAppliedAtOnceStoredAndWinsAtTheNextStart) {
    // The shipped configuration has placements that the server's answer lacks, so a successful
    // change is visible in the names alone.
    Ship(kConfigA);
    AdvertManager& manager = Open();
    Answer(200, kConfigB);
    test_.log.ClearRecent();

    Refresh(manager);

    const std::string url = server_.Url(Nolt::ServerSettings::ADCONFIG_PATH);
    EXPECT_THAT(ManagerLines(), IsSupersetOf({Info("updateRemoteConfig " + url),
                                              Info("get remote config " + kConfigB)}));
    EXPECT_THAT(AllTexts(),
                Contains("NOLTMSG NOLTUtil getWebRequestParam did " + NOLTUtil::DeviceID() +
                         " package_name " + test_.context.applicationId + " channel kt_desktop"));
    {
        std::lock_guard lock(mutex_);
        ASSERT_EQ(forms_.size(), 1u);
        // The whole form is compared, so an additional field fails the test just like a missing
        // one. The expected "os" value ties this test to Linux.
        EXPECT_EQ(forms_[0],
                  (std::map<std::string, std::string>{{"did", NOLTUtil::DeviceID()},
                                                      {"package_name", test_.context.applicationId},
                                                      {"channel", kChannel},
                                                      {"os", "Linux"}}));
    }
    // The stored copy is the text exactly as the server sent it, not a version written out again
    // from the parsed form.
    EXPECT_EQ(Stored(), kConfigB);
    EXPECT_THAT(NamesOf(manager.Placements()), ElementsAre("levelend_it"));
    EXPECT_TRUE(manager.BackupPlacements().has_value());

    // The game was updated with another shipped file; the server's copy still wins.
    Ship(kConfigC);
    Restart();
    AdvertManager& next = Open();
    EXPECT_THAT(NamesOf(next.Placements()), ElementsAre("levelend_it"));
    EXPECT_THAT(SourcesOf(*next.getPlacement("levelend_it")), ElementsAre("Unity video"));
    // The backup belongs to the run and not to the store: after a restart the stored configuration
    // is the first one applied, so there is no earlier set to keep.
    EXPECT_FALSE(next.BackupPlacements().has_value());
}

TEST_F(AdvertManagerRemoteTest, AnAnswerThatIsNotANewConfigurationChangesNothing) {
    std::string overCap = kConfigB;
    // Adds as many spaces as the whole cap allows on top of the existing text, so the body is over
    // the limit although it is valid JSON with a usable configuration.
    overCap.insert(1, AdvertManager::MAX_CONFIG_BYTES, ' ');
    struct Case {
        const char* name;
        int status;
        std::string body;
        Log::Line line;
    };
    // The answer with status 500 carries a configuration that would otherwise be accepted, so the
    // status alone has to stop it. The first case is not an error: text equal to the stored copy
    // ends the refresh with an information line.
    const Case cases[] = {
        {"the stored text again", 200, kConfigA, Info("get remote config same with local")},
        {"an empty body", 200, "", Error("get remote config error")},
        {"garbage", 200, "<html>maintenance</html>", Error("get remote config error")},
        {"JSON of another shape", 200, R"({"vendorList": [{"name": 7}], "placeList": []})",
         Error("get remote config error")},
        {"a body over the cap", 200, overCap, Error("get remote config error")},
        {"an error status", 500, kConfigB, Error("get remote config netRequest error HTTP 500")},
    };
    Store(kConfigA);
    AdvertManager& manager = Open();
    const AdvertPlacement* before = manager.getPlacement("gethint_rv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.body);
        test_.log.ClearRecent();

        Refresh(manager);

        const std::vector<Log::Line> lines = ManagerLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
        EXPECT_THAT(lines, Not(Contains(Info("get remote config " + c.body))));
        EXPECT_EQ(Stored(), kConfigA);
        // The same pointer as before the loop shows that the placements were not even rebuilt with
        // equal contents.
        EXPECT_EQ(manager.getPlacement("gethint_rv"), before);
        EXPECT_FALSE(manager.BackupPlacements().has_value());
    }
    // One request for each case: an unusable answer or an error status does not lead to a second
    // try within the refresh.
    EXPECT_EQ(Requests(), std::size(cases));
}

TEST_F(AdvertManagerRemoteTest, ASecondNewConfigurationInOneRunIsRefusedAndNotStored) {
    Ship(kConfigA);
    AdvertManager& manager = Open();
    Answer(200, kConfigB);
    // The first refresh uses up the one replacement a run allows, by moving the shipped placements
    // into the backup.
    Refresh(manager);
    ASSERT_EQ(Stored(), kConfigB);

    Answer(200, kConfigC);
    test_.log.ClearRecent();
    Refresh(manager);

    EXPECT_THAT(ManagerLines(),
                IsSupersetOf({Info("get remote config " + kConfigC),
                              Error("libInitByJConfig placelist and bk placelist all not null")}));
    // A configuration that passes the check but cannot be applied is not stored either, so the
    // store still matches the placements in use. The next start reads the earlier answer and not
    // the refused one.
    EXPECT_EQ(Stored(), kConfigB);
    EXPECT_THAT(NamesOf(manager.Placements()), ElementsAre("levelend_it"));
}

TEST_F(AdvertManagerRemoteTest, WithoutAConfigurationServerNothingIsAsked) {
    // SetUp has filled in the server's address, so it must be cleared here. The server itself
    // keeps running, which makes the count of zero requests below meaningful.
    test_.context.servers.configServer.clear();
    Store(kConfigA);
    AdvertManager& manager = Open();
    test_.log.ClearRecent();

    Refresh(manager);

    EXPECT_EQ(Requests(), 0u);
    EXPECT_THAT(ManagerLines(), ElementsAre(Info("updateRemoteConfig no config server set")));
    EXPECT_EQ(Stored(), kConfigA);
}

TEST_F(AdvertManagerRemoteTest, TheRefreshHandsTheChannelItIsGivenToTopOn) {
    Ship(kConfigA);
    // Opened directly and not through the helper, because the helper would pass the same channel
    // that the refresh hands over later and the change could not be seen.
    AdvertManager& manager = *AdvertManager::getInstance("Kitchen Tower", "desc", false, "old");
    EXPECT_EQ(networks->TopOn().Channel(), "old");
    // The answer also brings a new app id, so the checks below show that a TopOn network already
    // started takes over both the id in front of the bar and the new channel.
    Answer(200, R"({"vendorList": [{"name": "TopOn", "appid": "t2|k2"}], "placeList": []})");

    Refresh(manager);

    EXPECT_EQ(networks->TopOn().Channel(), kChannel);
    EXPECT_EQ(networks->TopOn().AppId(), "t2");
    EXPECT_EQ(manager.Channel(), kChannel);
}

}  // namespace

/*
 * Drives the static facade NOLTManager through whole runs of the game: configuration at start-up,
 * the refresh from a server, ads by name or at level ends, and calls out to the host. A test ships
 * or stores a configuration text, calls init, lets game time pass, and judges the outcome by
 * return values, log texts, stored preferences and recorded host calls. NOLTManager keeps its
 * state between calls, so Restart has to come before init whenever a test wants a new run. The
 * remote tests add a loopback server whose handlers share counters and replies with the test body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "LoopbackServer.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/NOLTManager.h"
#include "engine/Log.h"
#include "engine/TaskGroup.h"
#include "engine/WebClient.h"
#include "services/HostBridge.h"
#include "services/NOLTUtil.h"
#include "services/ServerSettings.h"

namespace {

using engine::Log;
using Level = Log::Level;
using facade_test::GbConfig;
using Nolt::HostArgument;
using Nolt::NOLTManager;
using Nolt::NOLTUtil;
using Nolt::ServerSettings;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

class NOLTManagerTest : public facade_test::FacadeFixture {};

// --- Start-up -----------------------------------------------------------------------------

TEST_F(NOLTManagerTest, CountsEachRunOnceAndStartsOnlyOncePerRun) {
    Ship(GbConfig("a"));
    EXPECT_TRUE(NOLTManager::init());
    EXPECT_NE(NOLTManager::AdManager(), nullptr);
    test_.log.ClearRecent();

    // A second init in the same run returns false and leaves the count at 1. As the log was just
    // emptied, the list below also shows that it writes its one line and reads no configuration
    // again.
    EXPECT_FALSE(NOLTManager::init());
    EXPECT_EQ(NOLTUtil::AppRunCount(), 1);
    EXPECT_THAT(ManagerTexts(), ElementsAre("NOLTManager init"));

    Restart();
    EXPECT_TRUE(NOLTManager::init());
    EXPECT_EQ(NOLTUtil::AppRunCount(), 2);
    EXPECT_EQ(NOLTUtil::getPreferenceInt(NOLTUtil::PREFERENCE_TAG_APPRUNCOUNT), 2);
}

// A counter at its top stays there: wrapping to a negative count (which reads as 0) would
// put a long-time player back behind the launch-count gates of a first run.
TEST_F(NOLTManagerTest, RunCountStopsAtItsTopValue) {
    Ship(GbConfig("a"));
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // top - 1 takes the last possible step up to 2147483647 and top has no room left, so both must
    // end at the same number. The Restart at the end of each pass lets the next init count again.
    for (const int32_t stored : {top - 1, top}) {
        ASSERT_TRUE(NOLTUtil::setAppRunCount(stored));
        EXPECT_TRUE(NOLTManager::init());
        EXPECT_EQ(NOLTUtil::AppRunCount(), top) << "stored " << stored;
        Restart();
    }
}

// The stored copy wins when both texts are usable and name the same channel, a shipped file with
// another channel wins over it, and an unusable text counts as absent. Stored a with shipped b
// therefore ends on b. The two texts for channel a differ in appname, so appname tells which one
// was taken.
TEST_F(NOLTManagerTest, ChoosesTheStoredCopyUnlessTheShippedFileNamesAnotherChannel) {
    const std::string storedA = GbConfig("a", R"("appname": "stored")");
    const std::string shippedA = GbConfig("a", R"("appname": "shipped")");
    const std::string shippedB = GbConfig("b");
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> shipped;
        std::string channel;
        std::string appname;
        std::vector<std::string> lines;
        std::optional<std::string> error = std::nullopt;
    };
    // The lines are compared whole and in order. In the row with broken JSON the stored text is 12
    // characters long with its trailing space, so the parser meets the end of input at column 13.
    const std::vector<Case> cases = {
        {"fresh install",
         std::nullopt,
         shippedA,
         "a",
         "shipped",
         {"NOLTManager init", "NOLTManager read localCFG ",
          "NOLTManager read localCFG null use assets " + shippedA, "read gbcfg " + shippedA}},
        {"same channel: the stored copy",
         storedA,
         shippedA,
         "a",
         "stored",
         {"NOLTManager init", "NOLTManager read localCFG " + storedA,
          "NOLTManager read assetsCFG " + shippedA,
          "NOLTManager read localChannel a assetsChannel a", "read gbcfg " + storedA}},
        {"another channel: the shipped file",
         storedA,
         shippedB,
         "b",
         "Kitchen Tower",
         {"NOLTManager init", "NOLTManager read localCFG " + storedA,
          "NOLTManager read assetsCFG " + shippedB,
          "NOLTManager read localChannel a assetsChannel b",
          "Init with diff channel local a assets b", "read gbcfg " + shippedB}},
        {"no shipped file: the stored copy",
         storedA,
         std::nullopt,
         "a",
         "stored",
         {"NOLTManager init", "NOLTManager read localCFG " + storedA, "NOLTManager read assetsCFG ",
          "read gbcfg " + storedA}},
        {"stored copy not JSON",
         "{\"channel\": ",
         shippedB,
         "b",
         "Kitchen Tower",
         {"NOLTManager init", "NOLTManager read localCFG {\"channel\": ",
          "NOLTManager ignores the stored gbconfig: channel: parse error at line 1, column 13: "
          "syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
          "literal",
          "NOLTManager read localCFG null use assets " + shippedB, "read gbcfg " + shippedB}},
        {"shipped file of the wrong shape",
         storedA,
         R"({"channel": 7})",
         "a",
         "stored",
         {"NOLTManager init", "NOLTManager read localCFG " + storedA,
          "NOLTManager ignores gbcfg.json: channel: expected a text, found 7",
          "NOLTManager read assetsCFG ", "read gbcfg " + storedA}},
        {"nothing anywhere",
         std::nullopt,
         "[]",
         "",
         "",
         {"NOLTManager init", "NOLTManager read localCFG ",
          "NOLTManager ignores gbcfg.json: expected an object, found array",
          "NOLTManager read localCFG null use assets ", "Can not find gbcfg.json"},
         "Can not find gbcfg.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one preference store and one folder, so each pass puts both sources into
        // the state its row asks for. A copy or file left from the row before could change which
        // one wins.
        if (c.stored) {
            Store(*c.stored);
        } else {
            NOLTUtil::delPreference(NOLTUtil::PREFERENCE_TAG_GBCONFIG);
        }
        std::filesystem::remove(test_.Folder() / "content" / "gbcfg.json");
        if (c.shipped) {
            Ship(*c.shipped);
        }
        // Restart comes after both sources are in place, since init reads them once per run. The
        // log is emptied last because the row lists every manager line this init writes.
        Restart();
        test_.log.ClearRecent();

        // True even for the row with nothing usable: the missing configuration is logged as an
        // error and start-up still goes through.
        EXPECT_TRUE(NOLTManager::init());

        EXPECT_EQ(NOLTManager::channel(), c.channel);
        EXPECT_EQ(NOLTManager::appname(), c.appname);
        EXPECT_EQ(ManagerTexts(), c.lines);
        // The ad manager is there whatever the configuration.
        EXPECT_NE(NOLTManager::AdManager(), nullptr);
        if (c.error) {
            EXPECT_TRUE(Logged(Level::Error, *c.error));
        }
    }
}

TEST_F(NOLTManagerTest, FlagsChangeOnlyWhenTheConfigurationNamesThem) {
    Ship(GbConfig("a", R"("debug": true, "uselocal": true)"));
    NOLTManager::init();
    ASSERT_TRUE(NOLTManager::ifDebug());
    ASSERT_TRUE(NOLTManager::ifLocal());

    // The new text names uselocal and not debug, so uselocal turns false while debug keeps the
    // true it got at start-up.
    EXPECT_TRUE(NOLTManager::readGbConfig(GbConfig("b", R"("uselocal": false)")));
    EXPECT_TRUE(NOLTManager::ifDebug());
    EXPECT_FALSE(NOLTManager::ifLocal());
    EXPECT_EQ(NOLTManager::channel(), "b");

    // Texts that are not a configuration change nothing.
    const std::string deep =
        R"({"channel": "c", "x": )" + std::string(9, '[') + std::string(9, ']') + "}";
    // Balanced and within the size cap, but deep enough to overflow a recursive walk.
    const std::string abyss = std::string(32768, '[') + std::string(32768, ']');
    // The filler alone is as long as MAX_CONFIG_BYTES, so the text around it pushes the whole over
    // the cap.
    const std::string huge =
        R"({"channel": "c", "x": ")" + std::string(NOLTManager::MAX_CONFIG_BYTES, 'x') + "\"}";
    // deep and huge are valid JSON naming channel c, yet the channel stays b: when a text is
    // refused, none of its values is applied. Other rows are refused for a text where a flag
    // belongs and for a fraction where a whole level number belongs.
    for (const std::string& text :
         {std::string(""), std::string("{"), std::string(R"({"uselocal": "yes"})"),
          std::string(R"({"advertparam_x_lowerlevel": 1.5})"), deep, abyss, huge}) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(NOLTManager::readGbConfig(text));
        EXPECT_EQ(NOLTManager::channel(), "b");
        EXPECT_FALSE(NOLTManager::ifLocal());
    }
}

// --- Server refresh ---------------------------------------------------------------------------

class NOLTManagerRemoteTest : public NOLTManagerTest {
protected:
    // The routes are set before Start and the origin is read after it. Server address and web
    // client then go into the test context, and the shipped file puts the remote tests on channel
    // a.
    NOLTManagerRemoteTest() {
        loop.SetWebClient(&web_);
        server_.Routes().Post(std::string(ServerSettings::GBCONFIG_PATH),
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  // httplib runs its handlers off the test thread, so the counters
                                  // and the stall flag are atomic. The plain members rely on order
                                  // instead: the test writes status_ and reply_ before the request
                                  // goes out, and reads channelSent_ after Refresh has seen the
                                  // later ad request.
                                  ++gbRequests_;
                                  channelSent_ = request.get_param_value("channel");
                                  if (stall_) {
                                      server_.Stall(std::chrono::milliseconds(10000));
                                  }
                                  response.status = status_;
                                  response.set_content(reply_, "application/json");
                              });
        server_.Routes().Post(std::string(ServerSettings::ADCONFIG_PATH),
                              [this](const httplib::Request&, httplib::Response& response) {
                                  ++adRequests_;
                                  response.status = 500;
                              });
        EXPECT_TRUE(server_.Start());
        test_.context.servers.configServer = server_.Origin();
        test_.context.web = &web_;
        Ship(GbConfig("a"));
    }

    ~NOLTManagerRemoteTest() override {
        // The tasks stop first, so no refresh is left waiting on a server that is going away. The
        // handlers capture this, so the server has to stop before the members they use are
        // destroyed.
        tasks_.StopAll();
        server_.Stop();
    }

    // Starts the refresh and runs frames until the ad refresh has been asked too.
    void Refresh() {
        // The ad request follows the configuration request, so its arrival tells that the
        // configuration answer is in. adRequests_ must be 0 at the call, or the wait would end at
        // once.
        tasks_.Start(NOLTManager::updateRemoteConfig());
        EXPECT_TRUE(FramesUntil([this] { return adRequests_ > 0; }));
        Frames(2);
    }

    std::atomic<int> gbRequests_{0};
    std::atomic<int> adRequests_{0};
    std::atomic<bool> stall_{false};
    std::string channelSent_;
    int status_ = 200;
    std::string reply_;
    LoopbackServer server_;
    engine::WebClient web_;
    engine::TaskGroup tasks_{loop.Tasks()};
};

// Checks that the text is already stored when the host hears of it.
class StoreCheckingHost : public Nolt::HostBridge {
public:
    void CallStatic(std::string_view, std::string_view method,
                    const std::vector<HostArgument>& arguments) override {
        // The preference is read during the call itself, so storedAtCall equals the new text only
        // if storing came first. A look after the refresh could not tell the two orders apart.
        if (method == "setGBConfig") {
            calls.push_back(arguments);
            storedAtCall = NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_GBCONFIG);
        }
    }
    std::vector<std::vector<HostArgument>> calls;
    std::optional<std::string> storedAtCall;
};

TEST_F(NOLTManagerRemoteTest, ANewConfigurationIsAppliedStoredAndThenHandedToTheHost) {
    StoreCheckingHost host;
    test_.context.host = &host;
    NOLTManager::init();
    reply_ = GbConfig("a", R"("appname": "from server")");

    Refresh();

    EXPECT_EQ(channelSent_, "a");
    EXPECT_EQ(NOLTManager::appname(), "from server");
    EXPECT_EQ(Stored(), reply_);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], (std::vector<HostArgument>{HostArgument::Null(), reply_}));
    EXPECT_EQ(host.storedAtCall, reply_);
    EXPECT_THAT(ManagerTexts(),
                IsSupersetOf({"updateRemoteConfig " + server_.Url(ServerSettings::GBCONFIG_PATH),
                              "get remote config " + reply_}));
    EXPECT_EQ(adRequests_, 1);
}

TEST_F(NOLTManagerRemoteTest, AnswersThatAreNotANewConfigurationChangeNothing) {
    const std::string stored = GbConfig("a", R"("appname": "kept")");
    struct Case {
        const char* name;
        int status;
        std::string reply;
        std::string line;
        Level level;
    };
    // The first row is a good answer that brings nothing new, hence the info level; the others are
    // failures. The 503 row carries a valid configuration with another appname, which proves that
    // the body of a failed request is not used.
    const std::vector<Case> cases = {
        {"same text", 200, stored, "get remote config same with local", Level::Info},
        {"empty body", 200, "", "get remote config error", Level::Error},
        {"garbage", 200, "<html>oops</html>", "get remote config error", Level::Error},
        {"not an object", 200, "[1, 2]", "get remote config error", Level::Error},
        {"wrong shape", 200, R"({"channel": ["a"]})", "get remote config error", Level::Error},
        {"error status", 503, GbConfig("a", R"("appname": "down")"),
         "get remote config netRequest error ", Level::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored text names the same channel as the shipped file, so init picks it and appname
        // is "kept" before the refresh begins.
        Store(stored);
        Restart();
        host_.Clear();
        NOLTManager::init();
        test_.log.ClearRecent();
        status_ = c.status;
        reply_ = c.reply;
        // Refresh waits for this count to rise above 0, and the check at the end expects exactly
        // one request for this row.
        adRequests_ = 0;

        Refresh();

        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(NOLTManager::appname(), "kept");
        EXPECT_TRUE(host_.CallsTo("setGBConfig").empty());
        // Level and text have to match on the same line, so the raw lines are searched with their
        // full prefix. Comparing just the start leaves room for detail after the expected text.
        bool found = false;
        for (const Log::Line& line : test_.Lines()) {
            found = found || (line.level == c.level &&
                              line.text.starts_with("NOLTMSG NOLTManager adver " + c.line));
        }
        EXPECT_TRUE(found) << c.line;
        // The ad configuration is refreshed in every case.
        EXPECT_EQ(adRequests_, 1);
    }
}

TEST_F(NOLTManagerRemoteTest, AStalledServerHoldsUpNoFrame) {
    NOLTManager::init();
    stall_ = true;
    tasks_.Start(NOLTManager::updateRemoteConfig());
    ASSERT_TRUE(FramesUntil([this] { return gbRequests_ > 0; }));

    // The handler is now holding its answer for 10 s. Forty frames in under 2 s of real time show
    // that the loop does not wait for it, and the ad count of 0 shows that the ad refresh waits
    // its turn.
    const auto before = std::chrono::steady_clock::now();
    const uint64_t frame = Frame();
    Frames(40);
    EXPECT_EQ(Frame(), frame + 40);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(adRequests_, 0);
    EXPECT_THAT(ManagerTexts(), Not(Contains(testing::StartsWith("get remote config"))));
}

// --- Ads by name ------------------------------------------------------------------------------

TEST_F(NOLTManagerTest, ShowsWhatIsLoadedAndLoadsWhatIsNotReportingWhichItDid) {
    Ship(GbConfig("a"));
    NOLTManager::init();
    Seconds(3);
    test_.log.ClearRecent();

    // An unknown name returns false and logs the same text twice for the one call.
    EXPECT_FALSE(NOLTManager::showOrLoadAdvertment("nosuch"));
    EXPECT_THAT(ManagerTexts(), ElementsAre("can not find placement name nosuch",
                                            "can not find placement name nosuch"));
    EXPECT_FALSE(NOLTManager::loadAdvertmentIfNot("nosuch"));

    // Not loaded yet: the call starts a load.
    EXPECT_TRUE(NOLTManager::showOrLoadAdvertment("gethint_rv"));
    Seconds(3);
    EXPECT_TRUE(NOLTManager::loadAdvertmentIfNot("gethint_rv"));
    EXPECT_THAT(ManagerTexts(), Contains("isLoadAdvertment placement gethint_rv return True"));
    bool showStarted = false;
    // The return value is true for a started load as well as for a show, so showStarted is what
    // tells the two apart.
    EXPECT_TRUE(NOLTManager::showOrLoadAdvertment("gethint_rv", nullptr, &showStarted));
    EXPECT_TRUE(showStarted);

    std::vector<std::string> shows = Events();
    // Each showOrLoadAdvertment call reports one such event, ending in load or show by the path it
    // took, even for the unknown name. loadAdvertmentIfNot adds none, so three calls give three
    // entries.
    std::erase_if(shows, [](const std::string& name) { return !name.starts_with("ADSHOW_"); });
    EXPECT_THAT(shows, ElementsAre("ADSHOW_nosuch_load", "ADSHOW_gethint_rv_load",
                                   "ADSHOW_gethint_rv_show"));
}

// --- Level-gated ads --------------------------------------------------------------------------

class NOLTManagerLevelTest : public NOLTManagerTest {
protected:
    // Level ends 1..last, one every `gap` seconds; the levels whose end showed the ad.
    std::vector<int> LevelEnds(int first, int last, double gap) {
        // The gap passes between the start and the end of a level, so successive ends lie gap
        // seconds apart. host_ is cleared right before levelSuccess, so an iner_trigger event
        // found afterwards belongs to this level end.
        std::vector<int> shown;
        for (int level = first; level <= last; ++level) {
            NOLTManager::levelStart(nullptr, std::to_string(level), level, "1");
            Seconds(gap);
            host_.Clear();
            NOLTManager::levelSuccess(nullptr, std::to_string(level), level, "1000", "1", true);
            const std::vector<std::string> events = Events();
            if (std::find(events.begin(), events.end(), "iner_trigger") != events.end()) {
                shown.push_back(level);
            }
        }
        return shown;
    }
    static int Countdown() {
        // The preference has the same name as the configuration key but holds the running count,
        // not the configured interval.
        return NOLTUtil::getPreferenceInt("advertparam_levelend_it_levelinterval");
    }
};

TEST_F(NOLTManagerLevelTest, ShowsFromTheLowestLevelThenEveryIntervalLevelEnds) {
    Ship(GbConfig("a", R"("advertparam_levelend_it_lowerlevel": 5,
                          "advertparam_levelend_it_levelinterval": "3")"));
    NOLTManager::init();
    Seconds(3);

    EXPECT_TRUE(LevelEnds(1, 4, 15).empty());
    EXPECT_EQ(Countdown(), -1);
    // Level 5 meets the lower bound and shows, which sets the count to the interval of 3. Three
    // ends later comes level 8 and three after that level 11, so 6, 7, 9 and 10 pass without an
    // ad.
    EXPECT_EQ(LevelEnds(5, 5, 15), std::vector<int>{5});
    EXPECT_EQ(Countdown(), 3);
    EXPECT_EQ(LevelEnds(6, 11, 15), (std::vector<int>{8, 11}));
    EXPECT_THAT(ManagerTexts(),
                Contains("showOrLoadAdvertmentByParam advert param lowerlevel 5 levelinterval 3 "
                         "level 11 placement levelend_it"));
}

TEST_F(NOLTManagerLevelTest, ALevelEndInTheCoolingTimeOrWithoutAnAdRetriesAtTheNext) {
    // Level 2 shows the ad at some moment t. Level 3 ends at t + 30, inside the 60 s, and level 4
    // at t + 61, just past them. The stored counts of -2, 0 and 1 follow a missing ad, a show and
    // a refusal for cooling.
    Ship(GbConfig("a", R"("advertparam_levelend_it_levelcoolingtime": 60)"));
    NOLTManager::init();

    // No ad loaded yet: a load starts and the next level end tries again.
    EXPECT_TRUE(LevelEnds(1, 1, 0).empty());
    EXPECT_EQ(Countdown(), -2);
    Seconds(3);
    EXPECT_EQ(LevelEnds(2, 2, 0), std::vector<int>{2});
    EXPECT_EQ(Countdown(), 0);
    // 30 s after the show: still cooling.
    EXPECT_TRUE(LevelEnds(3, 3, 30).empty());
    EXPECT_EQ(Countdown(), 1);
    EXPECT_THAT(ManagerTexts(), Contains("ifAdvertShowCooled elapse 30 seconds coolingtime 60"));
    EXPECT_EQ(LevelEnds(4, 4, 31), std::vector<int>{4});
}

TEST_F(NOLTManagerLevelTest, LevelEndsReportTheirLevelAndDuration) {
    Ship(GbConfig("a"));
    NOLTManager::init();
    EXPECT_EQ(NOLTManager::getLevelDuration("9"), "0");

    NOLTManager::levelStart(nullptr, "7", 7, "u3");
    // The clock is moved by hand, so the duration is exactly 2500 ms. Clearing host_ then drops
    // what levelStart reported and leaves the events of the failure.
    clock_.Advance(std::chrono::milliseconds(2500));
    host_.Clear();
    // Neither a level name nor a duration is passed: the number 7 supplies the name in
    // level7_fail, and the time since levelStart becomes the duration.
    NOLTManager::levelFailure(nullptr, std::nullopt, 7, std::nullopt, "u3", false);

    EXPECT_THAT(ManagerTexts(), Contains("levelfailure level 7 duration 2500 ifShowAd False"));
    EXPECT_THAT(Events(), ElementsAre("um_plus_game_level", "level7_fail"));
    EXPECT_EQ(host_.CallsTo("reportEvent").at(0).arguments.at(3).Text(),
              "reporter,unity|game_level,7|game_status,-1|game_duration,2500|game_user_level,u3");
}

// --- Host services and parameters -------------------------------------------------------------

TEST_F(NOLTManagerTest, HostRequestsGoToTheHostClassInItsArgumentOrder) {
    NOLTManager::shareString("Kitchen Tower", "Play it");
    // The missing body reaches the host as an empty optional, not as an empty text, while the log
    // prints nothing for it. The address goes to the host but not into the log line.
    NOLTManager::mailString("me@example.com", "Hi", std::nullopt);
    NOLTManager::setAppRunCount(4);
    NOLTManager::CallQuit("AdsControl");

    using Call = Nolt::RecordingHost::Call;
    const std::string cls(NOLTManager::javaClassName);
    EXPECT_THAT(
        host_.Calls(),
        ElementsAre(Call{cls, "shareString", {HostArgument::Null(), "Kitchen Tower", "Play it"}},
                    Call{cls,
                         "mailString",
                         {HostArgument::Null(), "me@example.com", "Hi",
                          HostArgument(std::optional<std::string>())}},
                    Call{cls, "setAppRunCount", {HostArgument(int32_t{4})}},
                    Call{cls, "Quit", {"AdsControl"}}));
    EXPECT_THAT(ManagerTexts(), ElementsAre("shareString subject Kitchen Tower body Play it",
                                            "mailString subject Hi body "));
}

TEST_F(NOLTManagerTest, TheUnityAdsManagerIsSwitchedOnOnlyForEvChannelsWithPlacements) {
    const std::string unityads =
        R"("unityads": {"appid": "4876213", "interstitial": {"levelend_it": "video"},
                        "reward": {"gethint_rv": "rewardedVideo"}})";
    struct Case {
        const char* name;
        std::string config;
        bool unityMode;
    };
    // A channel such as kt_EV, an app id and at least one placement must come together. Each later
    // row lacks something of this and expects the mode off and no placements; the 2 expected for
    // the first row is one interstitial plus one reward.
    const std::vector<Case> cases = {
        {"EV channel", GbConfig("kt_EV", unityads), true},
        {"other channel", GbConfig("kt", unityads), false},
        {"no app id", GbConfig("kt_EV", R"("unityads": {"reward": {"a": "b"}})"), false},
        {"no placements", GbConfig("kt_EV", R"("unityads": {"appid": "1"})"), false},
        {"no section", GbConfig("kt_EV"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship(c.config);
        Restart();
        NOLTManager::init();

        NOLTManager::setUnityADSMode();

        EXPECT_EQ(NOLTManager::isUnityMode(), c.unityMode);
        EXPECT_EQ(Nolt::advertisement::NOLTUnityADSManager::Instance().Placements().size(),
                  c.unityMode ? 2u : 0u);
    }
    // Once per run: a later configuration does not switch it on.
    NOLTManager::readGbConfig(GbConfig("kt_EV", unityads));
    // The last row already made this run's attempt and had no unityads section. The attempt is
    // used up, so the now complete configuration changes nothing.
    NOLTManager::setUnityADSMode();
    EXPECT_FALSE(NOLTManager::isUnityMode());
}

TEST_F(NOLTManagerTest, CallbackParametersSplitAtTheBar) {
    std::string placement;
    // The number after the bar is the result and the name before it goes out through placement. A
    // part that is no number gives 0 with the name still set, and with several bars the name ends
    // at the first.
    EXPECT_EQ(NOLTManager::parseAdvertParam("gethint_rv|3", placement), 3);
    EXPECT_EQ(placement, "gethint_rv");
    EXPECT_EQ(NOLTManager::parseAdvertParam("levelend_it|x", placement), 0);
    EXPECT_EQ(placement, "levelend_it");
    EXPECT_EQ(NOLTManager::getPlacementByCallbackParam("a|b|c"), "a");
    EXPECT_EQ(NOLTManager::getPlacementByCallbackParam(std::nullopt), std::nullopt);
}

}  // namespace

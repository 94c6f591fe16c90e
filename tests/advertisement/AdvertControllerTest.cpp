// The nine ad controllers on the simulated networks in deterministic mode: loads of 1 s after
// half a second of start-up, 10 s videos with the reward at 6 s, watched to the end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "NetworkFixture.h"
#include "advertisement/AdvertAdmobBannerController.h"
#include "advertisement/AdvertAdmobInterstitialController.h"
#include "advertisement/AdvertAdmobRewardedVideoController.h"
#include "advertisement/AdvertBaseController.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertControllerListener.h"
#include "advertisement/AdvertListener.h"
#include "advertisement/AdvertPlacement.h"
#include "advertisement/AdvertTopOnBannerController.h"
#include "advertisement/AdvertTopOnInterstitialController.h"
#include "advertisement/AdvertTopOnRewardedVideoController.h"
#include "advertisement/AdvertUnityBannerController.h"
#include "advertisement/AdvertUnityInterstitialController.h"
#include "advertisement/AdvertUnityRewardedVideoController.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "services/NOLTTestContext.h"
#include "services/RecordingHost.h"

namespace {

using engine::Log;
using Level = Log::Level;
using namespace Nolt::advertisement;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using Json = nlohmann::ordered_json;
using Make = std::function<std::unique_ptr<AdvertBaseController>(const Json&, bool ifDebug)>;

// Wraps a controller class in a factory of one common type, so that a table can list different
// classes side by side. Each call builds a new controller with the same two fixed texts.
template <class Controller>
Make MakeOf() {
    return [](const Json& entry, bool ifDebug) {
        return std::make_unique<Controller>(entry, "Kitchen Tower", "idle game", ifDebug);
    };
}

// The defaults of 0 switch both limits off: the ad doesn't go stale with age and isn't reloaded
// after a number of shows.
Json Entry(const std::string& id, int loadSecond = 0, int showTimes = 0) {
    return Json{{"adid", id}, {"loadSecond", loadSecond}, {"showTimes", showTimes}};
}

// What a placement would hear, with the controller's unit id.
class RecordingControllerListener : public AdvertControllerListener {
public:
    void onAdLoaded(AdvertBaseController& c) override { Add("loaded " + c.ID()); }
    void onAdShowed(AdvertBaseController& c) override { Add("showed " + c.ID()); }
    void onAdClicked(AdvertBaseController& c) override { Add("clicked " + c.ID()); }
    // Unit and message are joined by one blank, giving for example "rewarded unit_a 1 reward". One
    // recorder often serves several controllers, so the unit id is what tells their events apart.
    void onAdRewarded(AdvertBaseController& c, const std::string& message) override {
        Add("rewarded " + c.ID() + " " + message);
    }
    void onAdError(AdvertBaseController& c, const std::string& error) override {
        Add("error " + c.ID() + " " + error);
    }
    void onAdFinish(AdvertBaseController& c) override { Add("finish " + c.ID()); }

    std::vector<std::string> events;

private:
    void Add(std::string event) { events.push_back(std::move(event)); }
};

// What the game would hear from a placement.
class RecordingListener : public AdvertListener {
public:
    // The first two arguments are dropped throughout, since a test gives each recorder to a single
    // placement. Only the error text is kept.
    void onAdLoaded(int, const std::string&) override { events.push_back("loaded"); }
    void onAdShowed(int, const std::string&) override { events.push_back("showed"); }
    void onAdClicked(int, const std::string&) override { events.push_back("clicked"); }
    void onAdRewarded(int, const std::string&) override { events.push_back("rewarded"); }
    void onAdError(int, const std::string&, const std::string& error) override {
        events.push_back("error " + error);
    }
    void onAdFinished(int, const std::string&) override { events.push_back("finished"); }

    std::vector<std::string> events;
};

// Gives each test started networks and an advertising context that controllers and placements find
// through run_. Controllers are made and loaded by the tests, which then let simulated time pass
// with RunSeconds or age an ad by moving clock_.
class AdvertControllerTest : public networks_test::NetworkFixture {
protected:
    AdvertControllerTest() {
        // Unity's dashboard: the placements it fetches by itself once started.
        networks_test::NetworkSettings settings = networks_test::TestSettings();
        settings.unity.placements = {{"video", networks_test::AdKind::Interstitial},
                                     {"rewardedVideo", networks_test::AdKind::RewardedVideo}};
        // Start comes first because the pointers and the three initialisations below need the
        // networks it builds.
        Start(settings);
        nolt_.context.host = &host_;
        ads_.networks = networks.get();
        ads_.clock = &clock_;
        // Lists the networks a placement may use. A source missing here is refused with "not init"
        // before its type is looked at.
        ads_.vendorList = {{"Admob", "admob-app"}, {"TopOn", "topon-app|key"}, {"Unity", "game"}};
        networks->AdMob().Initialize(nullptr);
        networks->TopOn().Init("topon-app", "key");
        networks->Unity().Initialize("game", false);
    }

    // Event name and payload of every report so far.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const auto& call : host_.CallsTo("reportEvent")) {
            // Argument 2 is the event name and argument 3 the payload, joined as in
            // "Admob-Interstitial reporter,unity|ad-id,U|event-name,request". A value that isn't
            // text shows as "?", so a comparison fails with a readable message.
            reports.push_back(call.arguments.at(2).Text().value_or("?") + " " +
                              call.arguments.at(3).Text().value_or("?"));
        }
        return reports;
    }

    int Requests() const {
        int count = 0;
        for (const std::string& report : Reports()) {
            // A request carries no event-value, so its payload ends right after the event name.
            // Reports such as "onAdClosed|event-value,AdClosed" don't match.
            count += report.ends_with("|event-name,request") ? 1 : 0;
        }
        return count;
    }

    bool Logged(Level level, const std::string& tag, const std::string& message) const {
        // Compares level and whole text, not a part of it. Log names with a blank inside, such as
        // "TopOnBannerController adver", work because the tag is simply placed between the prefix
        // and the message.
        const Log::Line line{level, "NOLTMSG " + tag + " " + message};
        for (const Log::Line& seen : nolt_.Lines()) {
            if (seen == line) {
                return true;
            }
        }
        return false;
    }

    // The base class's line for a controller: log name, ID, source and `suffix`.
    bool LoggedBase(Level level, const AdvertBaseController& c, const std::string& suffix) const {
        // For unit U and the suffix " load called" this looks for "AdmobIntersController ID U
        // source Admob load called". The suffix brings its own leading blank, and several lines
        // also end in one, which must be given exactly.
        return Logged(level, "AdvertBaseController",
                      c.Name() + " ID " + c.ID() + " source " + c.Source() + suffix);
    }

    // Loads with listener_ and waits 2 s, enough for half a second of start-up and a load of 1 s.
    // A failed ASSERT leaves just this helper and the calling test goes on, so later failures
    // there may be mere consequences.
    void LoadAndWait(AdvertBaseController& controller) {
        ASSERT_TRUE(controller.load(nullptr, &listener_));
        RunSeconds(2);
        ASSERT_EQ(controller.State(), AdvertBaseController::STATE_LOADED) << controller.Name();
    }

    nolt_test::NOLTTestContext nolt_;
    Nolt::RecordingHost host_;
    // Starts 438000 hours, or 50 years of 365 days, after the zero of WallTime. An ad still dated
    // at that zero would therefore count as long expired under any limit of ordinary size.
    engine::FakeClock clock_{engine::WallTime{} + std::chrono::hours(24 * 365 * 50)};
    AdvertContext ads_;
    // Declared after ads_ because it is built from it. The constructor body fills ads_ only
    // afterwards, so this relies on run_ referring to ads_ and not copying it.
    engine::RunContext run_{ads_};
    RecordingControllerListener listener_;
};

TEST_F(AdvertControllerTest, EachClassKnowsItsTypeSourceNameAndUnit) {
    struct Case {
        Make make;
        // The tables use 2 for banners, 3 for interstitials and 5 for rewarded videos, on all
        // three networks.
        int type;
        std::string source;
        std::string name;
        std::string eventTag;
        std::string debugId;  // the unit in debug mode
    };
    const std::string admobInterstitialTest = "ca-app-pub-3940256099942544/1033173712";
    const Case cases[] = {
        {MakeOf<AdvertAdmobBannerController>(), 2, "Admob", "AdmobBannerController", "Admob-Banner",
         "ca-app-pub-3940256099942544/6300978111"},
        {MakeOf<AdvertAdmobInterstitialController>(), 3, "Admob", "AdmobIntersController",
         "Admob-Interstitial", admobInterstitialTest},
        {MakeOf<AdvertAdmobRewardedVideoController>(), 5, "Admob", "AdmobRewaredController",
         "Admob-RewardVideo", admobInterstitialTest},
        {MakeOf<AdvertTopOnBannerController>(), 2, "TopOn", "TopOnBannerController adver",
         "TopOn-Banner", "unit_1"},
        {MakeOf<AdvertTopOnInterstitialController>(), 3, "TopOn", "TopOnIntersController adver",
         "TopOn-Interstitial", "unit_1"},
        {MakeOf<AdvertTopOnRewardedVideoController>(), 5, "TopOn", "TopOnRewaredController adver",
         "TopOn-RewardVideo", "unit_1"},
        {MakeOf<AdvertUnityBannerController>(), 2, "Unity", "UnityBannerController adver",
         "Unity-Banner", "unit_1"},
        {MakeOf<AdvertUnityInterstitialController>(), 3, "Unity", "UnityIntersController adver",
         "Unity-Interstitial", "unit_1"},
        {MakeOf<AdvertUnityRewardedVideoController>(), 5, "Unity", "UnityRewardController adver",
         "Unity-RewardVideo", "unit_1"},
    };
    for (const auto& c : cases) {
        auto controller = c.make(Entry("unit_1"), false);
        EXPECT_EQ(controller->Type(), c.type) << c.name;
        EXPECT_EQ(controller->Source(), c.source) << c.name;
        EXPECT_EQ(controller->Name(), c.name);
        EXPECT_EQ(controller->EventTagName(), c.eventTag) << c.name;
        EXPECT_EQ(controller->ID(), "unit_1") << c.name;
        // In debug mode the Admob classes replace the entry's unit with a fixed one, while TopOn
        // and Unity keep the unit they were given.
        EXPECT_EQ(c.make(Entry("unit_1"), true)->ID(), c.debugId) << c.name;
    }
}

TEST_F(AdvertControllerTest, AWatchedAdmobInterstitialReportsEveryStepUnderItsUnit) {
    AdvertAdmobInterstitialController ad(Entry("U"), "app", "desc", false);
    LoadAndWait(ad);
    // Shown without a listener, yet the events below still arrive: the one given to load stays in
    // force when show gets null.
    ASSERT_TRUE(ad.show(nullptr, nullptr));
    // One second more than the video lasts, so the close is included.
    RunSeconds(11);

    const std::string head = "Admob-Interstitial reporter,unity|ad-id,U|event-name,";
    // Matches the complete list in order, so an additional or repeated report fails the test as
    // much as a missing one.
    EXPECT_THAT(Reports(), ElementsAre(head + "request", head + "onAdReady", head + "onAdShow",
                                       head + "onAdClosed|event-value,AdClosed"));
    EXPECT_THAT(listener_.events, ElementsAre("loaded U", "showed U", "finish U"));
    for (const char* line :
         {"NOLTAdAdmobInterstitialController load with U", "Interstitial onInteractionAdLoad",
          "Interstitial onAdShow", "Interstitial onAdClosed"}) {
        EXPECT_TRUE(Logged(Level::Info, "AdmobIntersController", line)) << line;
    }
    // The test never asks Loaded() itself, so the " isload called" line comes from a check the
    // controller makes on its own.
    for (const char* suffix : {" load called", " baseOnRequest", " baseOnLoaded ", " show called",
                               " isload called", " baseOnShowed ", " baseOnFinish AdClosed"}) {
        EXPECT_TRUE(LoggedBase(Level::Info, ad, suffix)) << suffix;
    }
    // The controller was never appended to a placement, so it has no owner and must work without
    // one.
    EXPECT_EQ(ad.Owner(), nullptr);
}

// Checks the age limit on both sides: with a limit of 30, an ad aged 30 s is still fresh and one
// aged 31 s is not. Zero and negative limits mean no limit, shown with an age of 86400 s, a full
// day.
TEST_F(AdvertControllerTest, ALoadedAdStaysFreshForItsLoadSecondsInSeconds) {
    struct Case {
        Make make;
        int loadSecond;
        int ageSeconds;
        bool fresh;
    };
    const Case cases[] = {
        {MakeOf<AdvertAdmobInterstitialController>(), 30, 29, true},
        {MakeOf<AdvertAdmobInterstitialController>(), 30, 30, true},
        {MakeOf<AdvertAdmobInterstitialController>(), 30, 31, false},
        {MakeOf<AdvertAdmobRewardedVideoController>(), 3600, 3601, false},
        {MakeOf<AdvertTopOnRewardedVideoController>(), 30, 31, false},
        {MakeOf<AdvertAdmobInterstitialController>(), 0, 86400, true},
        {MakeOf<AdvertAdmobInterstitialController>(), -5, 86400, true},
        // Banners never expire.
        {MakeOf<AdvertAdmobBannerController>(), 30, 31, true},
    };
    for (const auto& c : cases) {
        // The cases share one unit id, one log and one host, so lines and requests of the previous
        // case would otherwise be counted again.
        nolt_.log.ClearRecent();
        host_.Clear();
        auto ad = c.make(Entry("unit_a", c.loadSecond), false);
        LoadAndWait(*ad);
        // Moves the clock alone. No network time runs, so the ad ages without anything else
        // happening to it.
        clock_.Advance(std::chrono::seconds(c.ageSeconds));

        // Asking is not free of effects. For a stale ad Loaded() answers false and starts a new
        // load at once, which is why the checks after it find a second request and the state back
        // at loading.
        EXPECT_EQ(ad->Loaded(), c.fresh) << ad->Name() << " age " << c.ageSeconds;
        const bool reloaded = LoggedBase(Level::Error, *ad, " CacheTime touch, reload");
        EXPECT_EQ(reloaded, !c.fresh) << ad->Name() << " age " << c.ageSeconds;
        EXPECT_EQ(Requests(), c.fresh ? 1 : 2) << ad->Name() << " age " << c.ageSeconds;
        if (!c.fresh) {
            EXPECT_EQ(ad->State(), AdvertBaseController::STATE_LOADING);
        }
    }
}

// Checks the reload by number of shows. With showTimes 2 the first show changes nothing and the
// second starts a new load; with 0 no number of shows does, and banners ignore the setting.
TEST_F(AdvertControllerTest, AnAdIsReloadedAfterItsNthShow) {
    struct Case {
        Make make;
        int showTimes;
        int shows;
        bool reload;
    };
    const Case cases[] = {
        {MakeOf<AdvertAdmobInterstitialController>(), 1, 1, true},
        {MakeOf<AdvertAdmobInterstitialController>(), 2, 1, false},
        {MakeOf<AdvertAdmobInterstitialController>(), 2, 2, true},
        {MakeOf<AdvertTopOnRewardedVideoController>(), 3, 3, true},
        {MakeOf<AdvertAdmobInterstitialController>(), 0, 3, false},
        {MakeOf<AdvertAdmobBannerController>(), 1, 2, false},
        {MakeOf<AdvertTopOnBannerController>(), 1, 2, false},
    };
    for (const auto& c : cases) {
        nolt_.log.ClearRecent();
        host_.Clear();
        auto ad = c.make(Entry("unit_a", 0, c.showTimes), false);
        LoadAndWait(*ad);
        for (int show = 0; show < c.shows; ++show) {
            // Calls the handler a network's show would reach, so the shows are counted without
            // playing any video.
            ad->baseOnShowed();
        }
        EXPECT_EQ(LoggedBase(Level::Info, *ad, " showDate touch, reload"), c.reload)
            << ad->Name() << " showTimes " << c.showTimes << " shows " << c.shows;
        // One request is the load in LoadAndWait, the second the reload. No time passes after the
        // shows, but a request is reported as soon as its load starts.
        EXPECT_EQ(Requests(), c.reload ? 2 : 1) << ad->Name();
    }
}

// With showTimes 1 the reload begins the moment the video opens, so the state of the next ad
// changes while the current one still plays. Reward and close of the playing ad must reach the
// listener all the same.
TEST_F(AdvertControllerTest, ARewardedAdReloadingAsItOpensStillEndsWithItsClose) {
    AdvertAdmobRewardedVideoController ad(Entry("unit_a", 0, 1), "app", "desc", false);
    LoadAndWait(ad);
    ASSERT_TRUE(ad.show(nullptr, nullptr));
    RunSeconds(11);

    // The second "loaded" is the next ad, ready about 1 s into the video and thus ahead of the
    // reward at 6 s and the close at 10 s.
    EXPECT_THAT(listener_.events, ElementsAre("loaded unit_a", "showed unit_a", "loaded unit_a",
                                              "rewarded unit_a 1 reward", "finish unit_a"));
    EXPECT_EQ(Requests(), 2);
    // The ad fetched during the video is still there after the close and can be shown next.
    EXPECT_TRUE(ad.Loaded());
}

// A load during a running load still answers true, so callers can't take the result as proof that
// a new request went out. The two full-screen Unity classes are absent because their load doesn't
// pass through the loading state.
TEST_F(AdvertControllerTest, ALoadWhileLoadingSendsNoNewRequest) {
    for (const Make& make :
         {MakeOf<AdvertAdmobBannerController>(), MakeOf<AdvertAdmobInterstitialController>(),
          MakeOf<AdvertAdmobRewardedVideoController>(), MakeOf<AdvertTopOnBannerController>(),
          MakeOf<AdvertTopOnInterstitialController>(), MakeOf<AdvertTopOnRewardedVideoController>(),
          MakeOf<AdvertUnityBannerController>()}) {
        host_.Clear();
        auto ad = make(Entry("unit_a"), false);
        EXPECT_TRUE(ad->load(nullptr, &listener_));
        // No time has passed since the first call, so that load is certainly still running.
        EXPECT_TRUE(ad->load(nullptr, &listener_));
        EXPECT_EQ(ad->State(), AdvertBaseController::STATE_LOADING) << ad->Name();
        EXPECT_EQ(Requests(), 1) << ad->Name();
        RunSeconds(2);
        EXPECT_EQ(ad->State(), AdvertBaseController::STATE_LOADED) << ad->Name();
    }
}

// For these two classes the state can say loaded while Loaded() says false, because the answer
// also depends on Unity having the placement ready. Use Loaded(), not State(), to decide whether
// such an ad can be shown.
TEST_F(AdvertControllerTest, AUnityFullScreenLoadOnlyMarksItLoaded) {
    // Neither unit is among the dashboard placements set in the constructor, so Unity doesn't
    // fetch it until it is asked about.
    const std::pair<Make, std::string> cases[] = {
        {MakeOf<AdvertUnityInterstitialController>(), "video_1"},
        {MakeOf<AdvertUnityRewardedVideoController>(), "rewardedVideo_2"}};
    for (const auto& [make, unit] : cases) {
        auto ad = make(Entry(unit), false);
        EXPECT_TRUE(ad->load(nullptr, &listener_));
        EXPECT_EQ(ad->State(), AdvertBaseController::STATE_LOADED);
        EXPECT_EQ(Requests(), 0);
        // Unity serves it on its own once asked about it.
        EXPECT_FALSE(ad->Loaded());
        RunSeconds(2);
        EXPECT_TRUE(ad->Loaded()) << ad->Name();
    }
}

TEST_F(AdvertControllerTest, AUnityAdWithAFreshnessLimitIsStaleUntilUnitySaysReady) {
    AdvertUnityInterstitialController ad(Entry("video", 60), "app", "desc", false);
    ASSERT_TRUE(ad.load(nullptr, &listener_));
    // Both questions come before any network time passes. Each finds the ad stale and reloads it,
    // which makes the two log lines counted below.
    for (int test = 0; test < 2; ++test) {
        EXPECT_FALSE(ad.Loaded());
    }
    int reloads = 0;
    for (const Log::Line& line : nolt_.Lines()) {
        reloads += line.text.ends_with(" CacheTime touch, reload") ? 1 : 0;
    }
    EXPECT_EQ(reloads, 2);

    // Unity fetches its dashboard's placements by itself; its ready call dates the ad.
    RunSeconds(2);
    EXPECT_THAT(listener_.events, ElementsAre("loaded video"));
    EXPECT_TRUE(ad.Loaded());
    // With the limit of 60 s, an age of 61 s since the ready call is stale again.
    clock_.Advance(std::chrono::seconds(61));
    EXPECT_FALSE(ad.Loaded());
}

TEST_F(AdvertControllerTest, AUnityErrorPutsEveryUnityFullScreenControllerInError) {
    // The first two units are dashboard placements that Unity fetches by itself. The third can't
    // be loaded, but nothing goes wrong until Unity is first asked about it.
    AdvertUnityInterstitialController video(Entry("video"), "app", "desc", false);
    AdvertUnityRewardedVideoController rewarded(Entry("rewardedVideo"), "app", "desc", false);
    AdvertUnityInterstitialController broken(Entry("video_error"), "app", "desc", false);
    AdvertUnityBannerController banner(Entry("banner"), "app", "desc", false);
    // The list type has to be written out: the pointers belong to three different classes, and a
    // bare braced list would not be converted to their base.
    for (AdvertBaseController* ad :
         std::initializer_list<AdvertBaseController*>{&video, &rewarded, &broken, &banner}) {
        ad->load(nullptr, &listener_);
    }
    RunSeconds(2);
    // Confirms the healthy state first, so that the later error can't be a leftover from loading.
    ASSERT_EQ(rewarded.State(), AdvertBaseController::STATE_LOADED);
    ASSERT_EQ(banner.State(), AdvertBaseController::STATE_LOADED);

    // Only the broken placement fails to load, but Unity does not say which one did.
    EXPECT_FALSE(broken.Loaded());
    RunSeconds(2);

    const std::string message = "Could not load placement 'video_error'";
    for (const AdvertBaseController* ad :
         std::initializer_list<const AdvertBaseController*>{&video, &rewarded, &broken}) {
        EXPECT_EQ(ad->State(), AdvertBaseController::STATE_ERROR) << ad->ID();
        EXPECT_THAT(listener_.events, Contains("error " + ad->ID() + " " + message));
        EXPECT_TRUE(Logged(Level::Error, ad->Name(), message)) << ad->ID();
    }
    // The banner is not touched by the error, so the spreading stops at the full-screen classes.
    EXPECT_EQ(banner.State(), AdvertBaseController::STATE_LOADED);
}

// Two rewarded controllers share one set of callbacks, and the later one receives them for both
// units. The interstitial is of another kind and keeps its own, although it was made after them.
TEST_F(AdvertControllerTest, TopOnCallbacksReachTheControllerOfTheirKindMadeLast) {
    AdvertTopOnRewardedVideoController first(Entry("unit_a"), "app", "desc", false);
    AdvertTopOnRewardedVideoController last(Entry("unit_b"), "app", "desc", false);
    AdvertTopOnInterstitialController other(Entry("unit_c"), "app", "desc", false);
    first.load(nullptr, &listener_);
    last.load(nullptr, &listener_);
    other.load(nullptr, &listener_);
    RunSeconds(2);

    // The load of unit_a did finish on the network, but its controller never hears of it and stays
    // in the loading state.
    EXPECT_EQ(first.State(), AdvertBaseController::STATE_LOADING);
    EXPECT_EQ(last.State(), AdvertBaseController::STATE_LOADED);
    EXPECT_EQ(other.State(), AdvertBaseController::STATE_LOADED);
    // The listener is told the id of the controller that received the call, so the load of unit_a
    // shows up as a second "loaded unit_b".
    EXPECT_THAT(listener_.events, ElementsAre("loaded unit_b", "loaded unit_b", "loaded unit_c"));
    // The log line takes the unit from the network's callback, so here the log names unit_a where
    // the listener was told unit_b.
    EXPECT_TRUE(Logged(Level::Info, "TopOnRewaredController adver",
                       "RewardVideo onInteractionAdLoad unit_a"));
}

TEST_F(AdvertControllerTest, AWatchedRewardedVideoRewardsThenFinishesOnEveryNetwork) {
    struct Case {
        Make make;
        std::string unit;
        // What each network passes on as the reward message: an amount and a name from Admob,
        // fixed words from the other two.
        std::string reward;
        std::string tag;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {MakeOf<AdvertAdmobRewardedVideoController>(),
         "unit_a",
         "1 reward",
         "AdmobRewaredController",
         {"NOLTAdAdmobRewardVideoController load with unit_a", "RewardVideo onInteractionAdLoad",
          "Rewardvideo onAdShow", "Rewardvideo onAdReward", "Rewardvideo onAdClosed"}},
        {MakeOf<AdvertTopOnRewardedVideoController>(),
         "unit_t",
         "onReward",
         "TopOnRewaredController adver",
         {"NOLTTopOnRewardVideoController load with unit_t",
          "NOLTTopOnRewardVideoController ID unit_t isLoaded called state 2",
          "RewardVideo onInteractionAdLoad unit_t", "Rewardvideo onAdShow unit_t",
          "Rewardvideo onAdReward unit_t", "Developer onRewardedVideoAdPlayEnd------ unit_t",
          "Rewardvideo onAdClosed unit_t"}},
        {MakeOf<AdvertUnityRewardedVideoController>(),
         "rewardedVideo_w",
         "AdvertUnityInterstitial Finished",
         "UnityRewardController adver",
         {}},
    };
    for (const auto& c : cases) {
        // Listener and log are shared by the cases, and the exact match below allows no events
        // from the case before.
        listener_.events.clear();
        nolt_.log.ClearRecent();
        auto ad = c.make(Entry(c.unit), false);
        ad->load(nullptr, &listener_);
        ad->Loaded();  // Unity fetches on the first question
        RunSeconds(2);
        // Showing straight after 2 s works for all three, because the question above has already
        // made Unity fetch its placement.
        ASSERT_TRUE(ad->show(nullptr, &listener_)) << c.unit;
        RunSeconds(11);

        // The reward comes before the finish on each network, so whoever waits for the finish
        // already knows whether there was one.
        EXPECT_THAT(listener_.events,
                    ElementsAre("loaded " + c.unit, "showed " + c.unit,
                                "rewarded " + c.unit + " " + c.reward, "finish " + c.unit));
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(Logged(Level::Info, c.tag, line)) << line;
        }
    }
}

TEST_F(AdvertControllerTest, AShowThatFailsEndsInAnErrorOnEveryRewardedNetwork) {
    struct Case {
        Make make;
        // The _showfail ending lets the simulated network load the ad and then fail its show.
        std::string unit;
        std::string error;
        std::string tag;
        std::string line;  // the class's own line; empty when it writes none
    };
    const Case cases[] = {
        {MakeOf<AdvertAdmobRewardedVideoController>(), "unit_showfail", "The ad failed to show.",
         "AdmobRewaredController", "Rewardvideo onErrorShow message The ad failed to show."},
        {MakeOf<AdvertTopOnRewardedVideoController>(), "unit_showfail", "Video playback failed",
         "TopOnRewaredController adver", "Rewardvideo onErrorShow message Video playback failed"},
        {MakeOf<AdvertUnityRewardedVideoController>(), "rewardedVideo_showfail",
         "AdvertUnityInterstitial Failed", "", ""},
    };
    for (const auto& c : cases) {
        host_.Clear();
        auto placement = std::make_unique<AdvertPlacement>(5, "gethint_rv", 0, 0, true, false);
        RecordingListener game;
        // The placement takes over the controller and passes its events on to the game's listener,
        // so this test covers the whole way from the network to the game.
        placement->appendController(c.make(Entry(c.unit), false));
        placement->load(nullptr, &game);
        // Asked for its effect, not its answer: Unity starts fetching the placement on this
        // question.
        placement->isLoaded();
        RunSeconds(2);
        // The show is accepted and answers true, as the failure arrives later through a callback.
        // A true result therefore doesn't mean that the player sees an ad.
        ASSERT_TRUE(placement->show(nullptr, &game)) << c.unit;
        RunSeconds(0.5);

        // After a failed show the error is the last event and no "finished" follows. A caller
        // waiting for the end of an ad has to treat either one as the end.
        EXPECT_THAT(game.events, ElementsAre("loaded", "error " + c.error)) << c.unit;
        EXPECT_THAT(Reports(), Contains(placement->Controllers()[0]->EventTagName() +
                                        " reporter,unity|ad-id," + c.unit +
                                        "|event-name,onAdFailed|event-value," + c.error));
        // Unity's class writes no line of its own, so for it the events and the report are all
        // there is to check.
        if (!c.line.empty()) {
            EXPECT_TRUE(Logged(Level::Error, c.tag, c.line)) << c.line;
        }
    }
}

TEST_F(AdvertControllerTest, LoadAndShowShowsOnceLoadedAndAFailureDropsThePendingShow) {
    AdvertAdmobInterstitialController ad(Entry("unit_a"), "app", "desc", false);
    EXPECT_TRUE(ad.loadAndShow(nullptr, &listener_));
    // The wish to show is remembered from here until the load ends one way or the other.
    EXPECT_TRUE(ad.ifLoadAndShow());
    RunSeconds(2);
    // The load is ready at about 1.5 s, so after 2 s the video has just opened and no finish is
    // due yet.
    EXPECT_THAT(listener_.events, ElementsAre("loaded unit_a", "showed unit_a"));
    EXPECT_FALSE(ad.ifLoadAndShow());

    AdvertAdmobInterstitialController broken(Entry("unit_error"), "app", "desc", false);
    EXPECT_TRUE(broken.loadAndShow(nullptr, &listener_));
    RunSeconds(2);
    EXPECT_EQ(broken.State(), AdvertBaseController::STATE_ERROR);
    // A failure must drop the remembered show too, or a later successful load would open an ad
    // nobody is asking for any more.
    EXPECT_FALSE(broken.ifLoadAndShow());
    // Contains is used because the shared listener still holds the events of the first ad.
    EXPECT_THAT(listener_.events, Contains("error unit_error Internal error."));
    EXPECT_TRUE(Logged(Level::Error, "AdmobIntersController",
                       "Interstitial onError message Internal error."));
    EXPECT_TRUE(LoggedBase(Level::Error, broken, " baseOnError Internal error."));
}

// This banner needs no show call: loading it is enough to put it on the screen, and loading it
// again after a close brings it back.
TEST_F(AdvertControllerTest, ATopOnBannerPutsItselfUpOnEveryLoad) {
    AdvertTopOnBannerController banner(Entry("unit_a"), "app", "desc", false);
    LoadAndWait(banner);
    RunSeconds(1);
    ASSERT_EQ(networks->Headless().OnScreen().size(), 1u);
    EXPECT_EQ(networks->Headless().OnScreen()[0]->Describe().size.x, 540.0f);
    EXPECT_EQ(networks->Headless().OnScreen()[0]->Describe().size.y, 100.0f);
    // The network's impression is just logged. The listener gets no "showed" for it, as the exact
    // event list after the close confirms.
    EXPECT_TRUE(Logged(Level::Info, "TopOnBannerController adver",
                       "Developer callback onAdImpress :unit_a"));

    EXPECT_TRUE(banner.close());
    RunSeconds(1);
    EXPECT_THAT(networks->Headless().OnScreen(), IsEmpty());
    EXPECT_THAT(listener_.events, ElementsAre("loaded unit_a", "finish unit_a"));

    LoadAndWait(banner);
    // A single banner again, so the closed one was really taken down and not covered by a new one.
    EXPECT_EQ(networks->Headless().OnScreen().size(), 1u);
}

TEST_F(AdvertControllerTest, AnUnsetEntryReadsAsAnEmptyUnitThatNeverExpires) {
    // The id is a number instead of a string and the two limits are missing. The entry is not
    // rejected: the id reads as empty, and one log line names all three keys.
    AdvertAdmobInterstitialController ad(Json{{"adid", 7}}, "app", "desc", false);
    EXPECT_EQ(ad.ID(), "");
    EXPECT_TRUE(Logged(Level::Error, "AdvertBaseController",
                       "AdmobIntersController ad entry without adid loadSecond showTimes"));
    ad.load(nullptr, &listener_);
    RunSeconds(2);
    // The two blanks in a row are right: the empty id stands between them. The load still goes to
    // the network, which refuses it.
    EXPECT_THAT(listener_.events, ElementsAre("error  Invalid ad unit id."));
}

// Checks the choice made from source and type, including the order of refusals: an empty source is
// invalid, an unlisted one is "not init", and a listed one may still fail on its type.
TEST_F(AdvertControllerTest, PlacementsBuildTheControllerOfTheirNetworkAndType) {
    struct Case {
        int type;
        std::string source;
        std::string made;  // the controller's log name, or the error line
    };
    const Case cases[] = {
        {2, "Admob", "AdmobBannerController"},
        {6, "Admob", "AdmobIntersController"},
        {5, "TopOn", "TopOnRewaredController adver"},
        {3, "Unity", "UnityIntersController adver"},
        {1, "TopOn", "addAdvertController TopOn unknow type 1"},
        {4, "Admob", "addAdvertController Admob unknow type 4"},
        {1, "Unity", "addAdvertController Unity unknow type 1"},
        {3, "vivo", "addAdvertController not init"},
        {3, "", "addAdvertController param invalid"},
    };
    // Added after run_ was built and still seen by the placements. Being listed, this source
    // passes the "not init" check and so reaches the later one for unknown networks.
    ads_.vendorList["GDT"] = "gdt-app";
    for (const auto& c : cases) {
        nolt_.log.ClearRecent();
        AdvertPlacement placement(c.type, "somewhere", 0, 0, true, false);
        placement.addAdvertController(Entry("unit_a"), c.source);
        // A refused entry leaves the placement empty and writes an error line, so this decides how
        // the case's expected text is to be read.
        if (placement.Controllers().empty()) {
            EXPECT_TRUE(Logged(Level::Error, "AdvertPlacement adver", c.made)) << c.made;
        } else {
            EXPECT_EQ(placement.Controllers()[0]->Name(), c.made);
        }
    }
    // A network the configuration lists but that is none of ours.
    AdvertPlacement placement(3, "somewhere", 0, 0, true, false);
    placement.addAdvertController(Entry("unit_a"), "GDT");
    EXPECT_THAT(placement.Controllers(), IsEmpty());
    EXPECT_TRUE(
        Logged(Level::Error, "AdvertPlacement adver", "addAdvertController unknow source GDT"));

    // Each class keeps its own type: an interstitial in a full-video placement reports as one.
    AdvertPlacement fullVideo(6, "levelend_it", 0, 0, true, false);
    // A placement of type 6 gets the same Admob class as one of type 3, and its reports follow the
    // class and not the placement.
    fullVideo.addAdvertController(Entry("unit_a"), "Admob");
    EXPECT_EQ(fullVideo.Controllers().at(0)->EventTagName(), "Admob-Interstitial");
}

}  // namespace

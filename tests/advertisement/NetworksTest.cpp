// The three simulated SDKs as the ad controllers use them: calls, callbacks and their
// arguments, and when each callback comes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkFixture.h"

namespace networks_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the AdMob, TopOn and Unity simulations end to end against a stepped clock and checks which
// callbacks reach the journal, with what arguments and when. Helpers initialise a network, attach
// a recorder and start a load, handing back whatever must stay alive for the callbacks to arrive.
// Tables of cases put one scenario to the networks in turn, each case starting new networks and
// dropping them from the run at its end. The usual times are: up after 0.5 s, a load 1 s later, a
// video of 10 s with its reward at 6 s.
class NetworksTest : public NetworkFixture {};

// Starts one load of one kind, initialising its network first; what it returns keeps the ad
// object or the listener alive.
using StartLoad = std::function<std::shared_ptr<void>(AdNetworks&, Journal&)>;

struct LoadCase {
    const char* name;
    StartLoad start;
    std::string answer;
};

// With init false the network is left down, for the case where a load must fail for that reason.
// The returned pointer is typed void but still destroys a BannerView, and the caller has to hold
// it until the answer has come.
std::shared_ptr<void> AdmobBanner(AdNetworks& n, Journal& j, std::string unit, bool init = true) {
    if (init) {
        n.AdMob().Initialize(nullptr);
    }
    // The constructor is not given the networks: it looks them up in the run context, so n has to
    // be the one registered there.
    auto ad = std::make_shared<BannerView>(unit, AdSize::Banner(), AdPosition::Bottom);
    Record(*ad, j);
    ad->LoadAd(AdRequest{});
    return ad;
}

std::shared_ptr<void> AdmobInterstitial(AdNetworks& n, Journal& j, std::string unit) {
    n.AdMob().Initialize(nullptr);
    auto ad = std::make_shared<InterstitialAd>(unit);
    Record(*ad, j);
    ad->LoadAd(AdRequest{});
    return ad;
}

// Some callers cast the result back to RewardedAd, so the object made here must stay of that type.
std::shared_ptr<void> AdmobRewarded(AdNetworks& n, Journal& j, std::string unit) {
    n.AdMob().Initialize(nullptr);
    auto ad = std::make_shared<RewardedAd>(unit);
    Record(*ad, j);
    ad->LoadAd(AdRequest{});
    return ad;
}

// One recorder listens to all three kinds. SetListener is given a bare pointer, so the caller must
// hold the returned one while callbacks can still come.
std::shared_ptr<TopOnRecorder> TopOnReady(AdNetworks& n, Journal& j, bool init = true) {
    if (init) {
        n.TopOn().Init("app", "key");
    }
    auto recorder = std::make_shared<TopOnRecorder>(j);
    n.TopOn().Banner().SetListener(recorder.get());
    n.TopOn().Interstitial().SetListener(recorder.get());
    n.TopOn().RewardedVideo().SetListener(recorder.get());
    return recorder;
}

// Adds the listener before initialising, since Unity can start loads of its own once it is up and
// tells listeners of them.
std::shared_ptr<UnityRecorder> UnityReady(AdNetworks& n, Journal& j) {
    auto recorder = std::make_shared<UnityRecorder>(j);
    n.Unity().AddListener(recorder.get());
    n.Unity().Initialize("game", false);
    return recorder;
}

// Unity banners report through callbacks passed with the load and not through listeners, so there
// is nothing to keep alive and the result is null. The callbacks refer to the journal, which must
// outlive the load.
std::shared_ptr<void> UnityBannerLoad(AdNetworks& n, Journal& j, std::string unit) {
    n.Unity().Initialize("game", false);
    n.Unity().Banner().Load(
        unit, {[&j] { j.Note("loaded"); }, [&j](const std::string& m) { j.Note("error " + m); }});
    return nullptr;
}

// The load is asked for before the network is up and waits for it: 0.5 s of start-up and 1 s of
// latency put each answer at exactly 1.5 s after the call.
TEST_F(NetworksTest, EveryLoadAnswersInALaterFrameOnceTheNetworkIsUpAndTheLatencyHasPassed) {
    const std::vector<LoadCase> cases = {
        {"AdMob banner", [](auto& n, auto& j) { return AdmobBanner(n, j, "b"); }, "loaded"},
        {"AdMob interstitial", [](auto& n, auto& j) { return AdmobInterstitial(n, j, "i"); },
         "loaded"},
        {"AdMob rewarded", [](auto& n, auto& j) { return AdmobRewarded(n, j, "r"); }, "loaded"},
        {"TopOn banner",
         [](auto& n, auto& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().Banner().Load("b", {NetworkSimulation::kScreenWidth, 100});
             return keep;
         },
         "onAdLoad b"},
        {"TopOn interstitial",
         [](auto& n, auto& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().Interstitial().Load("i");
             return keep;
         },
         "onInterstitialAdLoad i"},
        {"TopOn rewarded",
         [](auto& n, auto& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().RewardedVideo().Load("r");
             return keep;
         },
         "onRewardedVideoAdLoaded r"},
        // Unity loads by itself: asking whether a placement is ready starts it.
        {"Unity full screen",
         [](auto& n, auto& j) {
             auto keep = UnityReady(n, j);
             EXPECT_FALSE(n.Unity().IsReady("video"));
             return keep;
         },
         "OnUnityAdsReady video"},
        {"Unity banner", [](auto& n, auto& j) { return UnityBannerLoad(n, j, "banner"); },
         "loaded"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        journal.Clear();
        const uint64_t calledIn = Frame();
        const double calledAt = Now();
        const std::shared_ptr<void> keep = c.start(*networks, journal);
        EXPECT_THAT(journal.Texts(), IsEmpty()) << "answered inside the call";
        // Up after 0.5 s, then 1 s of latency.
        RunSeconds(1.25);
        EXPECT_THAT(journal.Texts(), IsEmpty()) << "answered too early";
        RunSeconds(0.25);
        // An assertion that stops the test, since the lines after it read the first entry.
        ASSERT_THAT(journal.Texts(), ElementsAre(c.answer));
        EXPECT_GT(journal.Entries()[0].frame, calledIn);
        EXPECT_DOUBLE_EQ(journal.Entries()[0].time - calledAt, 1.5);
        // Takes this case's networks out of the run before the next Start brings its own.
        run.Forget<AdNetworks>();
    }
}

// The ending of the unit id picks the failure: _nofill gives an empty answer and _error a broken
// load, each worded by its network. TopOn adds a code, such as 4001 for no fill, while Unity's
// full-screen error names the placement inside its message.
TEST_F(NetworksTest, FailedLoadsCarryEachNetworksArguments) {
    const std::vector<LoadCase> cases = {
        {"AdMob no fill", [](auto& n, auto& j) { return AdmobInterstitial(n, j, "i_nofill"); },
         "failed No fill."},
        {"AdMob error", [](auto& n, auto& j) { return AdmobRewarded(n, j, "r_error"); },
         "failed Internal error."},
        {"AdMob never initialised", [](auto& n, auto& j) { return AdmobBanner(n, j, "b", false); },
         "failed Mobile Ads is not initialised."},
        {"TopOn no fill",
         [](auto& n, auto& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().Interstitial().Load("i_nofill");
             return keep;
         },
         "onInterstitialAdLoadFail i_nofill 4001 Return ad is empty"},
        {"TopOn error",
         [](auto& n, auto& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().RewardedVideo().Load("r_error");
             return keep;
         },
         "onRewardedVideoAdLoadFail r_error 2002 Network request failed"},
        {"TopOn never initialised",
         [](auto& n, auto& j) {
             // Without Init a load is not kept waiting for the network to come up; it is answered
             // with a failure.
             auto keep = TopOnReady(n, j, false);
             n.TopOn().Banner().Load("b", {540, 100});
             return keep;
         },
         "onAdLoadFail b 1001 SDK is not initialised"},
        {"Unity no fill",
         [](auto& n, auto& j) {
             auto keep = UnityReady(n, j);
             n.Unity().IsReady("reward_nofill");
             return keep;
         },
         "OnUnityAdsDidError No fill for placement 'reward_nofill'"},
        {"Unity banner error",
         [](auto& n, auto& j) { return UnityBannerLoad(n, j, "banner_error"); },
         "error Could not load placement 'banner_error'"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        journal.Clear();
        const std::shared_ptr<void> keep = c.start(*networks, journal);
        EXPECT_THAT(journal.Texts(), IsEmpty());
        RunSeconds(3.0);
        EXPECT_THAT(journal.Texts(), ElementsAre(c.answer));
        run.Forget<AdNetworks>();
    }
}

// A rewarded video on each network, loaded and shown; `show` keeps the ad object or listener.
struct ShowCase {
    const char* name;
    // Starts the load and returns the action that shows the ad. That action owns the ad object or
    // the recorder, so the test must keep it until the last callback.
    std::function<std::function<void()>(AdNetworks&, Journal&)> load;
    std::vector<std::string> watched;     // watched to the end
    std::vector<std::string> leftEarly;   // closed at 3 s, before the reward moment
    // Unity has none: there Finished instead of Skipped is what tells that the reward is due.
    std::optional<std::string> reward;    // the reward callback, for networks that have one
    // AdMob has none, as its ad object waits for the game to call LoadAd again.
    std::optional<std::string> reloaded;  // the network's own next load
};

std::vector<ShowCase> RewardedCases() {
    return {
        {"AdMob",
         [](AdNetworks& n, Journal& j) -> std::function<void()> {
             auto ad = std::static_pointer_cast<RewardedAd>(AdmobRewarded(n, j, "r"));
             return [ad] { ad->Show(); };
         },
         {"opening", "reward 1 reward", "closed"},
         {"opening", "closed"},
         "reward 1 reward",
         std::nullopt},
        {"TopOn",
         [](AdNetworks& n, Journal& j) -> std::function<void()> {
             auto recorder = TopOnReady(n, j);
             n.TopOn().RewardedVideo().Load("r");
             // The recorder is captured though the body does not use it: the capture keeps the
             // listener alive after this function returns.
             return [recorder, &n] { n.TopOn().RewardedVideo().Show("r"); };
         },
         {"onRewardedVideoAdPlayStart r", "onReward r", "onRewardedVideoAdPlayEnd r",
          "onRewardedVideoAdPlayClosed r rewarded"},
         {"onRewardedVideoAdPlayStart r", "onRewardedVideoAdPlayClosed r not rewarded"},
         "onReward r",
         "onRewardedVideoAdLoaded r"},
        {"Unity",
         [](AdNetworks& n, Journal& j) -> std::function<void()> {
             auto recorder = UnityReady(n, j);
             n.Unity().IsReady("rewardedVideo");
             return [recorder, &n] { n.Unity().Show("rewardedVideo"); };
         },
         {"OnUnityAdsDidStart rewardedVideo", "OnUnityAdsDidFinish rewardedVideo Finished"},
         {"OnUnityAdsDidStart rewardedVideo", "OnUnityAdsDidFinish rewardedVideo Skipped"},
         std::nullopt,
         "OnUnityAdsReady rewardedVideo"},
    };
}

// Trace from the call to show: the video opens at 0.25 s, pays at 6.25 s where a callback for it
// exists, ends at 10.25 s and is reported closed by 10.5 s, when the first check is made.
TEST_F(NetworksTest, AWatchedRewardedVideoOpensRewardsAtItsMomentAndClosesAfterTheEnd) {
    for (const ShowCase& c : RewardedCases()) {
        SCOPED_TRACE(c.name);
        Start();
        const std::function<void()> show = c.load(*networks, journal);
        RunSeconds(2.0);
        journal.Clear();
        const double shownAt = Now();
        show();
        EXPECT_THAT(journal.Texts(), IsEmpty());
        RunSeconds(10.5);
        EXPECT_EQ(journal.Texts(), c.watched);

        ASSERT_FALSE(journal.Entries().empty());
        const Journal::Entry& opened = journal.Entries().front();
        EXPECT_DOUBLE_EQ(opened.time - shownAt, kStep);
        if (c.reward) {
            ASSERT_NE(journal.Find(*c.reward), nullptr);
            EXPECT_DOUBLE_EQ(journal.Find(*c.reward)->time - opened.time, 6.0);
        }
        EXPECT_GE(journal.Entries().back().time - opened.time, 10.0);
        EXPECT_FALSE(networks->Simulation().FullScreenBusy());

        // Time for the network's own next load, whose 1 s of latency must not have run out at the
        // check above; AdMob must stay silent.
        RunSeconds(1.5);
        if (c.reloaded) {
            EXPECT_EQ(journal.Texts().back(), *c.reloaded);
        } else {
            EXPECT_EQ(journal.Texts(), c.watched);
        }
        run.Forget<AdNetworks>();
    }
}

TEST_F(NetworksTest, LeavingBeforeTheRewardMomentGivesNoReward) {
    for (const ShowCase& c : RewardedCases()) {
        SCOPED_TRACE(c.name);
        Start();
        // Leaves at 3 s, when closing is already allowed but the reward at 6 s is still to come.
        networks->Headless().SetPolicy({false, 3.0, std::nullopt});
        const std::function<void()> show = c.load(*networks, journal);
        RunSeconds(2.0);
        journal.Clear();
        show();
        // The close is reported by 3.5 s: 0.25 to open, 3 to watch, 0.25 for the callback. A load
        // begun at the close needs 1 s more, so 4 s ends before its answer could join the list.
        RunSeconds(4.0);
        EXPECT_EQ(journal.Texts(), c.leftEarly);
        run.Forget<AdNetworks>();
    }
}

TEST_F(NetworksTest, AVideoTheViewerMayNotLeaveIsWatchedToItsRewardWhateverThePolicy) {
    NetworkSettings settings = TestSettings();
    // Moves the close button to the video's end, so the policy's wish to leave at 3 s has to wait
    // until 10 s and the reward at 6 s is paid on the way.
    settings.topOn.rewardedVideo.closeEarly = false;
    Start(settings);
    networks->Headless().SetPolicy({false, 3.0, std::nullopt});
    const auto recorder = TopOnReady(*networks, journal);
    networks->TopOn().RewardedVideo().Load("r");
    RunSeconds(2.0);
    networks->TopOn().RewardedVideo().Show("r");
    RunSeconds(10.5);
    EXPECT_THAT(
        journal.Texts(),
        ElementsAre("onRewardedVideoAdLoaded r", "onRewardedVideoAdPlayStart r", "onReward r",
                    "onRewardedVideoAdPlayEnd r", "onRewardedVideoAdPlayClosed r rewarded"));
}

// A listener belongs to a kind, not to a unit or a load, and is looked up when the callback is
// made. So i1, loaded while first was set, is told to second, and the rewarded kind keeps first.
TEST_F(NetworksTest, TopOnCallsOnlyTheLastListenerOfEachKindWhateverTheUnit) {
    Start();
    networks->TopOn().Init("app", "key");
    TopOnRecorder first(journal, "first");
    TopOnRecorder second(journal, "second");
    TopOnInterstitial& interstitial = networks->TopOn().Interstitial();
    interstitial.SetListener(&first);
    networks->TopOn().RewardedVideo().SetListener(&first);
    interstitial.Load("i1");
    interstitial.SetListener(&second);
    interstitial.Load("i2");
    networks->TopOn().RewardedVideo().Load("r1");
    RunSeconds(2.0);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("second: onInterstitialAdLoad i1", "second: onInterstitialAdLoad i2",
                            "first: onRewardedVideoAdLoaded r1"));

    // Callbacks of a show already on screen follow the listener too.
    journal.Clear();
    interstitial.Show("i1");
    RunSeconds(0.25);
    // Swapped while the ad is on screen: the open went to second, and the close must go to first.
    interstitial.SetListener(&first);
    RunSeconds(11.0);
    EXPECT_EQ(journal.Texts().front(), "second: onInterstitialAdShow i1");
    EXPECT_NE(journal.Find("first: onInterstitialAdClose i1"), nullptr);
    EXPECT_EQ(journal.Find("second: onInterstitialAdClose i1"), nullptr);
}

TEST_F(NetworksTest, UnityTellsEveryRegisteredListenerAboutEveryPlacement) {
    Start();
    UnityRecorder first(journal, "first");
    UnityRecorder second(journal, "second");
    UnityRecorder gone(journal, "gone");
    UnityAds& unity = networks->Unity();
    unity.AddListener(&first);
    unity.AddListener(&second);
    unity.AddListener(&gone);
    // Adding a listener twice must not double its calls: the list below has first once for each
    // event.
    unity.AddListener(&first);
    unity.RemoveListener(&gone);
    unity.Initialize("game", false);
    unity.IsReady("video");
    RunSeconds(2.0);
    EXPECT_TRUE(unity.IsReady("video"));
    unity.Show("video");
    // Ends just as the finish is reported, before the placement's next load could be answered.
    RunSeconds(10.5);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("first: OnUnityAdsReady video", "second: OnUnityAdsReady video",
                            "first: OnUnityAdsDidStart video", "second: OnUnityAdsDidStart video",
                            "first: OnUnityAdsDidFinish video Finished",
                            "second: OnUnityAdsDidFinish video Finished"));
}

TEST_F(NetworksTest, UnitySkipsAnInterstitialLeftBeforeItsEndAndPreloadsItsDashboard) {
    NetworkSettings settings = TestSettings();
    settings.unity.placements = {{"video", AdKind::Interstitial},
                                 {"rewardedVideo", AdKind::RewardedVideo},
                                 {"banner", AdKind::Banner}};
    Start(settings);
    networks->Headless().SetPolicy({false, 8.0, std::nullopt});
    UnityRecorder recorder(journal);
    networks->Unity().AddListener(&recorder);
    networks->Unity().Initialize("game", false);
    // Nothing asks IsReady here: the full-screen placements listed in the settings load by
    // themselves once the network is up, at 0.5 + 1 = 1.5 s. The banner placement brings no ready
    // call.
    RunSeconds(1.5);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("OnUnityAdsReady rewardedVideo", "OnUnityAdsReady video"));
    journal.Clear();
    // Past an interstitial's close button but not its end: skipped, though a rewarded one
    // would have paid at 6 s.
    networks->Unity().Show("video");
    // Opens at 0.25 s, leaves at 8.25 s and reports by 8.5 s, so 9 s ends before a further load
    // could be answered.
    RunSeconds(9.0);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("OnUnityAdsDidStart video", "OnUnityAdsDidFinish video Skipped"));
}

// A show without a loaded ad must not disturb anything else: the answer, if the network has one,
// comes in a later frame, nothing is presented and the screen stays free for other ads.
TEST_F(NetworksTest, ShowingWhatIsNotLoadedFailsByEachNetworksRules) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(AdNetworks&, Journal&)> show;
        // Empty when the network has no callback for it; the test then checks for silence.
        std::vector<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"AdMob interstitial: no event for it",
         [](AdNetworks&, Journal& j) {
             auto ad = std::make_shared<InterstitialAd>("i");
             Record(*ad, j);
             ad->Show();
             return ad;
         },
         {}},
        {"AdMob rewarded",
         [](AdNetworks&, Journal& j) {
             auto ad = std::make_shared<RewardedAd>("r");
             Record(*ad, j);
             ad->Show();
             return ad;
         },
         {"failed to show The ad is not ready to be shown."}},
        {"TopOn interstitial",
         [](AdNetworks& n, Journal& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().Interstitial().Show("i");
             return keep;
         },
         {"onInterstitialAdFailedToShow i"}},
        {"TopOn rewarded",
         [](AdNetworks& n, Journal& j) {
             auto keep = TopOnReady(n, j);
             n.TopOn().RewardedVideo().Show("r");
             return keep;
         },
         {"onRewardedVideoAdPlayFail r 4003 No ad is ready to show"}},
        {"Unity",
         [](AdNetworks& n, Journal& j) {
             auto keep = UnityReady(n, j);
             n.Unity().Show("video");
             return keep;
         },
         {"OnUnityAdsDidFinish video Failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        journal.Clear();
        const std::shared_ptr<void> keep = c.show(*networks, journal);
        EXPECT_THAT(journal.Texts(), IsEmpty());
        RunSeconds(0.5);
        EXPECT_EQ(journal.Texts(), c.answer);
        EXPECT_EQ(networks->Headless().FullScreenCount(), 0);
        EXPECT_FALSE(networks->Simulation().FullScreenBusy());
        run.Forget<AdNetworks>();
    }
}

TEST_F(NetworksTest, AShowFailsWhileAnotherFullScreenAdIsUpAndTheWaitingOneStaysLoaded) {
    Start();
    const auto topOn = TopOnReady(*networks, journal);
    networks->TopOn().Interstitial().Load("i");
    const auto ad = std::static_pointer_cast<RewardedAd>(AdmobRewarded(*networks, journal, "r"));
    RunSeconds(2.0);
    journal.Clear();
    networks->TopOn().Interstitial().Show("i");
    RunSeconds(1.0);
    ad->Show();
    RunSeconds(0.25);
    EXPECT_NE(journal.Find("failed to show Another full-screen ad is showing."), nullptr);
    // A refusal for a busy screen does not use the ad up; the game can show it later without
    // loading again.
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(NetworksTest, ShowFailuresUseUpAnAdMobAdButLeaveATopOnAdReady) {
    Start();
    const auto topOn = TopOnReady(*networks, journal);
    // This ending lets the load succeed and makes the show fail.
    networks->TopOn().Interstitial().Load("i_showfail");
    const auto ad =
        std::static_pointer_cast<RewardedAd>(AdmobRewarded(*networks, journal, "r_showfail"));
    RunSeconds(2.0);
    journal.Clear();
    networks->TopOn().Interstitial().Show("i_showfail");
    // Shown in the same frame: were the failed TopOn ad to hold the screen, this one would be told
    // that another ad is showing instead of its own failure.
    ad->Show();
    RunSeconds(0.25);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("onInterstitialAdFailedToPlayVideo i_showfail 4005 Video playback "
                            "failed",
                            "failed to show The ad failed to show."));
    EXPECT_FALSE(ad->IsLoaded());
    // Still ready: a second show fails to play again rather than finding nothing.
    networks->TopOn().Interstitial().Show("i_showfail");
    RunSeconds(0.25);
    EXPECT_EQ(journal.Texts().back(),
              "onInterstitialAdFailedToPlayVideo i_showfail 4005 Video playback failed");
    EXPECT_EQ(networks->Headless().FullScreenCount(), 0);
}

TEST_F(NetworksTest, AnAdMobInterstitialOpensReportsATapAsLeavingAndIsUsedUp) {
    NetworkSettings settings = TestSettings();
    settings.headless.clickAtSeconds = 1.0;
    Start(settings);
    networks->AdMob().Initialize(
        [this](const std::string& status) { journal.Note("initialised " + status); });
    InterstitialAd ad("i");
    Record(ad, journal);
    ad.LoadAd(AdRequest{});
    RunSeconds(2.0);
    EXPECT_TRUE(ad.IsLoaded());
    ad.Show();
    // Used up by the call itself, before the ad has opened, so a second show at once would find
    // nothing loaded.
    EXPECT_FALSE(ad.IsLoaded());
    RunSeconds(10.5);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("initialised Ready", "loaded", "opening", "leaving", "closed"));
    // The fixture's clock still stood at 0 when Initialize was called, so this is the start-up
    // time itself.
    EXPECT_DOUBLE_EQ(journal.Find("initialised Ready")->time, 0.5);
}

TEST_F(NetworksTest, AShowUnderWayOutlivesItsAdMobObjectAndAPendingLoadDoesNot) {
    Start();
    networks->AdMob().Initialize(nullptr);
    auto showing = std::make_unique<RewardedAd>("r");
    Record(*showing, journal);
    showing->LoadAd(AdRequest{});
    RunSeconds(2.0);
    showing->Show();
    RunSeconds(0.25);
    // The game replaces the object while its video plays, as a reload on show does.
    auto next = std::make_unique<RewardedAd>("r");
    Record(*next, journal);
    next->LoadAd(AdRequest{});
    // From here on both objects go: the show carries on and still calls what was recorded for it,
    // while the load, with 1 s to run, is dropped.
    showing.reset();
    next.reset();
    RunSeconds(11.0);
    EXPECT_THAT(journal.Texts(), ElementsAre("loaded", "opening", "reward 1 reward", "closed"));
}

TEST_F(NetworksTest, AnAdMobBannerShowsItselfOnLoadAndGoesWhenDestroyed) {
    Start();
    networks->AdMob().Initialize(nullptr);
    BannerView banner("b", AdSize::Banner(), AdPosition::Bottom);
    Record(banner, journal);
    banner.LoadAd(AdRequest{});
    // No Show is called: an AdMob banner goes on screen with its load, at 0.5 + 1 = 1.5 s.
    RunSeconds(1.5);
    const auto& onScreen = networks->Headless().OnScreen();
    ASSERT_EQ(onScreen.size(), 1u);
    // A copy of the pointer, so that the view can still be asked after Destroy has emptied the
    // list.
    const std::shared_ptr<AdView> strip = onScreen[0];
    EXPECT_EQ(strip->Kind(), AdKind::Banner);
    EXPECT_EQ(strip->Network(), "Admob");
    EXPECT_EQ(strip->Describe().edge, AdView::ScreenEdge::Bottom);
    EXPECT_EQ(strip->Describe().size, (engine::Vec2{480.0f, 75.0f}));
    EXPECT_FALSE(strip->Close()) << "an AdMob banner has no close button";

    // A tap takes the player to the advertiser and back, one step a frame.
    strip->Click();
    // Three steps of 0.25 s, one for each of opening, leaving and closed.
    RunSeconds(0.75);
    const std::vector<Journal::Entry>& entries = journal.Entries();
    ASSERT_THAT(journal.Texts(), ElementsAre("loaded", "opening", "leaving", "closed AdClosed"));
    EXPECT_LT(entries[1].frame, entries[2].frame);
    EXPECT_LT(entries[2].frame, entries[3].frame);

    banner.Destroy();
    EXPECT_THAT(networks->Headless().OnScreen(), IsEmpty());
    EXPECT_FALSE(strip->IsOpen());
    banner.LoadAd(AdRequest{});
    RunSeconds(2.0);
    EXPECT_EQ(journal.Texts().size(), 4u) << "a destroyed banner stays dead";
}

TEST_F(NetworksTest, ATopOnBannerShowsWhenAskedRefreshesAndReportsItsCloseButtonAndRemoval) {
    NetworkSettings settings = TestSettings();
    settings.topOn.banner.refreshSeconds = 5.0;
    Start(settings);
    const auto recorder = TopOnReady(*networks, journal);
    TopOnBanner& banner = networks->TopOn().Banner();
    // Nothing is loaded yet, so this has no effect, now or later: it is not remembered and carried
    // out when the load arrives.
    banner.Show("b", TopOnBanner::Position::Bottom);
    banner.Load("b", {NetworkSimulation::kScreenWidth, 100});
    RunSeconds(1.5);
    EXPECT_THAT(networks->Headless().OnScreen(), IsEmpty()) << "loaded is not shown";
    // Unlike a full-screen ad, the banner is up when the call returns, so the next line looks
    // without running a frame.
    banner.Show("b", TopOnBanner::Position::Bottom);
    ASSERT_EQ(networks->Headless().OnScreen().size(), 1u);
    const std::shared_ptr<AdView> strip = networks->Headless().OnScreen()[0];
    EXPECT_EQ(strip->Describe().size, (engine::Vec2{540.0f, 100.0f}));
    RunSeconds(5.0);
    // Here Close reports the tap on the button and returns true, but the view stays open until
    // Remove.
    EXPECT_TRUE(strip->Close());
    strip->Click();
    RunSeconds(0.25);
    EXPECT_THAT(journal.Texts(), ElementsAre("onAdLoad b", "onAdImpress b", "onAdAutoRefresh b",
                                             "onAdCloseButtonTapped b", "onAdClick b"));
    EXPECT_TRUE(strip->IsOpen()) << "the game removes it, not the tap";

    journal.Clear();
    banner.Remove("b");
    EXPECT_THAT(networks->Headless().OnScreen(), IsEmpty());
    banner.Show("b", TopOnBanner::Position::Bottom);
    // Longer than the 5 s refresh, so a banner still alive behind the scenes would give itself
    // away by refreshing.
    RunSeconds(6.0);
    EXPECT_THAT(journal.Texts(), ElementsAre("onAdClose b")) << "removed means loaded no more";
}

TEST_F(NetworksTest, AUnityBannerLoadsShowsAtTheTopAndHides) {
    Start();
    UnityAds& unity = networks->Unity();
    unity.Initialize("game", false);
    UnityBanner& banner = unity.Banner();
    banner.SetPosition(UnityBanner::Position::TopCenter);
    banner.Load("banner", {[this] { journal.Note("loaded"); },
                           [this](const std::string& m) { journal.Note("error " + m); }});
    RunSeconds(1.5);
    EXPECT_TRUE(unity.IsReady("banner"));
    // The second callback is handed over here but called when Hide takes the banner down.
    banner.Show("banner", {[this] { journal.Note("shown"); }, [this] { journal.Note("hidden"); }});
    ASSERT_EQ(networks->Headless().OnScreen().size(), 1u);
    EXPECT_EQ(networks->Headless().OnScreen()[0]->Describe().edge, AdView::ScreenEdge::Top);
    RunSeconds(0.25);
    banner.Hide(true);
    EXPECT_THAT(networks->Headless().OnScreen(), IsEmpty());
    RunSeconds(0.25);
    EXPECT_THAT(journal.Texts(), ElementsAre("loaded", "shown", "hidden"));
    EXPECT_FALSE(unity.IsReady("banner")) << "destroyed with the hide";
}

TEST_F(NetworksTest, AnAdObjectMadeWithoutNetworksInTheRunStopsTheProgram) {
    run.Forget<AdNetworks>();
    // The statement runs in a child process, whose death and message are checked while the test
    // itself goes on.
    EXPECT_DEATH(InterstitialAd("i"),
                 "no run context has a Nolt::advertisement::networks::AdNetworks");
}

}  // namespace
}  // namespace networks_test

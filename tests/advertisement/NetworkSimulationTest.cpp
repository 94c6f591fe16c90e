// The machinery under the SDKs: when deliveries come, how draws go, and the contract with a
// presenter that draws ads in a window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "engine/LoopTime.h"

namespace networks_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the simulated ad machinery by hand: the clock moves when Next() begins a frame of 0.25 s,
// and what is due is handed out when Poll() is called, so a test can step one without the other.
// The first three tests use the simulation alone for its delivery queue, its random draws and the
// order of a show's callbacks. The PresenterTest ones run whole networks through the shared
// fixture and look at the AdView: a presenter reads it and reports a close, and the callbacks
// follow in a later frame.
class Frames {
public:
    // A quarter second is exact in binary, so sums such as 0.25 + 0.25 carry no rounding and due
    // times can be met exactly.
    Frames() { time.SetFixedStep(0.25); }
    void Next() { time.BeginFrame(0.0); }
    engine::LoopTime time;
};

// Trace: "late" is due at 0.5 and "now" at 0. The frame at 0.25 delivers "now", which queues a
// third due at 0.25; the frame at 0.5 delivers that one first, then "late", though "late" was
// queued before it.
TEST(NetworkSimulationTest, DeliversInALaterFrameInOrderOfDueTime) {
    Frames frames;
    NetworkSimulation simulation(frames.time, TestSettings(),
                                 NetworkSimulation::Options::Deterministic());
    std::vector<std::string> delivered;
    simulation.Deliver(0.5, [&] { delivered.push_back("late"); });
    simulation.Deliver(0.0, [&] {
        delivered.push_back("now");
        simulation.Deliver(0.0, [&] { delivered.push_back("from a delivery"); });
    });
    // A delay of zero still waits for the next frame, so a caller is not called back before its
    // own call has returned.
    simulation.Poll();
    EXPECT_THAT(delivered, IsEmpty()) << "the frame of the call";

    frames.Next();
    simulation.Poll();
    simulation.Poll();
    EXPECT_THAT(delivered, ElementsAre("now")) << "queued while polling waits a frame";

    frames.Next();
    simulation.Poll();
    EXPECT_THAT(delivered, ElementsAre("now", "from a delivery", "late"));
    EXPECT_EQ(simulation.PendingCount(), 0u);
}

TEST(NetworkSimulationTest, DrawsFollowTheRatesTheSeedAndTheUnitIdMarkers) {
    Frames frames;
    NetworkSettings::Kind half;
    half.fillRate = 0.5;
    half.loadSecondsMin = 1.0;
    half.loadSecondsMax = 3.0;
    // A fresh simulation each time starts the random sequence at its seed again; sharing one would
    // make equal seeds give different runs.
    auto draw = [&](NetworkSimulation::Options options) {
        NetworkSimulation simulation(frames.time, TestSettings(), options);
        std::vector<NetworkSimulation::LoadOutcome> outcomes;
        for (int i = 0; i < 200; ++i) {
            outcomes.push_back(simulation.DrawLoad(half, "unit"));
        }
        return outcomes;
    };
    // Reduces outcomes to filled or not, so that latency plays no part in the comparisons; a no
    // fill and an error both count as false.
    auto fills = [](const std::vector<NetworkSimulation::LoadOutcome>& outcomes) {
        std::vector<bool> filled;
        for (const auto& outcome : outcomes) {
            filled.push_back(outcome.result == NetworkSimulation::LoadResult::Filled);
        }
        return filled;
    };

    const auto fixed = draw(NetworkSimulation::Options::Deterministic(3));
    EXPECT_EQ(fills(fixed), fills(draw(NetworkSimulation::Options::Deterministic(3))));
    EXPECT_NE(fills(fixed), fills(draw(NetworkSimulation::Options::Deterministic(4))));
    const std::vector<bool> fixedFills = fills(fixed);
    const auto filled = std::count(fixedFills.begin(), fixedFills.end(), true);
    // At a rate of 0.5, 200 draws fill 100 times on average with a deviation of about 7, so 70 and
    // 130 lie more than four deviations out. The seed is fixed, so the count does not vary between
    // runs.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    for (const auto& outcome : fixed) {
        EXPECT_EQ(outcome.seconds, 1.0) << "fixed latency is the shortest";
    }
    // One latency above 1.5 in the range 1 to 3 is enough to show that it is drawn and not stuck
    // at the shortest.
    bool spread = false;
    for (const auto& outcome : draw({5, false})) {
        EXPECT_GE(outcome.seconds, 1.0);
        EXPECT_LE(outcome.seconds, 3.0);
        spread = spread || outcome.seconds > 1.5;
    }
    EXPECT_TRUE(spread);

    NetworkSimulation simulation(frames.time, TestSettings(),
                                 NetworkSimulation::Options::Deterministic());
    NetworkSettings::Kind sure;  // always fills, never fails
    NetworkSettings::Kind never = sure;
    never.fillRate = 0.0;
    using Result = NetworkSimulation::LoadResult;
    // A marker counts in the middle of a unit id too, and outweighs the rates, here of a kind that
    // would fill.
    EXPECT_EQ(simulation.DrawLoad(sure, "a_nofill_b").result, Result::NoFill);
    EXPECT_EQ(simulation.DrawLoad(sure, "load_error").result, Result::Error);
    EXPECT_EQ(simulation.DrawLoad(sure, "").result, Result::Error);
    EXPECT_EQ(simulation.DrawLoad(never, "unit").result, Result::NoFill);
    EXPECT_EQ(simulation.DrawLoad(never, "unit", true).result, Result::Filled) << "test mode";
    // This marker leaves loading alone and comes into play when the ad is shown.
    EXPECT_EQ(simulation.DrawLoad(sure, "unit_showfail").result, Result::Filled);
    EXPECT_TRUE(simulation.DrawShowError(sure, "unit_showfail"));
    EXPECT_FALSE(simulation.DrawShowError(sure, "unit"));
}

TEST(NetworkSimulationTest, AClosePastTheRewardMomentPaysItOnceThoughItsDeliveryHadNotCome) {
    Frames frames;
    NetworkSimulation simulation(frames.time, TestSettings(),
                                 NetworkSimulation::Options::Deterministic());
    std::shared_ptr<AdView> view;
    // Hands the view out through a reference to the test's own pointer, so that pointer must be
    // declared first and outlive it.
    class Keep : public AdPresenter {
    public:
        explicit Keep(std::shared_ptr<AdView>& view) : view_(view) {}
        void Present(std::shared_ptr<AdView> view) override { view_ = std::move(view); }
        void Dismiss(const AdView&) override {}

    private:
        std::shared_ptr<AdView>& view_;
    } keep(view);
    simulation.SetPresenter(&keep);
    std::vector<std::string> told;
    NetworkSimulation::FullScreenCallbacks callbacks;
    callbacks.rewarded = [&] { told.push_back("rewarded"); };
    callbacks.videoEnded = [&] { told.push_back("ended"); };
    callbacks.closed = [&](bool completed, bool rewarded) {
        told.push_back(std::string("closed") + (completed ? " completed" : "") +
                       (rewarded ? " rewarded" : ""));
    };
    NetworkSettings::Kind behaviour = TestSettings().topOn.rewardedVideo;
    behaviour.rewardAtSeconds.reset();  // at the end
    ASSERT_TRUE(simulation.ShowFullScreen(
        NetworkSimulation::FullScreenDescription("TopOn", AdKind::RewardedVideo, behaviour, "r"),
        callbacks));
    // Refused although the first is not on screen yet: the screen is taken from the moment a show
    // is accepted.
    EXPECT_FALSE(simulation.ShowFullScreen(
        NetworkSimulation::FullScreenDescription("TopOn", AdKind::Interstitial, behaviour, "i"),
        callbacks))
        << "one full-screen ad at a time";
    frames.Next();
    simulation.Poll();
    ASSERT_NE(view, nullptr);
    // Forty frames of 0.25 s play the 10 s video to its end without a poll, so reward and end are
    // due but undelivered.
    for (int i = 0; i < 40; ++i) {
        frames.Next();
    }
    // The end is reached in this frame, and the player closes before the poll comes round.
    ASSERT_TRUE(view->Close());
    for (int i = 0; i < 3; ++i) {
        frames.Next();
        simulation.Poll();
    }
    EXPECT_THAT(told, ElementsAre("rewarded", "ended", "closed completed rewarded"));
}

// Stands in for the window's overlay: draws nothing, keeps what it is given, never closes.
class WindowPresenter : public AdPresenter {
public:
    // The shared pointer keeps each view valid here after the simulation has let go of it.
    void Present(std::shared_ptr<AdView> view) override { presented.push_back(view); }
    void Dismiss(const AdView& view) override { dismissed.push_back(&view); }

    std::vector<std::shared_ptr<AdView>> presented;
    std::vector<const AdView*> dismissed;
};

class PresenterTest : public NetworkFixture {};

TEST_F(PresenterTest, AWindowPresenterReadsTheViewEachFrameAndOnlyReportsThePlayersClose) {
    Start();
    WindowPresenter window;
    networks->SetPresenter(&window);
    TopOnRecorder recorder(journal);
    networks->TopOn().Init("app", "key");
    networks->TopOn().RewardedVideo().SetListener(&recorder);
    networks->TopOn().RewardedVideo().Load("r");
    RunSeconds(2.0);
    networks->TopOn().RewardedVideo().Show("r");
    EXPECT_THAT(window.presented, IsEmpty()) << "opens in a later frame";
    RunSeconds(0.25);
    ASSERT_EQ(window.presented.size(), 1u);
    const std::shared_ptr<AdView> view = window.presented[0];
    EXPECT_TRUE(view->IsFullScreen());
    EXPECT_EQ(view->Kind(), AdKind::RewardedVideo);
    EXPECT_EQ(view->Network(), "TopOn");
    EXPECT_EQ(view->UnitId(), "r");
    EXPECT_EQ(view->Describe().videoSeconds, 10.0);
    EXPECT_EQ(view->Describe().closeButtonSeconds, 2.0);
    EXPECT_EQ(view->Describe().rewardSeconds, 6.0);
    EXPECT_EQ(view->Describe().size, (engine::Vec2{540.0f, 960.0f}));

    RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(view->Progress(), 0.1);
    EXPECT_FALSE(view->CloseButtonShown());
    EXPECT_EQ(view->SecondsUntilCloseButton(), 1.0);
    EXPECT_FALSE(view->Close()) << "no close button yet";
    RunSeconds(6.0);
    EXPECT_TRUE(view->RewardEarned());
    EXPECT_NE(journal.Find("onReward r"), nullptr);

    // Nobody closes a window's ad but the player.
    RunSeconds(20.0);
    // The ad has been up for 1 + 6 + 20 = 27 s: progress stops at 1, and an ad whose video is over
    // stays up until closed.
    EXPECT_TRUE(view->IsOpen());
    EXPECT_DOUBLE_EQ(view->Progress(), 1.0);
    EXPECT_EQ(journal.Find("onRewardedVideoAdPlayClosed r rewarded"), nullptr);

    EXPECT_TRUE(view->Close());
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(view->Close()) << "once";
    EXPECT_THAT(window.dismissed, IsEmpty()) << "dismissed in a later frame";
    RunSeconds(0.25);
    EXPECT_THAT(window.dismissed, ElementsAre(view.get()));
    EXPECT_NE(journal.Find("onRewardedVideoAdPlayClosed r rewarded"), nullptr);
    EXPECT_FALSE(networks->Simulation().FullScreenBusy());
}

TEST_F(PresenterTest, AViewClosedEarlyStopsItsClockAndANetworkThatGoesEndsItsViews) {
    Start();
    WindowPresenter window;
    networks->SetPresenter(&window);
    networks->AdMob().Initialize(nullptr);
    RewardedAd ad("r");
    Record(ad, journal);
    ad.LoadAd(AdRequest{});
    RunSeconds(2.0);
    ad.Show();
    RunSeconds(3.25);
    ASSERT_EQ(window.presented.size(), 1u);
    const std::shared_ptr<AdView> closed = window.presented[0];
    EXPECT_TRUE(closed->Close());
    RunSeconds(2.0);
    // Opened 0.25 s after Show and closed 3 s later; the 2 s since then are not counted. The
    // reward moment at 6 s was not reached.
    EXPECT_DOUBLE_EQ(closed->Elapsed(), 3.0);
    EXPECT_FALSE(closed->RewardEarned());
    EXPECT_THAT(journal.Texts(), ElementsAre("loaded", "opening", "closed"));

    ad.LoadAd(AdRequest{});
    RunSeconds(1.0);
    ad.Show();
    RunSeconds(1.0);
    ASSERT_EQ(window.presented.size(), 2u);
    const std::shared_ptr<AdView> open = window.presented[1];
    // The networks go while the window still holds their view.
    run.Forget<AdNetworks>();
    networks.reset();
    // The view outlives the networks through the pointers held here, so its calls must do nothing
    // now rather than reach back into them.
    EXPECT_FALSE(open->IsOpen());
    EXPECT_FALSE(open->Close());
    open->Click();
    EXPECT_DOUBLE_EQ(open->Elapsed(), 0.75);
}

TEST_F(PresenterTest, TheHeadlessPresenterClosesByItsPolicyWhenTheNetworkLetsIt) {
    struct Case {
        const char* name;
        // In order: whether to watch to the end, the second at which to close otherwise, and the
        // second at which to tap, if any.
        NetworkSettings::Headless policy;
        double closedAfter;  // seconds from the video's start to the close callback
        bool clicked;
    };
    // The callback comes one step of 0.25 s after the close: 10 s gives 10.25 and 3 s gives 3.25.
    // A wish to leave at 0 s waits for the close button at 2 s, which gives 2.25.
    const std::vector<Case> cases = {
        {"to the end", {true, 0.0, std::nullopt}, 10.25, false},
        {"early", {false, 3.0, std::nullopt}, 3.25, false},
        {"early, but not before the close button", {false, 0.0, std::nullopt}, 2.25, false},
        {"with a tap", {true, 0.0, 1.0}, 10.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkSettings settings = TestSettings();
        settings.headless = c.policy;
        Start(settings);
        journal.Clear();
        TopOnRecorder recorder(journal);
        networks->TopOn().Init("app", "key");
        networks->TopOn().Interstitial().SetListener(&recorder);
        networks->TopOn().Interstitial().Load("i");
        RunSeconds(2.0);
        networks->TopOn().Interstitial().Show("i");
        RunSeconds(12.0);
        const Journal::Entry* shown = journal.Find("onInterstitialAdShow i");
        const Journal::Entry* closed = journal.Find("onInterstitialAdClose i");
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(closed, nullptr);
        EXPECT_DOUBLE_EQ(closed->time - shown->time, c.closedAfter);
        EXPECT_EQ(journal.Find("onInterstitialAdClick i") != nullptr, c.clicked);
        EXPECT_EQ(journal.Find("onInterstitialAdEndPlayingVideo i") != nullptr,
                  c.closedAfter > 10.0);
        // The recorder dies with this turn of the loop while the networks may live on past it, so
        // it must not stay registered.
        networks->TopOn().Interstitial().SetListener(nullptr);
        run.Forget<AdNetworks>();
    }
}

}  // namespace
}  // namespace networks_test

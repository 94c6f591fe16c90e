/*
 * Plays rewarded videos through AdsControl on simulated ad networks and checks what reaches the
 * caller's callback and the player. A typical test wakes a bridge, lets three seconds pass so that
 * an ad loads, requests a video and lets time run on, while calls_ and notices_ collect the
 * outcome. The remote tests put a loopback HTTP server behind the configuration addresses and
 * count what the waking bridge asks for. The last test parses the shipped configuration file
 * itself, without a fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "LoopbackServer.h"
#include "advertisement/AdsControl.h"
#include "advertisement/NOLTManager.h"
#include "engine/Node.h"
#include "engine/WebClient.h"
#include "services/NOLTUtil.h"
#include "services/ServerSettings.h"

namespace {

using advertisement::AdsControl;
using facade_test::GbConfig;
using Nolt::NOLTManager;
using Nolt::ServerSettings;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class AdsControlTest : public facade_test::FacadeFixture {
protected:
    // The configuration has to be shipped before Wake, which starts the framework that reads it. A
    // derived fixture or test may ship another one until then.
    AdsControlTest() { Ship(GbConfig("a", R"("uselocal": true)")); }

    // Restarts with these network settings and wakes the bridge.
    AdsControl& Wake(networks_test::NetworkSettings settings = networks_test::TestSettings()) {
        // The order matters: the old Run goes first, then the context's entry for the networks,
        // then the networks themselves, so that no lookup can find a destroyed object. The new Run
        // follows Start. Note that run_ and run are two different objects.
        run_.reset();
        run.Forget<Nolt::advertisement::networks::AdNetworks>();
        networks.reset();
        Start(std::move(settings));
        run_ = std::make_unique<Run>(clock_);
        return WakeAnother();
    }

    // Adds one more bridge to the running scene without restarting anything, under the same node
    // name as the first.
    AdsControl& WakeAnother() {
        engine::Node& node = scene.Root().AddChild("AdsControl");
        AdsControl& control = node.AddComponent<AdsControl>(loop.Tasks());
        // Set before Awake, so that a notice raised while waking is recorded too.
        control.notice = [this](std::string_view id) { notices_.emplace_back(id); };
        control.Awake();
        return control;
    }

    // A request whose callback notes each call with the time it came.
    void Request(AdsControl& control, std::optional<std::string> placement = std::nullopt) {
        // Without a placement the bridge falls back to its default, which the tests see as
        // gethint_rv becoming pending.
        control.PlayDelegateRewardVideo(
            [this](bool rewarded) {
                // Tests rely on this wording: starts_with tells the two outcomes apart, and
                // substr(12) cuts off "rewarded at " to read the time.
                calls_.push_back((rewarded ? "rewarded at " : "not rewarded at ") +
                                 std::to_string(Now()));
            },
            std::move(placement));
    }

    std::vector<std::string> calls_;
    // The notices shown to the player, by text id.
    std::vector<std::string> notices_;
};

TEST_F(AdsControlTest, ACompletedVideoCallsBackOnceOnCloseWithTheReward) {
    AdsControl& control = Wake();
    EXPECT_EQ(AdsControl::Instance(), &control);
    Seconds(3);
    ASSERT_TRUE(control.GetRewardAvailable());

    Request(control);
    // Nine seconds on, the reward has been earned but the video is still open, so the callback
    // must wait. Five more make 14, past the close at 10 s.
    const double shownAt = Now();
    // The reward comes at 6 s, the video ends at 10 s: nothing is called before that.
    Seconds(9);
    EXPECT_THAT(calls_, IsEmpty());
    EXPECT_TRUE(control.IsPending("gethint_rv"));
    Seconds(5);

    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(calls_[0].starts_with("rewarded at "));
    EXPECT_GE(std::stod(calls_[0].substr(12)), shownAt + 10);
    EXPECT_FALSE(control.IsPending("gethint_rv"));
    EXPECT_THAT(Texts(AdsControl::TAG), Contains("onAdFinished"));
    EXPECT_THAT(notices_, IsEmpty()) << "the ad itself told the player";
}

TEST_F(AdsControlTest, AVideoClosedBeforeItsRewardCallsBackWithout) {
    networks_test::NetworkSettings settings = networks_test::TestSettings();
    settings.headless.watchToEnd = false;
    // Closing at 3 s comes before the reward at 6 s, so the close has no reward to pass on and the
    // player is told why.
    settings.headless.closeAtSeconds = 3;
    AdsControl& control = Wake(settings);
    Seconds(3);
    ASSERT_TRUE(control.GetRewardAvailable());

    Request(control);
    Seconds(30);

    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(calls_[0].starts_with("not rewarded"));
    EXPECT_THAT(notices_, ElementsAre("adclosedearly"));
}

TEST_F(AdsControlTest, ASecondRequestWhileOneIsPendingIsRefused) {
    AdsControl& control = Wake();
    Seconds(3);
    Request(control, "gethint_rv");
    // Forgets the reports of the first request, so that any reportEvent seen below would have to
    // come from the second.
    host_.Clear();

    // No placement is named here, yet it collides with the explicit gethint_rv above, because both
    // mean the same placement. The refused callback is dropped altogether: it isn't called with
    // false either.
    control.PlayDelegateRewardVideo([this](bool) { calls_.push_back("second"); });

    // Refused before anything is shown or loaded.
    EXPECT_TRUE(host_.CallsTo("reportEvent").empty());
    Seconds(15);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(calls_[0].starts_with("rewarded"));
}

TEST_F(AdsControlTest, AVideoThatCannotBeShownEndsWithoutRewardAndBlocksNothing) {
    AdsControl& control = Wake();
    // Nothing loaded yet: the request starts a load and ends at once.
    Request(control);
    // No time has passed since the request, so the callback ran inside the call itself. Callers
    // must be ready for that.
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(calls_[0].starts_with("not rewarded"));
    EXPECT_FALSE(control.IsPending("gethint_rv"));
    EXPECT_THAT(notices_, ElementsAre("noavatm"));

    Seconds(3);
    Request(control);
    Seconds(15);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_TRUE(calls_[1].starts_with("rewarded"));
    EXPECT_THAT(notices_, ElementsAre("noavatm"));
}

TEST_F(AdsControlTest, AVideoThatFailsToShowGrantsNothingAndALaterRequestWorks) {
    networks_test::NetworkSettings settings = networks_test::TestSettings();
    // A rate of 1.0 makes every show fail while loading still works, which is why the reward
    // counts as available before the request.
    settings.admob.rewardedVideo.showErrorRate = 1.0;
    AdsControl& control = Wake(settings);
    Seconds(3);
    ASSERT_TRUE(control.GetRewardAvailable());

    Request(control);
    Seconds(15);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(calls_[0].starts_with("not rewarded"));
    EXPECT_FALSE(control.IsPending("gethint_rv"));
    EXPECT_THAT(notices_, ElementsAre("noavatm")) << "the player saw no ad";

    // The next request is taken and, failing again, ends again.
    Request(control);
    Seconds(15);
    EXPECT_EQ(calls_.size(), 2u);
    EXPECT_THAT(notices_, ElementsAre("noavatm", "noavatm"));
}

TEST_F(AdsControlTest, OnlyTheFirstBridgeStaysAndTheFrameworkStartsOnce) {
    AdsControl& first = Wake();
    // Cleared after the first wake, so the single "NOLTManager init" line below was written by the
    // second one. The run count staying at 1 shows that this repeated init doesn't start the
    // framework again.
    test_.log.ClearRecent();

    AdsControl& second = WakeAnother();
    // Kept for comparing addresses and never dereferenced, as the second node need not live on.
    engine::Node* secondNode = &second.GetNode();

    EXPECT_EQ(AdsControl::Instance(), &first);
    EXPECT_EQ(scene.Find("/AdsControl"), &first.GetNode());
    EXPECT_NE(scene.Find("/AdsControl"), secondNode);
    EXPECT_EQ(Nolt::NOLTUtil::AppRunCount(), 1);
    EXPECT_THAT(ManagerTexts(), ElementsAre("NOLTManager init"));
    Frames(1);
    EXPECT_EQ(AdsControl::Instance(), &first);
}

// --- The refresh the bridge starts ----------------------------------------------------------

class AdsControlRemoteTest : public AdsControlTest {
protected:
    AdsControlRemoteTest() {
        loop.SetWebClient(&web_);
        for (std::string_view path :
             {ServerSettings::GBCONFIG_PATH, ServerSettings::ADCONFIG_PATH}) {
            server_.Routes().Post(std::string(path),
                                  [this](const httplib::Request&, httplib::Response& response) {
                                      // Handlers run on the server's own threads, hence the atomic
                                      // counter.
                                      ++requests_;
                                      response.status = 404;
                                  });
        }
        EXPECT_TRUE(server_.Start());
        test_.context.servers.configServer = server_.Origin();
        test_.context.web = &web_;
    }
    // Stops the server while the members its handlers use through this are still alive.
    ~AdsControlRemoteTest() override { server_.Stop(); }

    std::atomic<int> requests_{0};
    LoopbackServer server_;
    engine::WebClient web_;
};

TEST_F(AdsControlRemoteTest, UseLocalMakesNoRequestAtAllAndSaysWhyTheServerIsIgnored) {
    Wake();
    // Waiting for a request that must not come: false means the whole 500 ms passed without one.
    EXPECT_FALSE(FramesUntil([this] { return requests_ > 0; }, std::chrono::milliseconds(500)));
    EXPECT_EQ(requests_, 0);
    EXPECT_TRUE(Logged(engine::Log::Level::Warning,
                       "updateRemoteConfig skipped: the framework configuration sets uselocal, "
                       "so " +
                           *test_.context.servers.GbConfigUrl() + " is not asked"))
        << testing::PrintToString(ManagerTexts());
}

TEST_F(AdsControlTest, UseLocalWithNoServerNamedSaysNothingAboutIt) {
    Wake();
    EXPECT_THAT(ManagerTexts(), testing::Not(Contains(testing::HasSubstr("skipped"))));
}

TEST_F(AdsControlRemoteTest, WithoutUseLocalBothConfigurationsAreAsked) {
    // Replaces the configuration shipped by the base constructor, before Wake starts the framework
    // on it.
    Ship(GbConfig("a", R"("uselocal": false)"));
    Wake();
    EXPECT_TRUE(FramesUntil([this] { return requests_ == 2; }));
}

// With no server named nothing is asked anyway, so the shipped file must not silence one that is.
TEST(ShippedFrameworkConfiguration, LetsANamedServerBeAsked) {
    std::ifstream in(std::string(KT_DEFAULT_CONTENT_DIR) + "/gbcfg.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto config = NOLTManager::parseGbConfig(text);
    ASSERT_TRUE(config) << config.error;
    // A missing key reads as false as well, so the file may leave uselocal out.
    EXPECT_EQ(config.value->value("uselocal", false), false);
    EXPECT_FALSE((*config.value)["channel"].get<std::string>().empty());
}

}  // namespace

// The ad overlay in the game scene: ads shown through the simulated SDKs open it, it follows
// their progress and close button, and it hands the player's taps and the back key back to
// the networks. The networks are deterministic and the overlay presents, as in the window.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AdGameFixture.h"
#include "Declared.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/BannerView.h"
#include "advertisement/networks/InterstitialAd.h"
#include "advertisement/networks/RewardedAd.h"
#include "app/AdOverlay.h"
#include "app/GameScene.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"

namespace {

namespace ads = Nolt::advertisement::networks;

// These are scene paths, not nodes, so they stay usable across relaunches: At looks the node up
// again in the current game's scene on each use.
const std::string kFullScreen = Declared("AdOverlay", "FullScreen");
const std::string kCard = Declared("AdOverlay", "FullScreen/Card");
const std::string kSponsored = Declared("AdOverlay", "FullScreen/Card/Sponsored");
const std::string kNetwork = Declared("AdOverlay", "FullScreen/Card/Network");
const std::string kRewardNote = Declared("AdOverlay", "FullScreen/Card/Reward");
const std::string kFill = Declared("AdOverlay", "FullScreen/Card/Progress/Fill");
const std::string kCountdown = Declared("AdOverlay", "FullScreen/Countdown");
const std::string kClose = Declared("AdOverlay", "FullScreen/Close");

// Shows ads directly through the network classes instead of the game's own screens, so each test
// chooses the kind of ad and counts its events itself.
class AdOverlayTest : public AdGameFixture {
protected:
    AdOverlayTest() : AdGameFixture("kt-adoverlay") {}

    // Replaces any running game, so references into the old one end here. AdMob is initialized
    // before a test creates its first ad.
    void Launch(bool headlessAds = false) {
        LaunchGame(headlessAds);
        game->Ads().AdMob().Initialize(nullptr);
    }

    // Loads until the network fills: the content's fill rates are below 1.
    template <class Ad>
    void LoadFilled(Ad& ad) {
        // Both outcomes set the same flag, so a refused load ends the wait at once instead of
        // using up its ten seconds.
        bool answered = false;
        const engine::ListenerId loaded = ad.OnAdLoaded().Add([&] { answered = true; });
        const engine::ListenerId failed =
            ad.OnAdFailedToLoad().Add([&](const std::string&) { answered = true; });
        // At most 20 requests, each given up to ten seconds of game time; an ad that is already
        // loaded makes none.
        for (int attempt = 0; attempt < 20 && !ad.IsLoaded(); ++attempt) {
            // Cleared before the request, so an answer that came during LoadAd itself would still
            // count.
            answered = false;
            ad.LoadAd({});
            PlayUntil([&] { return answered; }, 10.0);
        }
        // The handlers capture the local flag by reference and the ad outlives this call, so they
        // have to go before it returns.
        ad.OnAdLoaded().Remove(loaded);
        ad.OnAdFailedToLoad().Remove(failed);
        ASSERT_TRUE(ad.IsLoaded());
    }

    // The filled share of the progress bar, from 0 to 1.
    float Fill() { return At(kFill).GetComponent<engine::Picture>()->FillAmount(); }
    app::AdOverlay& Overlay() { return *At(Declared("AdOverlay")).GetComponent<app::AdOverlay>(); }
    // The settings belong to the running game, so fetch them again after each Launch.
    const ads::NetworkSettings::Kind& Admob(ads::AdKind kind) {
        return game->Ads().Simulation().Settings().admob.For(kind);
    }
};

TEST_F(AdOverlayTest, ARewardedVideoPlaysInTheOverlayUntilThePlayerClosesIt) {
    struct Case {
        const char* what;
        bool watchToEnd;
        int rewards;
    };
    for (const Case& c :
         {Case{"closed as soon as allowed", false, 0}, Case{"watched to the end", true, 1}}) {
        SCOPED_TRACE(c.what);
        Launch();
        const ads::NetworkSettings::Kind& video = Admob(ads::AdKind::RewardedVideo);
        // The steps before the close button is expected take up to about 2.1 seconds: 0.1 to open,
        // two plays of one second and two frames. A wait above three seconds keeps them all inside
        // the countdown.
        ASSERT_GT(video.CloseButtonAt(), 3.0) << "the content's close button should wait";
        // With the button due before the reward, closing at the first chance must earn nothing,
        // which the first case relies on.
        ASSERT_LT(video.CloseButtonAt(), video.RewardAt());

        int opened = 0;
        int rewards = 0;
        int closed = 0;
        // Declared after the counters its handlers capture, so it is destroyed before them, and at
        // the end of each round, before the next Launch replaces the game.
        ads::RewardedAd ad("rewarded-unit");
        ad.OnAdOpening().Add([&] { ++opened; });
        ad.OnUserEarnedReward().Add([&](const ads::Reward&) { ++rewards; });
        ad.OnAdClosed().Add([&] { ++closed; });
        LoadFilled(ad);
        // Loading alone must not open the overlay; only Show does.
        EXPECT_FALSE(Shown(kFullScreen));

        ad.Show();
        ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.1));
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(TextAt(kSponsored), "Sponsored");
        EXPECT_EQ(TextAt(kNetwork), "Admob");
        EXPECT_EQ(TextAt(kRewardNote), "Keep watching for your reward");

        // The bar follows the video.
        Play(1.0);
        const float afterOne = Fill();
        Play(1.0);
        const float afterTwo = Fill();
        EXPECT_GT(afterOne, 0.0f);
        // Taking the difference of two readings cancels the unknown moment the video started. For
        // a 30 second video, one second would move the bar by 1/30, about 0.033.
        EXPECT_NEAR(afterTwo - afterOne, 1.0 / video.videoSeconds, 1e-4);

        // Until the network allows it there is a countdown, and neither a tap nor the back key
        // gets the player out; the back key does not reach the game under the ad either.
        EXPECT_FALSE(Shown(kClose));
        ASSERT_TRUE(Shown(kCountdown));
        const double elapsed = Overlay().FullScreenView()->Elapsed();
        // Rounded up, so 2.4 seconds left reads "Close in 3s" and the text does not reach zero
        // while there is still time to wait.
        EXPECT_EQ(TextAt(kCountdown),
                  fmt::format("Close in {}s",
                              static_cast<int>(std::ceil(video.CloseButtonAt() - elapsed))));
        EXPECT_FALSE(Click(kClose));
        game->BackKey();
        // Two frames give a wrongly accepted key press time to take effect before the checks.
        Play(2 * kFrame);
        EXPECT_TRUE(Shown(kFullScreen));
        EXPECT_FALSE(game->QuitRequested());
        EXPECT_EQ(closed, 0);

        // Then the close button takes the countdown's place, on time.
        ASSERT_TRUE(PlayUntil([&] { return Shown(kClose); }, video.CloseButtonAt()));
        EXPECT_FALSE(Shown(kCountdown));
        // PlayUntil looks once per frame, so the button can be noticed slightly after its due
        // time; two frames of tolerance cover that.
        EXPECT_NEAR(Overlay().FullScreenView()->Elapsed(), video.CloseButtonAt(), 2 * kFrame);
        if (c.watchToEnd) {
            // The player sees the reward come before closing.
            ASSERT_TRUE(PlayUntil([&] { return TextAt(kRewardNote) == "Reward earned!"; },
                                  video.videoSeconds));
            EXPECT_FLOAT_EQ(Fill(), 1.0f);
        }

        EXPECT_TRUE(Click(kClose));
        // No frame has run since the tap, so the click itself must hide the overlay. The closed
        // event may follow within half a second.
        EXPECT_FALSE(Shown(kFullScreen)) << "the overlay goes with the tap";
        EXPECT_TRUE(PlayUntil([&] { return closed == 1; }, 0.5));
        // Counted only after the close has been reported, so a reward handed out on closing would
        // be caught too.
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_FALSE(Shown(kFullScreen));
        // The view exists only while a full-screen ad is up, which is why the earlier reads of
        // Elapsed come before the close.
        EXPECT_EQ(Overlay().FullScreenView(), nullptr);
    }
}

// Taps on the card are reported as leaving for the advertiser and do not close the ad. The back
// key is swallowed until the close button shows, then closes the ad, and reaches the game only on
// the next press.
TEST_F(AdOverlayTest, AnInterstitialTakesTapsOnItsCardAndTheBackKeyClosesItOnceItMay) {
    Launch();
    const ads::NetworkSettings::Kind& interstitial = Admob(ads::AdKind::Interstitial);
    int leftForTheAdvertiser = 0;
    int closed = 0;
    ads::InterstitialAd ad("interstitial-unit");
    ad.OnAdLeavingApplication().Add([&] { ++leftForTheAdvertiser; });
    ad.OnAdClosed().Add([&] { ++closed; });
    LoadFilled(ad);

    ad.Show();
    ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.1));
    EXPECT_FALSE(Shown(kRewardNote)) << "nothing to earn from an interstitial";
    EXPECT_TRUE(Click(kCard));
    EXPECT_TRUE(PlayUntil([&] { return leftForTheAdvertiser == 1; }, 0.5));

    game->BackKey();
    Play(0.1);
    EXPECT_TRUE(Shown(kFullScreen));
    ASSERT_TRUE(PlayUntil([&] { return Shown(kClose); }, interstitial.CloseButtonAt()));
    game->BackKey();
    // Checked without running a frame: the key hides the overlay as directly as a tap on the close
    // button does.
    EXPECT_FALSE(Shown(kFullScreen));
    EXPECT_TRUE(PlayUntil([&] { return closed == 1; }, 0.5));
    // The press that closed the ad must not also count as a request to quit.
    EXPECT_FALSE(game->QuitRequested());

    game->BackKey();
    EXPECT_TRUE(game->QuitRequested()) << "with the ad gone the key is the game's again";
}

TEST_F(AdOverlayTest, ABannerIsAStripAlongItsEdgeUntilTheGameRemovesIt) {
    Launch();
    struct Case {
        ads::AdPosition position;
        std::string strip;  // the banner strip of the overlay's file
        std::string other;
    };
    for (const Case& c : {Case{ads::AdPosition::Top, "BannerTop", "BannerBottom"},
                          Case{ads::AdPosition::Bottom, "BannerBottom", "BannerTop"}}) {
        SCOPED_TRACE(c.strip);
        const std::string strip = Declared("AdOverlay", c.strip);
        int opened = 0;
        ads::BannerView banner("banner-unit", ads::AdSize::Banner(), c.position);
        banner.OnAdOpening().Add([&] { ++opened; });
        // A failed load asks again from its own handler, so requests repeat until one fills; the
        // 30 seconds below cover all of them together.
        banner.OnAdFailedToLoad().Add([&](const std::string&) { banner.LoadAd({}); });
        banner.LoadAd({});
        // There is no Show call: a loaded banner puts itself on screen.
        ASSERT_TRUE(PlayUntil([&] { return Shown(strip); }, 30.0));
        EXPECT_FALSE(Shown(Declared("AdOverlay", c.other)));
        EXPECT_FALSE(Shown(kFullScreen)) << "a banner leaves the game playable";
        EXPECT_EQ(TextAt(Declared("AdOverlay", c.strip + "/Sponsored")), "Sponsored");
        EXPECT_EQ(TextAt(Declared("AdOverlay", c.strip + "/Network")), "Admob");
        EXPECT_FALSE(Shown(Declared("AdOverlay", c.strip + "/Close")))
            << "AdMob banners cannot be closed";

        // 320 x 50 points, flush with its edge of the canvas.
        const engine::Node& node = At(strip);
        // The canvas has 1.5 units to a point here: 320 x 1.5 = 480 and 50 x 1.5 = 75.
        EXPECT_FLOAT_EQ(node.size.x, 480.0f);
        EXPECT_FLOAT_EQ(node.size.y, 75.0f);
        // The node's position is its centre and y grows downwards. A top strip centred at 37.5
        // starts at 0; a bottom one centred at 922.5 starts at 885 and ends at 960, the canvas
        // height.
        const float top = node.WorldPosition().y - node.size.y / 2;
        EXPECT_FLOAT_EQ(c.position == ads::AdPosition::Top ? top : top + node.size.y,
                        c.position == ads::AdPosition::Top ? 0.0f : 960.0f);

        EXPECT_TRUE(Click(strip));
        EXPECT_TRUE(PlayUntil([&] { return opened == 1; }, 0.5));

        banner.Destroy();
        // Destroy takes the strip away at once, with no frame in between.
        EXPECT_FALSE(Shown(strip));
    }
}

// With headless ads the ad counts as on screen in the headless presenter while the overlay stays
// hidden, and it closes with no tap.
TEST_F(AdOverlayTest, HeadlessRunsWatchTheirAdsWithoutAPlayer) {
    Launch(/*headlessAds=*/true);
    const ads::NetworkSettings::Kind& video = Admob(ads::AdKind::RewardedVideo);
    int rewards = 0;
    int closed = 0;
    ads::RewardedAd ad("rewarded-unit");
    ad.OnUserEarnedReward().Add([&](const ads::Reward&) { ++rewards; });
    ad.OnAdClosed().Add([&] { ++closed; });
    LoadFilled(ad);

    ad.Show();
    Play(0.1);
    EXPECT_EQ(game->Ads().Headless().FullScreenCount(), 1);
    EXPECT_FALSE(Shown(kFullScreen));
    game->BackKey();
    EXPECT_FALSE(game->QuitRequested()) << "the ad holds the back key headless too";

    EXPECT_TRUE(PlayUntil([&] { return closed == 1; }, video.videoSeconds + 1.0));
    // The settings decide whether a headless ad is watched to its end, so the expected reward is
    // read from them and not fixed here.
    EXPECT_EQ(rewards, game->Ads().Simulation().Settings().headless.watchToEnd ? 1 : 0);
}

// The networks must not keep pointing at an overlay that has been destroyed, so presenting falls
// back to the headless presenter, which belongs to the networks themselves.
TEST_F(AdOverlayTest, AnOverlayThatGoesHandsItsAdsBackToTheHeadlessPresenter) {
    Launch();
    ads::AdNetworks& networks = game->Ads();
    EXPECT_EQ(networks.Simulation().Presenter(), &Overlay());

    ASSERT_TRUE(game->Scene().Destroy(At(Declared("AdOverlay"))));
    // The presenter is checked only after the flush. Overlay() cannot be used from here on, as its
    // node is gone.
    game->Scene().FlushDestroyed();
    EXPECT_EQ(networks.Simulation().Presenter(), &networks.Headless());
}

// The networks end with their game, an ad on screen or not, so no later game or test reaches
// them through the run context.
TEST_F(AdOverlayTest, AGameThatEndsDuringAnAdLeavesNoNetworksBehind) {
    Launch();
    {
        // The inner block destroys the ad object while its video is on screen, so it does not
        // outlive the networks that end with the game below.
        ads::RewardedAd ad("rewarded-unit");
        LoadFilled(ad);
        ad.Show();
        ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.1));
    }
    // Kept only to compare addresses while the game runs; it dangles after the reset.
    const ads::AdNetworks* running = &game->Ads();
    ASSERT_EQ(&ads::AdNetworks::Current(), running);
    game.reset();
    // The run context is a fixture member and outlives the game, so it can still be asked; Find
    // answers null when no networks are registered.
    EXPECT_EQ(engine::RunContext::Current().Find<ads::AdNetworks>(), nullptr);
}

}  // namespace

// The rewarded video as the game asks for it: the scene's AdsControl starts the framework, keeps
// "gethint_rv" loading, and each accepted request ends with one callback saying whether the
// player earned the reward. The networks are deterministic and the overlay presents, as in the
// window, so the player's close tap decides.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdGameFixture.h"
#include "Declared.h"
#include "advertisement/AdsControl.h"
#include "app/GameScene.h"
#include "app/SystemNodes.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"

namespace {

using advertisement::AdsControl;

const std::string kFullScreen = Declared("AdOverlay", "FullScreen");
const std::string kRewardNote = Declared("AdOverlay", "FullScreen/Card/Reward");
const std::string kClose = Declared("AdOverlay", "FullScreen/Close");
constexpr const char* kRewardEarned = "Reward earned!";

class RewardVideoTest : public AdGameFixture {
protected:
    RewardVideoTest() : AdGameFixture("kt-rewardvideo") {}

    void Launch() {
        LaunchGame();
        ASSERT_NE(AdsControl::Instance(), nullptr);
    }

    AdsControl& Ads() { return *AdsControl::Instance(); }

    // Asking is what keeps the video loading, as the game's hint button does.
    bool VideoReady() {
        return PlayUntil([&] { return Ads().GetRewardAvailable(); }, 60.0);
    }

    // Shows the requested video, lets the player close it as soon as allowed or after the
    // reward, and gives the frames a moment to deliver what follows.
    void WatchAndClose(bool untilReward) {
        ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.5));
        ASSERT_TRUE(PlayUntil([&] { return Shown(kClose); }, 10.0));
        if (untilReward) {
            ASSERT_TRUE(PlayUntil([&] { return TextAt(kRewardNote) == kRewardEarned; }, 60.0));
        } else {
            ASSERT_NE(TextAt(kRewardNote), kRewardEarned) << "the close button should come first";
        }
        ASSERT_TRUE(Click(kClose));
        Play(1.0);
        EXPECT_FALSE(Shown(kFullScreen));
    }
};

TEST_F(RewardVideoTest, ARequestEndsOnceWithWhetherThePlayerStayedForTheReward) {
    struct Case {
        const char* what;
        bool untilReward;
    };
    for (const Case& c :
         {Case{"closed as soon as allowed", false}, Case{"closed after the reward", true}}) {
        SCOPED_TRACE(c.what);
        Launch();
        EXPECT_EQ(&Ads().GetNode(),
                  game->Scene().Find(app::SystemNodes::Path(app::SystemNodes::kAdsControl)));
        ASSERT_TRUE(VideoReady());

        std::vector<bool> results;
        Ads().PlayDelegateRewardVideo([&](bool rewarded) { results.push_back(rewarded); });
        ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.5));
        EXPECT_TRUE(results.empty()) << "nothing is decided while the video plays";
        EXPECT_TRUE(Ads().IsPending(AdsControl::AD_PLACENAME_REWARDHINT));

        // A second tap on the hint button while the video is up is refused without a call.
        int refused = 0;
        Ads().PlayDelegateRewardVideo([&](bool) { ++refused; });

        WatchAndClose(c.untilReward);
        EXPECT_EQ(results, std::vector<bool>{c.untilReward});
        EXPECT_EQ(refused, 0);
        EXPECT_FALSE(Ads().IsPending(AdsControl::AD_PLACENAME_REWARDHINT));

        Play(2.0);
        EXPECT_EQ(results.size(), 1u) << "no second call for the same request";
    }
}

TEST_F(RewardVideoTest, ARequestWithNothingLoadedEndsAtOnceAndBlocksNoLaterOne) {
    Launch();
    std::vector<bool> early;
    Ads().PlayDelegateRewardVideo([&](bool rewarded) { early.push_back(rewarded); });
    EXPECT_EQ(early, std::vector<bool>{false}) << "the networks have not even started yet";
    EXPECT_FALSE(Ads().IsPending(AdsControl::AD_PLACENAME_REWARDHINT));
    EXPECT_FALSE(Shown(kFullScreen));

    ASSERT_TRUE(VideoReady());
    std::vector<bool> later;
    Ads().PlayDelegateRewardVideo([&](bool rewarded) { later.push_back(rewarded); });
    WatchAndClose(/*untilReward=*/true);
    EXPECT_EQ(later, std::vector<bool>{true});
    EXPECT_EQ(early.size(), 1u);
}

// The framework and its ad object end with their game, so a later game starts it afresh.
TEST_F(RewardVideoTest, AGameThatEndsLeavesNoAdObjectBehindAndTheNextStartsAgain) {
    Launch();
    ASSERT_TRUE(VideoReady());
    Ads().PlayDelegateRewardVideo([](bool) {});
    ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.5));
    game.reset();
    EXPECT_EQ(AdsControl::Instance(), nullptr);

    Launch();
    ASSERT_TRUE(VideoReady());
    std::vector<bool> results;
    Ads().PlayDelegateRewardVideo([&](bool rewarded) { results.push_back(rewarded); });
    WatchAndClose(/*untilReward=*/false);
    EXPECT_EQ(results, std::vector<bool>{false});
}

}  // namespace

// Offline earnings are worked out after the boosts have taken the same absence off their
// time, at start and on return: a boost that ran out while the game was away multiplies
// nothing, one that outlasted the absence multiplies all of it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FreeRewardsFixture.h"
#include "engine/Node.h"
#include "engine/TimeText.h"
#include "rewards/BoostManager.h"
#include "rewards/OfflinePopup.h"
#include "state/GameManager.h"

namespace {

class OfflineAfterBoostsTest : public FreeRewardsFixture {
protected:
    OfflineAfterBoostsTest() {
        engine::Node& boostNode = scene.Root().AddChild("BoostManager");
        boosts = &boostNode.AddComponent<rewards::BoostManager>(loop.Tasks(), clock);
        boosts->Awake();
        auto& game = state::GameManager::Instance();
        game.boostManager = boosts;

        popup = &BuildOfflinePopup();
        popup->Follow(*boosts);

        Restaurant().idleCash = 2.0;
    }

    state::Restaurant& Restaurant() { return database.restaurant[0]; }
    void Saved() { Restaurant().dateTime = engine::TimeText::Format(clock.Now()); }

    rewards::BoostManager* boosts = nullptr;
    rewards::OfflinePopup* popup = nullptr;
};

struct Case {
    const char* what;
    int itemLeft;   // s left of a x3 item when the game went; 0: none
    int videoLeft;  // s of video boost left
    double gain;    // of one hour away at 2 per second
};
const Case kCases[] = {
    {"an item that ran out while away", 600, 0, 7200.0},
    {"an item that outlasted the absence", 7200, 0, 21600.0},
    {"video time that ran out while away", 0, 100, 7200.0},
    {"video time that outlasted the absence", 0, 5000, 14400.0},
    {"both outlasted it", 7200, 5000, 43200.0},
};

void Arm(state::Restaurant& restaurant, const Case& c) {
    restaurant.boost.boosts = {};
    if (c.itemLeft > 0) {
        restaurant.boost.boosts.push_back({c.itemLeft, 3, c.itemLeft});
    }
    restaurant.boost.boostRemaining = c.videoLeft;
}

TEST_F(OfflineAfterBoostsTest, AtStart) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arm(Restaurant(), c);
        Saved();
        clock.Advance(std::chrono::hours(1));
        popup->popup->Hide();
        popup->offlineCashGain = 0.0;

        state::GameManager::Instance().Start();

        EXPECT_TRUE(popup->popup->IsShown());
        EXPECT_EQ(popup->offlineCashGain, c.gain);
    }
}

TEST_F(OfflineAfterBoostsTest, OnReturnFromTheBackground) {
    Saved();
    state::GameManager::Instance().Start();
    ASSERT_FALSE(popup->popup->IsShown());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arm(Restaurant(), c);
        boosts->TotalEffectiveCompute();
        // What the game does as it goes: the save stamps the time, the boosts note it.
        Saved();
        boosts->SendToBackground();
        clock.Advance(std::chrono::hours(1));

        boosts->ReturnToForeground();

        EXPECT_TRUE(popup->popup->IsShown());
        EXPECT_EQ(popup->offlineCashGain, c.gain);
        popup->Collect();
    }
}

}  // namespace

/*
 * Checks how much cash the offline popup offers after an absence and how it is paid out. Show
 * compares the saved time with the clock, multiplies the counted seconds by the idle income and
 * the boosts, and adds the result to popup->offlineCashGain. That field is the unpaid amount
 * shared by the whole flow: Collect pays it and sets it to zero, and DoubleReward pays twice as
 * much once the video has earned its reward. The tests therefore write the save first, call Show
 * next and pay last.
 */
#include "rewards/OfflinePopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "FreeRewardsFixture.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/TimeText.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "state/Database.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OfflinePopupTest : public FreeRewardsFixture {
protected:
    // With the video wired in, a test decides through video.Finish whether the video started by
    // DoubleReward earned its reward.
    OfflinePopupTest() {
        popup = &BuildOfflinePopup();
        popup->video = video.Wire();
    }

    state::Restaurant& Restaurant() { return database.restaurant[0]; }

    // The last save `seconds` ago by the device clock (negative: in the future).
    void SavedSecondsAgo(int seconds) {
        // The clock stays put and the stamp moves instead. With -3600 the subtraction turns into
        // an addition, so the save lies an hour ahead.
        Restaurant().dateTime =
            engine::TimeText::Format(clock.Now() - std::chrono::seconds(seconds));
    }

    // Away long enough to earn idleCash x 1000 with no boost.
    void QualifyingAbsence() {
        // 4.0 a second for 1000 s gives the 4000 asserted below. That holds only with nothing
        // unpaid beforehand, since Show adds to the old amount. A failed ASSERT leaves just this
        // helper, and the calling test goes on.
        Restaurant().idleCash = 4.0;
        SavedSecondsAgo(1000);
        popup->Show();
        ASSERT_TRUE(Shown());
        ASSERT_EQ(popup->offlineCashGain, 4000.0);
    }

    bool Shown() const { return popup->popup->IsShown(); }

    rewards::OfflinePopup* popup = nullptr;
    // The fixed seed gives the coins the same random sequence on each run.
    engine::Random random{7};
};

// At least 120 s away and at most 10800 s counted (the test's own, not the shipped tuning),
// the offline pack x2, the video boost x2.
TEST_F(OfflinePopupTest, GainFollowsTimeAwayIdleIncomeAndEveryRunningBoost) {
    // The minimum itself still qualifies, so 120 s pays and 119 s does not. Longer absences are
    // cut to the maximum: 21600 s counts as 10800 s, and 10800 x 7.5 = 81000.
    config.general.minOfflineTime = 120;
    config.general.maxOfflineTime = 10800;
    struct Case {
        const char* what;
        int secondsAgo;
        double idleCash;
        bool offlinePack;
        std::vector<int> items;
        int videoBoostLeft;
        bool shown;
        double gain;
        const char* cashText;
        const char* doubleText;
    };
    // Item multipliers are added together, and the pack and the video time each double the result.
    // In the row with everything, 1000 s x 7.5 = 7500, times 2 + 3 = 5, times 2 for the pack and 2
    // for the video, makes 150000.
    const Case cases[] = {
        {"exactly the minimum time", 120, 7.5, false, {}, 0, true, 900.0, "900", "1.8K"},
        {"one second short of it", 119, 7.5, false, {}, 0, false, 0.0, "", ""},
        {"twice the cap counts the cap", 21600, 7.5, false, {}, 0, true, 81000.0, "81K", "162K"},
        {"the cap itself", 10800, 7.5, false, {}, 0, true, 81000.0, "81K", "162K"},
        {"no idle income", 5000, 0.0, false, {}, 0, false, 0.0, "", ""},
        {"saved in the future: clock set back", -3600, 7.5, false, {}, 0, false, 0.0, "", ""},
        {"offline pack, items x2 and x3, video time",
         1000,
         7.5,
         true,
         {2, 3},
         30,
         true,
         150000.0,
         "150K",
         "300K"},
        {"one item x4 alone", 200, 1.5, false, {4}, 0, true, 1200.0, "1.2K", "2.4K"},
        {"video time only", 300, 1.0, false, {}, 1, true, 600.0, "600", "1.2K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restaurant().idleCash = c.idleCash;
        SavedSecondsAgo(c.secondsAgo);
        // The cases share one fixture, so whatever the previous case left in the save and the
        // popup is cleared first.
        database.nonConsume.clear();
        if (c.offlinePack) {
            database.nonConsume.push_back("offlinepack");
        }
        Restaurant().boost.boosts = {};
        for (int effective : c.items) {
            Restaurant().boost.boosts.push_back({600, effective, 600});
        }
        // Show asks only whether time is left, not how much: 1 s of video time doubles all 300 s
        // of the last case. Taking the absence off the boosts has to happen before Show.
        Restaurant().boost.boostRemaining = c.videoBoostLeft;
        // Show adds to this amount, so a leftover would raise the next gain. The emptied labels
        // let the rows that show nothing expect "".
        popup->offlineCashGain = 0.0;
        popup->offlineCash->SetText("");
        popup->rewardedCash->SetText("");
        popup->popup->Hide();

        popup->Show();

        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(popup->offlineCashGain, c.gain);
        EXPECT_EQ(popup->offlineCash->Text(), c.cashText);
        EXPECT_EQ(popup->rewardedCash->Text(), c.doubleText);
    }
    EXPECT_EQ(database.cash, config.general.startCash) << "showing pays nothing";
}

TEST_F(OfflinePopupTest, AMissingOrUnreadableSaveTimeShowsNothing) {
    Restaurant().idleCash = 7.5;
    for (const char* stamp : {"", "yesterday at noon"}) {
        SCOPED_TRACE(stamp);
        Restaurant().dateTime = stamp;
        // Keeps the warning count below to this stamp alone.
        quiet.ClearRecent();
        popup->Show();
        EXPECT_FALSE(Shown());
        EXPECT_EQ(popup->offlineCashGain, 0.0);
        // A missing time is taken quietly, while a text that cannot be read as a time leaves one
        // warning.
        EXPECT_EQ(Warnings().size(), std::string(stamp).empty() ? 0u : 1u);
    }
}

// An absence that qualifies adds to what is still unpaid, so going away again without
// collecting loses nothing; one that does not leaves the popup as it was.
TEST_F(OfflinePopupTest, ANewAbsenceAddsToTheUnpaidAmountAShortOneLeavesIt) {
    QualifyingAbsence();
    SavedSecondsAgo(30);
    popup->Show();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup->offlineCashGain, 4000.0);

    // 500 s x 4.0 adds 2000 to the 4000 still unpaid, and the doubled label follows the new sum.
    SavedSecondsAgo(500);
    popup->Show();
    EXPECT_EQ(popup->offlineCashGain, 6000.0);
    EXPECT_EQ(popup->offlineCash->Text(), "6K");
    EXPECT_EQ(popup->rewardedCash->Text(), "12K");
}

TEST_F(OfflinePopupTest, CollectPaysOnceTheVideoPaysDoubleOnlyWhenItEarnedTheReward) {
    struct Case {
        const char* what;
        std::function<void()> act;
        double paid;
        bool stillShown;
        const char* toast;
        std::vector<std::string> sounds;
    };
    // Has to outlive the table, which stores only the pointer from c_str().
    const std::string noVideo = "No video available right now. Please try again later.";
    // An empty {} in the paid column means 0.0. The actions run later, in the loop, once a fresh
    // 4000 is on offer.
    const Case cases[] = {
        {"collect", [this] { popup->Collect(); }, 4000.0, false, "", {}},
        {"collect twice",
         [this] {
             popup->Collect();
             popup->Collect();
         },
         4000.0,
         false,
         "",
         {}},
        {"video watched to its end",
         [this] {
             popup->DoubleReward();
             EXPECT_TRUE(video.Finish(true));
         },
         8000.0,
         false,
         "",
         {}},
        {"video closed early",
         [this] {
             // Closing early pays nothing but keeps the popup and its 4000, so Collect still works
             // afterwards.
             popup->DoubleReward();
             EXPECT_TRUE(video.Finish(false));
         },
         {},
         true,
         "",
         {}},
        {"video closed early, then collect",
         [this] {
             popup->DoubleReward();
             EXPECT_TRUE(video.Finish(false));
             popup->Collect();
         },
         4000.0,
         false,
         "",
         {}},
        {"collect while the video plays, which then earns",
         [this] {
             // Collect has already emptied the unpaid amount when the reward arrives, so the total
             // stays 4000.
             popup->DoubleReward();
             popup->Collect();
             EXPECT_TRUE(video.Finish(true));
         },
         4000.0,
         false,
         "",
         {}},
        {"no video ready",
         [this] {
             video.ready = false;
             popup->DoubleReward();
             EXPECT_THAT(video.pending, IsEmpty());
         },
         {},
         true,
         noVideo.c_str(),
         {"Notification"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = database.cash;
        audio.ClearEffects();
        shell::Notification::Instance().warningPopup->Hide();
        // Undoes what a case may have left: ready set to false, or a video still waiting that
        // Finish could answer instead of this case's own.
        video.ready = true;
        video.pending.clear();
        // Each case starts with nothing unpaid: a case that leaves the popup open would
        // otherwise add its amount to the next one's.
        popup->offlineCashGain = 0.0;
        QualifyingAbsence();

        c.act();

        // Cash builds up from case to case, so only the difference is compared.
        EXPECT_EQ(database.cash - before, c.paid);
        EXPECT_EQ(Shown(), c.stillShown);
        EXPECT_EQ(popup->offlineCashGain, c.stillShown ? 4000.0 : 0.0);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(OfflinePopupTest, ThePaymentIsCreditedWhenPaidAndTheCoinsOnlyShowIt) {
    engine::Node& coins = scene.Root().AddChild("Coins");
    auto& pool =
        coins.AddChild("Emitter").AddComponent<production::CoinItemPool>(loop.Tasks(), random);
    pool.coinParent = &coins;
    // The view gets the CoinItem component that the search further down looks for.
    pool.coinPrefab = engine::Template(
        "Coin", [](engine::Node& view) { view.AddComponent<production::CoinItem>(); });
    engine::Node& cashLabel = scene.Root().AddChild("Cash");
    cashLabel.position = {100.0f, 40.0f, 0.0f};
    popup->coinItemPool = &pool;
    popup->targetCoinLabel = &cashLabel;
    QualifyingAbsence();
    const double before = database.cash;

    popup->DoubleReward();
    ASSERT_TRUE(video.Finish(true));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(database.cash, before + 8000.0) << "the money does not wait for the coins";
    // The table above runs without a coin pool and expects no sound for a payment; with a pool,
    // "Collect" is heard once.
    EXPECT_THAT(Sounds(), ElementsAre("Collect"));
    EXPECT_NE(coins.GetComponentInChildren<production::CoinItem>(), nullptr);

    // Gives the coins time to fly. Had they paid on arrival as well, the cash would now be above
    // before + 8000.
    Seconds(5.0);
    EXPECT_EQ(database.cash, before + 8000.0);
}

}  // namespace

/*
 * Checks how income boosts from items, the rewarded video and the online pack combine into one
 * multiplier, how they run down, and what time away takes from them. Boosts enter either through
 * the saved record, filled before StartGame, or through AddBoostItem and WatchAdBoost afterwards.
 * Time then moves in two ways: Seconds runs frames and with them the countdown, while
 * clock_.Advance moves just the wall clock used for absences. The results are read from the
 * record, from TotalEffective and from the labels. Starting the countdown takes one second off at
 * once, so many expected times are one less than the time given.
 */
#include "rewards/BoostManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "BoostFixture.h"
#include "economy/GameUtilities.h"

namespace {

using economy::GameUtilities;
using rewards_test::BoostFixture;
using state::Boost;
using std::chrono::seconds;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Compares the multiplier and the time left but not the first length, which the countdown leaves
// alone and which the tests using this matcher do not care about.
MATCHER_P2(RunningBoost, effective, remaining, "") {
    return arg.effective == effective && arg.remaining == remaining;
}

// Builds the expected text with the game's own converter, so these tests check the number of
// seconds and not how a duration is worded.
std::string Duration(int32_t seconds) {
    return GameUtilities::DateTime::Convert(seconds);
}

// The main screen's countdown: the multiplier, and how long it lasts.
std::string Bar(int32_t effective, int32_t seconds) {
    return "x" + std::to_string(effective) + " for " + Duration(seconds);
}

// ---- What the three sources make together ---------------------------------------------

struct Sources {
    const char* name;
    std::vector<int32_t> items;  // multipliers of running items, 600 s each
    bool onlinePack;
    int32_t videoSeconds;
    int32_t totalEffective;
};

class BoostSourcesTest : public BoostFixture, public testing::WithParamInterface<Sources> {};

// Sets up the sources in the record, starts the game and checks that both places showing the
// boost, the main screen and the inventory, agree with the total.
TEST_P(BoostSourcesTest, CombineIntoOneMultiplierAndTheDisplaysFollow) {
    const Sources& sources = GetParam();
    for (int32_t effective : sources.items) {
        // A Boost holds its first length, its multiplier and the time left, in that order; here
        // the item is unused.
        Saved().boosts.push_back(Boost{600, effective, 600});
    }
    Saved().boostRemaining = sources.videoSeconds;
    if (sources.onlinePack) {
        database.nonConsume.push_back("onlinepack");
    }
    StartGame();

    // The shipped file doubles for the video and for the pack.
    ASSERT_EQ(configuration.boost.boostIncomeEffective, 2);
    ASSERT_EQ(configuration.boost.onlineBoostEffective, 2);
    EXPECT_EQ(boosts->TotalEffective(), sources.totalEffective);
    EXPECT_EQ(Shown(boosts->mainScreenEffectiveHolder), sources.totalEffective > 1);
    EXPECT_EQ(TextOf(boosts->mainScreenEffective), "x" + std::to_string(sources.totalEffective));
    EXPECT_EQ(TextOf(boosts->inventoryEffective), "x" + std::to_string(sources.totalEffective));
    // The border and the effect stand for the video alone. Items or the pack may raise the
    // multiplier without them.
    EXPECT_EQ(Shown(boosts->boostBorder), sources.videoSeconds > 0);
    EXPECT_EQ(Shown(boosts->boostVFX), sources.videoSeconds > 0);

    // The pack has no end, so it does not make the manager count down, yet it still switches the
    // panels to enabled. That is why boosting and enablePanel are expected to differ in the
    // OnlinePackOnly row.
    const bool timed = !sources.items.empty() || sources.videoSeconds > 0;
    EXPECT_EQ(boosts->boosting, timed);
    EXPECT_EQ(Shown(boosts->enablePanel), timed || sources.onlinePack);
    EXPECT_EQ(Shown(boosts->disablePanel), !timed && !sources.onlinePack);
    EXPECT_EQ(Shown(boosts->inventoryEnablePanel), Shown(boosts->enablePanel));
    EXPECT_EQ(Shown(boosts->inventoryDisablePanel), Shown(boosts->disablePanel));
    // With nothing counting down the labels hold fixed texts, which can be compared here; running
    // times are checked by the countdown tests.
    if (!timed) {
        EXPECT_EQ(TextOf(boosts->mainScreenRemaining), "Boost");
        EXPECT_EQ(TextOf(boosts->inventoryRemaining), sources.onlinePack ? "Unlimited" : "");
    }
}

// ItemsAndVideo gives (2 + 3) * 2 = 10, and the pack doubles that to 20. A single x4 item gives 4
// and not 5: the neutral 1 applies only when no item runs and is not part of the sum.
INSTANTIATE_TEST_SUITE_P(
    Table, BoostSourcesTest,
    testing::Values(Sources{"Nothing", {}, false, 0, 1}, Sources{"OnlinePackOnly", {}, true, 0, 2},
                    Sources{"VideoOnly", {}, false, 30, 2}, Sources{"OneItem", {4}, false, 0, 4},
                    // Items add up, the video and the pack multiply the sum.
                    Sources{"ItemsAndVideo", {2, 3}, false, 30, 10},
                    Sources{"EverySource", {2, 3}, true, 30, 20}),
    [](const testing::TestParamInfo<Sources>& info) { return std::string(info.param.name); });

// ---- Items by multiplier ----------------------------------------------------------------

TEST_F(BoostFixture, AnItemOfARunningMultiplierExtendsItAndANewOneStartsBeside) {
    StartGame();
    // The first item starts the countdown, which takes a second immediately and leaves 99. The
    // next x2 item is merged into it: 99 + 300 = 399.
    boosts->AddBoostItem(Boost{100, 2, 100});
    boosts->AddBoostItem(Boost{300, 2, 300});
    boosts->AddBoostItem(Boost{50, 3, 50});

    // One x2 with both times (the first tick took one second off it), its first length kept.
    ASSERT_EQ(Saved().boosts.size(), 2u);
    EXPECT_EQ(Saved().boosts[0], (Boost{100, 2, 399}));
    // The x3 item keeps its full 50 because the countdown was already running when it was added,
    // so its first second goes with the next regular tick.
    EXPECT_EQ(Saved().boosts[1], (Boost{50, 3, 50}));
    EXPECT_EQ(boosts->TotalEffective(), 5);
    // The labels count to the boost that ends first.
    EXPECT_EQ(boosts->totalRemaining, 50);
    Seconds(1);
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(5, 49));

    // One icon per running item, by multiplier; the spare slot is hidden.
    EXPECT_TRUE(Shown(boosts->boostItem.at(0)));
    EXPECT_TRUE(Shown(boosts->boostItem.at(1)));
    EXPECT_FALSE(Shown(boosts->boostItem.at(2)));
    EXPECT_EQ(RunningIcon(0).Sprite(), "icons/boost_x2");
    EXPECT_EQ(RunningIcon(1).Sprite(), "icons/boost_x3");
    // The icon takes its size from the entry of its multiplier, not from the slot it is shown in.
    EXPECT_EQ(RunningIcon(1).GetNode().size, IconFor(3).size);
}

// An item needs both time and a multiplier to be accepted. A multiplier without a picture is a
// different matter: it counts in full and only its icon draws nothing.
TEST_F(BoostFixture, AnItemWithoutTimeOrMultiplierIsRefusedAndAnUnknownOneHasNoIcon) {
    StartGame();
    boosts->AddBoostItem(Boost{0, 2, 0});
    boosts->AddBoostItem(Boost{60, 0, 60});
    EXPECT_THAT(Saved().boosts, IsEmpty());
    EXPECT_EQ(boosts->TotalEffective(), 1);

    boosts->AddBoostItem(Boost{60, 7, 60});
    EXPECT_EQ(boosts->TotalEffective(), 7);
    EXPECT_EQ(RunningIcon(0).Sprite(), "");
    EXPECT_EQ(RunningIcon(0).GetNode().size, (engine::Vec2{0, 0})) << "nothing to draw";
}

// ---- The countdown ---------------------------------------------------------------------

TEST_F(BoostFixture, ABoostOfNSecondsShowsNMinusOneAtOnceAndHoldsItsMultiplierNSeconds) {
    // Pins the offset between label and effect. The label shows 2, 1, 0 over the three seconds,
    // and the multiplier holds until the second that shows 0 has passed as well.
    StartGame();
    boosts->AddBoostItem(Boost{3, 2, 3});
    EXPECT_TRUE(boosts->boosting);
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(2, 2));
    EXPECT_EQ(TextOf(boosts->inventoryRemaining), Duration(2));

    Seconds(1);
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(2, 1));
    Seconds(1);
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(2, 0));
    // Three of the four frames of the last second, so the boost must still count; the quarter
    // second after it completes the third second and ends it.
    Seconds(0.75);
    EXPECT_EQ(boosts->TotalEffective(), 2) << "the last second still counts";

    Seconds(0.25);
    EXPECT_EQ(boosts->TotalEffective(), 1);
    EXPECT_THAT(Saved().boosts, IsEmpty());
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), "Boost");
    EXPECT_TRUE(Shown(boosts->disablePanel));
    EXPECT_FALSE(Shown(boosts->mainScreenEffectiveHolder));
    // The multiplier and the labels fall back at once, while the boosting flag is only required to
    // be off a second later.
    Seconds(1);
    EXPECT_FALSE(boosts->boosting);
}

TEST_F(BoostFixture, EveryRunningBoostLosesTheSameSecondAndTheNextToEndIsCountedOnward) {
    Saved().boostRemaining = 2;
    Saved().boosts.push_back(Boost{5, 3, 5});
    // The start takes the first second from both, leaving 1 s of video and 4 s of the item. The
    // total is 3 * 2 = 6.
    StartGame();
    EXPECT_EQ(boosts->TotalEffective(), 6);

    // The video goes from 1 to 0 and then ends, while the item goes from 4 to 2. The countdown
    // must carry on with those 2 seconds.
    Seconds(2);
    // The video ran out; the item goes on from where it is, not from its full length.
    EXPECT_EQ(Saved().boostRemaining, 0);
    EXPECT_EQ(boosts->TotalEffective(), 3);
    EXPECT_FALSE(Shown(boosts->boostBorder));
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(3, 2));
    // The item shows 1, then 0, and ends with the third second, which is five seconds after the
    // start, its full length.
    Seconds(3);
    EXPECT_EQ(boosts->TotalEffective(), 1);
    EXPECT_THAT(Saved().boosts, IsEmpty());
}

// An item with 0 left is in its last second and still in the list. A boost added then must neither
// drop it early nor give it extra time.
TEST_F(BoostFixture, AnItemInItsLastSecondEndsOnTimeWhenAnotherBoostStartsMeanwhile) {
    StartGame();
    boosts->AddBoostItem(Boost{3, 2, 3});
    Seconds(2);
    ASSERT_EQ(TextOf(boosts->mainScreenRemaining), Bar(2, 0));  // the x2 item's last second
    boosts->AddBoostItem(Boost{10, 3, 10});
    // The ending x2 and the new x3 both count during that second: 2 + 3 = 5.
    EXPECT_EQ(boosts->TotalEffective(), 5);

    Seconds(1);
    // The x2 item's three seconds are over, although the x3 one keeps the countdown going.
    EXPECT_THAT(Saved().boosts, ElementsAre(RunningBoost(3, 9)));
    EXPECT_EQ(boosts->TotalEffective(), 3);
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(3, 9));
}

// ---- Time away ---------------------------------------------------------------------------

// x2 item 100 s, x3 item 500 s, 200 s of video.
void SaveThreeBoosts(state::BoostData& saved) {
    saved.boosts.push_back(Boost{100, 2, 100});
    saved.boosts.push_back(Boost{500, 3, 500});
    // The video's time is a single number beside the list of items, which is why the absence tests
    // check it separately.
    saved.boostRemaining = 200;
}

TEST_F(BoostFixture, AnAbsenceAtStartTakesItsTimeOffEveryBoost) {
    SaveThreeBoosts(Saved());
    // The stamp is read at the start, so it has to be in place before StartGame.
    Current().dateTime = TimeText(seconds(-150));
    StartGame();

    // After 150 s away the x2 item with 100 s is gone and the x3 item has 350 s left. The -1 is
    // the second that the start of the countdown takes.
    EXPECT_THAT(Saved().boosts, ElementsAre(RunningBoost(3, 350 - 1)));
    EXPECT_EQ(Saved().boostRemaining, 50 - 1);
    EXPECT_EQ(boosts->TotalEffective(), 3 * 2);
    // The label counts the shorter of the two remaining times, 49 s of video against 349 s of the
    // item.
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(6, 49));
}

TEST_F(BoostFixture, BackFromAnAbsenceLongerThanEveryBoostOnlyThePackIsLeft) {
    SaveThreeBoosts(Saved());
    database.nonConsume.push_back("onlinepack");
    StartGame();
    int taken = 0;
    // Added after the start, so it counts just the absence that follows.
    boosts->onTimeAwayTaken.Add([&taken] { ++taken; });

    boosts->SendToBackground();
    Current().dateTime = TimeText(seconds(0));  // the background save
    // Moves the wall clock without running frames, so whatever disappears was taken by the return
    // and not by the countdown.
    clock_.Advance(seconds(1000));
    boosts->ReturnToForeground();

    EXPECT_THAT(Saved().boosts, IsEmpty());
    EXPECT_EQ(Saved().boostRemaining, 0);
    // The pack has no time to lose, so its x2 stays when everything else has run out.
    EXPECT_EQ(boosts->TotalEffective(), 2);
    EXPECT_EQ(TextOf(boosts->inventoryRemaining), "Unlimited");
    EXPECT_TRUE(Shown(boosts->enablePanel));
    EXPECT_EQ(taken, 1);
    Seconds(2);
    EXPECT_FALSE(boosts->boosting);
}

TEST_F(BoostFixture, AReturnTakesOffOnlyTheTimeSinceTheGameWent) {
    Saved().boostRemaining = 500;
    StartGame();
    int taken = 0;
    boosts->onTimeAwayTaken.Add([&taken] { ++taken; });

    // No trip to the background: the time since the last save was played, not away.
    clock_.Advance(seconds(100));
    // The clock has moved on by 100 s, but without a SendToBackground before it the return must
    // take nothing and must not announce anything.
    boosts->ReturnToForeground();
    EXPECT_EQ(Saved().boostRemaining, 499);
    EXPECT_EQ(taken, 0);

    // A background whose save was not written: the stamp is older than the moment it went.
    boosts->SendToBackground();
    clock_.Advance(seconds(30));
    // The 30 s are counted from the moment the game went, 499 - 30 = 469. Going by the older stamp
    // would also take the 100 s spent in play and leave 369.
    boosts->ReturnToForeground();
    EXPECT_EQ(Saved().boostRemaining, 469);
    EXPECT_EQ(taken, 1);
}

// One saved stamp that must not be taken as an absence, and whether reading it leaves a line in
// the log.
struct Stamp {
    const char* name;
    std::string text;  // empty: no stamp
    bool logged;
};

class SavedStampTest : public BoostFixture, public testing::WithParamInterface<Stamp> {};

// A stamp in the future (the clock was set back), one that does not read, or none: no time away.
TEST_P(SavedStampTest, CountsAsNoTimeAway) {
    SaveThreeBoosts(Saved());
    // The word "future" in the table stands for a stamp one hour ahead. It is turned into a time
    // here because that needs the fixture's clock, which does not exist yet when the table is
    // built.
    Current().dateTime = GetParam().text == "future" ? TimeText(seconds(3600)) : GetParam().text;
    StartGame();

    // Each time is just one second short, from the first tick: 100 becomes 99, 500 becomes 499 and
    // the video's 200 becomes 199.
    EXPECT_THAT(Saved().boosts, ElementsAre(RunningBoost(2, 99), RunningBoost(3, 499)));
    EXPECT_EQ(Saved().boostRemaining, 199);
    EXPECT_EQ(boosts->TotalEffective(), 10);
    int unreadable = 0;
    for (const engine::Log::Line& line : test_.Lines()) {
        unreadable += line.text.find("unreadable time text") != std::string::npos ? 1 : 0;
    }
    // A stamp that does not read is logged exactly once. A future or missing stamp is an ordinary
    // case and stays silent.
    EXPECT_EQ(unreadable, GetParam().logged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedStampTest,
                         testing::Values(Stamp{"InTheFuture", "future", false},
                                         Stamp{"Unreadable", "yesterday-ish", true},
                                         Stamp{"Empty", "", false}),
                         [](const testing::TestParamInfo<Stamp>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BoostFixture, AClockSetBackWhileAwayLeavesTheBoostsAsTheyWere) {
    Saved().boosts.push_back(Boost{100, 2, 100});
    StartGame();
    boosts->SendToBackground();
    Current().dateTime = TimeText(seconds(0));
    // The clock ends up two hours before the moment the game went. A negative absence counts as
    // none, since subtracting it would lengthen the boosts.
    clock_.Advance(seconds(-7200));
    boosts->ReturnToForeground();

    EXPECT_THAT(Saved().boosts, ElementsAre(RunningBoost(2, 99)));
    EXPECT_EQ(boosts->TotalEffective(), 2);
}

// ---- The video boost ---------------------------------------------------------------------

TEST_F(BoostFixture, TheDescriptionAndBarsTellWhatOneMoreVideoAdds) {
    StartGame();
    EXPECT_EQ(TextOf(boosts->boostDescription),
              "<color=#009FD6FF>x2 income</color> for additional 4h");
    const float max = static_cast<float>(configuration.boost.boostIncomeMaxDuration);
    // The next fill shows where the bar would stand after one more video, as a share of the
    // longest time allowed; the current fill shows the time there is now.
    EXPECT_FLOAT_EQ(boosts->nextBoostFill->FillAmount(),
                    static_cast<float>(configuration.boost.boostIncomeDuration) / max);
    EXPECT_FLOAT_EQ(boosts->currentBoostFill->FillAmount(), 0.0f);

    // Near the cap a video adds only what is left to it.
    Saved().boostRemaining = configuration.boost.boostIncomeMaxDuration - 90;
    // The record was changed directly, so the popup has to be told to work out its text and bars
    // again.
    boosts->AdBoostPopupDisplay();
    EXPECT_EQ(TextOf(boosts->boostDescription),
              "<color=#009FD6FF>x2 income</color> for additional 1m30s");
    // With 90 s missing to the cap, the next video fills the bar exactly and the text offers 1m30s
    // instead of the full duration.
    EXPECT_FLOAT_EQ(boosts->nextBoostFill->FillAmount(), 1.0f);
}

TEST_F(BoostFixture, AWatchedVideoAddsItsTimeUpToTheCapAndTheLabelsFollowTheNewTime) {
    configuration.boost.boostIncomeDuration = 300;
    configuration.boost.boostIncomeMaxDuration = 320;
    Saved().boostRemaining = 60;
    // The ad bridge is woken before the game starts, and the seconds run below give its networks
    // time to load a video. Asking right away finds none, as the test without a ready video shows.
    advertisement::AdsControl& ads = WakeAds();
    StartGame();
    // A quarter second off the countdown's ticks, so the video ends between two of them.
    Seconds(3.25);
    boosts->ShowPopup(true);
    EXPECT_TRUE(Shown(boosts->targetPopup));
    EXPECT_THAT(Sounds(), ElementsAre("Popup"));

    boosts->WatchAdBoost();
    ASSERT_TRUE(ads.IsPending("gethint_rv"));
    // The reward came at 6 s, but nothing is granted before the video closes at 10 s.
    Seconds(6);
    // The start leaves 59 s, and the nine whole seconds run since then take it to 50. The
    // countdown goes on while the video plays.
    EXPECT_EQ(Saved().boostRemaining, 50);
    // Steps one frame at a time to stop right where the video closes, before another tick can
    // change the sums. The limit of 40 frames, or 10 s, makes a video that never closes fail the
    // check below instead of hanging.
    for (int frame = 0; frame < 40 && ads.IsPending("gethint_rv"); ++frame) {
        Frames(1);
    }
    ASSERT_FALSE(ads.IsPending("gethint_rv"));

    // 46 s left plus 300 s, held at the cap of 320 s.
    EXPECT_EQ(Saved().boostRemaining, 320);
    // The countdown has to take over the new time at once; otherwise the label would go on from
    // the old 46 s and not show 319 a second later.
    EXPECT_EQ(boosts->totalRemaining, 320);
    EXPECT_EQ(boosts->TotalEffective(), 2);
    EXPECT_FLOAT_EQ(boosts->currentBoostFill->FillAmount(), 1.0f);
    Seconds(1);
    EXPECT_EQ(TextOf(boosts->mainScreenRemaining), Bar(2, 319));

    boosts->ShowPopup(false);
    EXPECT_FALSE(Shown(boosts->targetPopup));
}

TEST_F(BoostFixture, AVideoClosedBeforeItsRewardAddsNothing) {
    networks_test::NetworkSettings settings = networks_test::TestSettings();
    settings.headless.watchToEnd = false;
    // Closing at 3 s comes before the reward at 6 s, so the video ends without having earned
    // anything.
    settings.headless.closeAtSeconds = 3;
    advertisement::AdsControl& ads = WakeAds(settings);
    StartGame();
    Seconds(3);

    boosts->WatchAdBoost();
    ASSERT_TRUE(ads.IsPending("gethint_rv"));
    // Long enough for the video to close and for a reward that came late to show up.
    Seconds(15);
    EXPECT_FALSE(ads.IsPending("gethint_rv"));
    EXPECT_EQ(Saved().boostRemaining, 0);
    EXPECT_EQ(boosts->TotalEffective(), 1);
    EXPECT_FALSE(boosts->boosting);
}

TEST_F(BoostFixture, NoVideoReadyShowsTheWarningWithItsSoundAndAddsNothing) {
    WakeAds();  // nothing loaded yet
    StartGame();
    boosts->WatchAdBoost();

    EXPECT_EQ(Toast(), "No video available right now. Please try again later.");
    EXPECT_THAT(Sounds(), ElementsAre("Notification"));
    // Longer than a whole video of 10 s, so a request that had been kept for later would be
    // noticed here.
    Seconds(15);
    EXPECT_EQ(Saved().boostRemaining, 0);
}

// ---- One per scene -------------------------------------------------------------------------

TEST_F(BoostFixture, ASecondBoostManagerRemovesItself) {
    engine::Node& node = scene.Root().AddChild("Another");
    auto& second = node.AddComponent<rewards::BoostManager>(loop.Tasks(), clock_);
    EXPECT_FALSE(second.Awake());
    // The node can no longer be found as soon as Awake returns, although the object is destroyed
    // only by the flush below. The reference second must not be used after that.
    EXPECT_EQ(scene.Find("/Another"), nullptr);
    EXPECT_EQ(rewards::BoostManager::Live(), boosts);
    scene.FlushDestroyed();
    // Checked again after the flush, because destroying the second manager must not clear the
    // entry that belongs to the first.
    EXPECT_EQ(rewards::BoostManager::Live(), boosts);
}

}  // namespace

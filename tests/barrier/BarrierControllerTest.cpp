// The floor barrier as the player meets it: the purchase of the next floor, the barrier every
// five floors with its price and clearing time, the clearing on the wall clock across restarts
// and trips to the background, videos and diamonds that shorten it, the acknowledgement, the
// end of the offers at the top floor count, and the refusals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BarrierFixture.h"
#include "economy/GameUtilities.h"

namespace {

using barrier_test::BarrierFixture;
using economy::BarrierState;
using economy::GameUtilities;
using std::chrono::seconds;

// Floor n costs 25 * 6^n * 4^(n / 5) in the shipped balance; a barrier a quarter of its floor.
constexpr double kFloor0 = 25;
// The exponent of 4 is a whole-number division, so it steps up only at every fifth floor: floor 4
// is 25 * 1296 = 32400, and floor 5 is 25 * 7776 * 4 = 777600.
constexpr double kFloor4 = 32400;
constexpr double kFloor5 = 777600;
constexpr double kFloor9 = 1007769600;
constexpr double kFloor10 = 24186470400;
// A barrier is priced from the floor it stands in front of, not the one below it: 777600 / 4 =
// 194400.
constexpr double kBarrierAt5 = kFloor5 / 4;
constexpr double kBarrierAt10 = kFloor10 / 4;

// The tests write the saved record first, launch on it, then tap through the controller's own
// methods and let game time or wall time pass. What they check is the record, the balances and the
// panels.
class BarrierControllerTest : public BarrierFixture {
protected:
    // A barrier clearing at the first barrier, with `remaining` seconds left.
    void LaunchClearing(int32_t remaining) {
        // The record has to be in place before the launch, because the controller picks up a
        // running clearing as it starts. The start itself already takes one second off, so a
        // launch with 250 leaves 249 in the record.
        Floors(5);
        Barrier(BarrierState::Process, remaining, 5);
        Launch();
    }

    // Waits for the rewarded video to load, as the hint button's first tap does.
    void VideoReady() {
        // Game time passes here, so a test that counts seconds calls this before it launches its
        // clearing.
        Seconds(3);
        ASSERT_TRUE(Ads().GetRewardAvailable());
    }

    // Uses the formatter of the game itself, so the price texts are compared by amount and not by
    // a spelling fixed in the test.
    std::string Cash(double amount) const { return GameUtilities::Currencies::Convert(amount); }
    // The record runs one second ahead of the panel: the panel shows the time left and then the
    // second is taken off, so a text of 4m10s goes with 249 here.
    int32_t Remaining() const { return Record().unlockRemaining; }
};

// --- Which panel shows ----------------------------------------------------------------------

TEST_F(BarrierControllerTest, ThePanelFollowsTheFloorCountAndTheBarrierState) {
    struct Case {
        const char* what;
        int32_t floors;
        BarrierState state;
        int32_t nextBarrierFloor;
        // At most one of these is true in a row. All false means that neither the purchase nor the
        // barrier is offered.
        bool purchase, unpaid, clearing, cleared;
    };
    // Below nextBarrierFloor the purchase shows, at it the barrier does. The top floor count wins
    // over both: with 30 floors and the next barrier at 30 nothing shows, though the numbers would
    // otherwise match a barrier.
    const Case cases[] = {
        {"a new game", 0, BarrierState::Locked, 5, true, false, false, false},
        {"the floor before the barrier", 4, BarrierState::Locked, 5, true, false, false, false},
        {"at the barrier, unpaid", 5, BarrierState::Locked, 5, false, true, false, false},
        {"clearing", 5, BarrierState::Process, 5, false, false, true, false},
        {"cleared, not acknowledged", 5, BarrierState::Unlocked, 10, false, false, false, true},
        {"past the barrier", 5, BarrierState::Locked, 10, true, false, false, false},
        {"at the top floor count", 30, BarrierState::Locked, 30, false, false, false, false},
        {"past the last barrier at the top", 30, BarrierState::Locked, 35, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each row, so no floor count or barrier state is carried over from the
        // row before.
        database = state::NewDatabase(configuration, clock_.Now());
        Floors(c.floors);
        // Only a running clearing has time left; the other states go in with zero.
        Barrier(c.state, c.state == BarrierState::Process ? 100 : 0, c.nextBarrierFloor);
        Launch();
        EXPECT_EQ(PurchaseShown(), c.purchase);
        // The barrier's panel is up for any of its three contents, and the checks below tell which
        // one it is.
        EXPECT_EQ(BarrierShown(), c.unpaid || c.clearing || c.cleared);
        EXPECT_EQ(Shown(barrier->locked.lockedContent), c.unpaid);
        EXPECT_EQ(Shown(barrier->process.processContent), c.clearing);
        EXPECT_EQ(Shown(barrier->unlocked), c.cleared);
        // The countdown runs only in the clearing state. A barrier that is cleared but not
        // acknowledged has already stopped it.
        EXPECT_EQ(barrier->processRunning, c.clearing);
        EndGame();
    }
}

// --- Prices -----------------------------------------------------------------------------------

TEST_F(BarrierControllerTest, FloorsAndBarriersArePricedAndChargedToTheCent) {
    struct Case {
        const char* what;
        int32_t floors;
        int32_t nextBarrierFloor;
        double price;
        const char* clearingTime;  // empty for a floor purchase
    };
    const Case cases[] = {
        {"the first floor", 0, 5, kFloor0, ""},
        {"the last floor before the first barrier", 4, 5, kFloor4, ""},
        {"the first barrier", 5, 5, kBarrierAt5, "5m"},
        {"the floor right after the first barrier", 5, 10, kFloor5, ""},
        {"the last floor before the second barrier", 9, 10, kFloor9, ""},
        {"the second barrier", 10, 10, kBarrierAt10, "30m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clearing time doubles as the switch between the two kinds of row: a floor purchase
        // has none.
        const bool isBarrier = c.clearingTime[0] != '\0';
        database = state::NewDatabase(configuration, clock_.Now());
        // One more than the price, so that exactly 1.0 must be left. The prices are whole numbers
        // far below 2^53, which a double holds exactly, so the comparison needs no tolerance.
        database.cash = c.price + 1;
        Floors(c.floors);
        Barrier(BarrierState::Locked, 0, c.nextBarrierFloor);
        Launch();

        if (isBarrier) {
            EXPECT_EQ(barrier->BarrierCashPrice(), c.price);
            EXPECT_EQ(Text(barrier->locked.barrierPriceText), Cash(c.price));
            EXPECT_EQ(Text(barrier->locked.processTimeText), c.clearingTime);
            barrier->StartProcess();
            EXPECT_EQ(Record().state, BarrierState::Process);
            EXPECT_EQ(FloorCount(), c.floors) << "paying the barrier adds no floor";
        } else {
            EXPECT_EQ(barrier->FloorCashPrice(), c.price);
            EXPECT_EQ(Text(barrier->enable.kitchenPriceCashText), Cash(c.price));
            barrier->UnlockKitchenWithCoin();
            EXPECT_EQ(FloorCount(), c.floors + 1);
            // The count and the list of kitchens in the save have to grow together.
            EXPECT_EQ(database.restaurant[0].kitchen.size(),
                      static_cast<std::size_t>(c.floors + 1));
        }
        EXPECT_EQ(database.cash, 1.0) << "exactly the price is charged";
        EndGame();
    }
}

TEST_F(BarrierControllerTest, FinishingWithDiamondsCostsTheShareOfTimeLeftRoundedUp) {
    // The first number is the full clearing time in seconds and the second the diamonds for
    // skipping all of it, so a diamond buys ten seconds here.
    configuration.barrier[0] = {100, 10, 30};
    struct Case {
        int32_t remaining;
        int32_t diamonds;
    };
    // The price is remaining * 10 / 100, rounded up: 91 gives 9.1 and so 10, 90 gives 9 exactly,
    // and the last second gives 0.1 but still costs 1.
    for (const Case& c : {Case{100, 10}, Case{91, 10}, Case{90, 9}, Case{50, 5}, Case{1, 1}}) {
        SCOPED_TRACE(c.remaining);
        database = state::NewDatabase(configuration, clock_.Now());
        database.diamond = 100;
        // The start takes a second off the record, which would turn the 91 of the second row into
        // 90 and its price into 9. That is why the time is written again before the tap.
        LaunchClearing(c.remaining);
        EXPECT_EQ(Text(barrier->process.diamondText), std::to_string(c.diamonds));
        // The bar shows the share of the clearing that is still left, so it empties as time
        // passes.
        EXPECT_FLOAT_EQ(barrier->process.processFillBar->FillAmount(), c.remaining / 100.0f);

        // The price of a tap is fixed by the time left at the tap.
        database.restaurant[0].barrier.unlockRemaining = c.remaining;
        barrier->UnlockBarrierWithDiamond();
        // The tap only asks. Diamonds go and the state changes once the answer is yes.
        EXPECT_EQ(Question(),
                  "Remove the barrier now for " + std::to_string(c.diamonds) + " diamonds?");
        Answer(true);
        EXPECT_EQ(database.diamond, 100 - c.diamonds);
        EXPECT_EQ(Record().state, BarrierState::Unlocked);
        EndGame();
    }
}

TEST_F(BarrierControllerTest, TheDiamondOfferNeedsIdleIncomeAndAsksBeforeSpending) {
    Floors(4);
    database.diamond = 100;
    Launch();
    // The diamond price is the time the idle income would need to earn the cash price, so without
    // income there is nothing to compute it from.
    EXPECT_FALSE(Shown(barrier->enable.unlockButtonDiamond)) << "no idle income, no offer";

    // 32400 cash at 10 per second is 54 whole minutes.
    hub->onIdleCashChange.Raise(10.0);
    EXPECT_TRUE(Shown(barrier->enable.unlockButtonDiamond));
    EXPECT_EQ(Text(barrier->enable.kitchenPriceDiamondText), "54");
    EndGame();

    // The first launch learned the income from the event; this one has to find it in the saved
    // record.
    database.restaurant[0].idleCash = 10.0;
    Launch();
    EXPECT_EQ(Text(barrier->enable.kitchenPriceDiamondText), "54");
    barrier->UnlockKitchenWithDiamond();
    EXPECT_EQ(Question(), "Unlock the next floor for 54 diamonds?");
    // After a no, the same offer must still be open, which the second tap below relies on.
    Answer(false);
    EXPECT_EQ(FloorCount(), 4);
    EXPECT_EQ(database.diamond, 100);

    barrier->UnlockKitchenWithDiamond();
    Answer(true);
    EXPECT_EQ(FloorCount(), 5);
    // One diamond for each minute of income: 100 - 54 = 46.
    EXPECT_EQ(database.diamond, 46);
    EXPECT_TRUE(BarrierShown()) << "the fifth floor brings the first barrier";
}

// --- The clearing -----------------------------------------------------------------------------

TEST_F(BarrierControllerTest, TheClearingTakesExactlyItsDurationAndEndsOnce) {
    // A three second clearing, short enough to check every text and every level of the bar.
    configuration.barrier[0] = {3, 10, 1};
    Floors(5);
    database.cash = kBarrierAt5;
    Launch();
    barrier->StartProcess();
    EXPECT_EQ(database.cash, 0.0);
    ASSERT_TRUE(barrier->processRunning);

    // The first entries are read before any time passes: a clearing starts with its whole duration
    // shown and the bar full.
    std::vector<std::string> shown{Text(barrier->process.remainingText)};
    std::vector<float> fill{barrier->process.processFillBar->FillAmount()};
    for (int second = 1; second <= 2; ++second) {
        Seconds(1);
        shown.push_back(Text(barrier->process.remainingText));
        fill.push_back(barrier->process.processFillBar->FillAmount());
    }
    EXPECT_THAT(shown, testing::ElementsAre("3s", "2s", "1s"));
    EXPECT_THAT(fill, testing::ElementsAre(1.0f, 2.0f / 3.0f, 1.0f / 3.0f));

    // Together with the two seconds above this makes 2.75. The record has already counted down to
    // zero by then, but the state may change only when the last second has been played. Quarters
    // are exact in binary, so the next step lands on 3 precisely.
    Seconds(0.75);
    EXPECT_EQ(Record().state, BarrierState::Process) << "not before three seconds";
    Seconds(0.25);
    EXPECT_EQ(Record().state, BarrierState::Unlocked);
    EXPECT_EQ(Record().nextBarrierFloor, 10);
    EXPECT_FALSE(barrier->processRunning);
    EXPECT_TRUE(Shown(barrier->unlocked));

    // If the countdown went on after the end, it would finish again and move the next barrier from
    // 10 to 15.
    Seconds(10);
    EXPECT_EQ(Record().nextBarrierFloor, 10);
    EXPECT_EQ(Record().state, BarrierState::Unlocked);
}

TEST_F(BarrierControllerTest, TheClearingCatchesUpWithTheWallClockAcrossARestart) {
    struct Case {
        const char* what;
        seconds away;
        bool cleared;
        const char* remaining;  // shown after the start
    };
    const Case cases[] = {
        {"away a while", seconds(100), false, "2m30s"},
        {"the clock set back", seconds(-3600), false, "4m10s"},
        {"away exactly the time left", seconds(250), true, ""},
        {"away much longer", seconds(100000), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database = state::NewDatabase(configuration, clock_.Now());
        LaunchClearing(300);
        // Replaces the 299 left by the launch, so the rows can count from a round 250: 100 seconds
        // away leave 150, shown as 2m30s.
        database.restaurant[0].barrier.unlockRemaining = 250;
        // A negative time away stands for a clock set back. It must count as no time at all, or
        // the hour would be added to the clearing.
        Restart(c.away);

        if (c.cleared) {
            EXPECT_EQ(Record().state, BarrierState::Unlocked);
            EXPECT_TRUE(Shown(barrier->unlocked));
            // The 100000 seconds would cover many clearings, yet the time beyond the end is
            // dropped.
            EXPECT_EQ(Record().nextBarrierFloor, 10) << "one step, however long away";
        } else {
            EXPECT_EQ(Record().state, BarrierState::Process);
            EXPECT_EQ(Text(barrier->process.remainingText), c.remaining);
            EXPECT_EQ(Record().nextBarrierFloor, 5);
        }
        EndGame();
    }
}

TEST_F(BarrierControllerTest, AnUnreadableSaveTimeTakesNothingOffAndIsLoggedOnce) {
    Floors(5);
    Barrier(BarrierState::Process, 250, 5);
    // The time away is measured from this text. When it cannot be parsed, the clearing goes on
    // from its saved 250 seconds as if no time had passed.
    database.restaurant[0].dateTime = "yesterday-ish";
    // Emptied just before the launch, so that only lines written by this start are counted.
    test_.log.ClearRecent();
    Launch();
    EXPECT_EQ(Text(barrier->process.remainingText), "4m10s");
    int lines = 0;
    for (const auto& line : test_.Lines()) {
        lines += line.text.find("yesterday-ish") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(BarrierControllerTest, ATripToTheBackgroundTakesItsWallTimeOffOnce) {
    LaunchClearing(250);
    // The second taken at the start is the base for the sums below: 249 - 100 = 149.
    ASSERT_EQ(Remaining(), 249);

    // The save at the pause stamps the record; then no game time passes while away.
    barrier->SendToBackground();
    // Stands in for the save at the pause, since the return measures the time away from this
    // stamp.
    database.restaurant[0].dateTime = engine::TimeText::Format(clock_.Now());
    // Only the wall clock moves. With no game time played, the whole difference must come from the
    // return.
    clock_.Advance(seconds(100));
    barrier->ReturnToForeground();
    EXPECT_EQ(Remaining(), 149);
    barrier->ReturnToForeground();
    EXPECT_EQ(Remaining(), 149) << "a return without a trip away takes nothing";

    // The next tick shows the 149 seconds as 2m29s before it takes its own second off.
    Seconds(1);
    EXPECT_EQ(Text(barrier->process.remainingText), "2m29s");
}

// --- Videos and diamonds -----------------------------------------------------------------------

TEST_F(BarrierControllerTest, AVideoTakesTimeOffOnlyWhenItEarnedItsReward) {
    struct Case {
        const char* what;
        std::function<void(networks_test::NetworkSettings&)> adjust;
        // Seconds the video takes off the clearing.
        int32_t cut;
    };
    const Case cases[] = {
        {"watched to the end", [](networks_test::NetworkSettings&) {}, 120},
        {"closed before the reward",
         [](networks_test::NetworkSettings& s) {
             s.headless.watchToEnd = false;
             s.headless.closeAtSeconds = 3;
         },
         0},
        {"failed to show",
         [](networks_test::NetworkSettings& s) { s.admob.rewardedVideo.showErrorRate = 1.0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        networks_test::NetworkSettings settings = networks_test::TestSettings();
        c.adjust(settings);
        // The ads load before the clearing is launched, so the seconds spent waiting for them are
        // not taken off its 300.
        WakeAds(settings);
        VideoReady();
        database = state::NewDatabase(configuration, clock_.Now());
        LaunchClearing(300);

        barrier->ReduceProcess();
        // Long enough for the video to have ended either way. A watched one leaves 300 - 31 - 120
        // = 149 seconds, the other two rows leave 269.
        Seconds(30);
        // One second goes at the start and one with each of the 30 seconds since.
        EXPECT_EQ(Remaining(), 300 - 31 - c.cut);
        // The request has to be closed after a failure or an early close too, not only after a
        // reward.
        EXPECT_FALSE(Ads().IsPending("gethint_rv"));
        EXPECT_EQ(Record().state, BarrierState::Process);
        EndGame();
    }
}

TEST_F(BarrierControllerTest, AVideoWorthMoreThanTheTimeLeftClearsTheBarrierAtOnce) {
    WakeAds();
    VideoReady();
    LaunchClearing(100);
    barrier->ReduceProcess();
    // Far less than the 100 seconds the clearing needs by itself, so only the 120 seconds of the
    // video can have ended it.
    Seconds(15);
    EXPECT_EQ(Record().state, BarrierState::Unlocked);
    // The time left stops at zero and does not go negative by the surplus of the video.
    EXPECT_EQ(Remaining(), 0);
    EXPECT_EQ(Record().nextBarrierFloor, 10);
    EXPECT_FALSE(barrier->processRunning);

    Seconds(120);
    EXPECT_EQ(Record().nextBarrierFloor, 10) << "the stopped countdown does not finish again";
}

TEST_F(BarrierControllerTest, NoVideoReadyShowsTheNoticeAndTakesNothingOff) {
    WakeAds();  // nothing has loaded yet
    LaunchClearing(250);
    barrier->ReduceProcess();
    EXPECT_EQ(Toast(), "No video available right now. Please try again later.");
    EXPECT_EQ(NotificationSounds(), 1);
    // Just the second taken at the start is gone.
    EXPECT_EQ(Remaining(), 249);
    EXPECT_FALSE(Ads().IsPending("gethint_rv"));
}

TEST_F(BarrierControllerTest, ADiamondFinishAdvancesTheNextBarrierOnceAndTheNoticeLeadsOn) {
    database.diamond = 100;
    LaunchClearing(250);
    // Read right before the tap with no time passing between, so it is the price the dialog will
    // charge.
    const int32_t price = barrier->BarrierDiamondPrice();
    barrier->UnlockBarrierWithDiamond();
    Answer(true);
    EXPECT_EQ(database.diamond, 100 - price);
    EXPECT_EQ(Record().state, BarrierState::Unlocked);
    EXPECT_EQ(Record().nextBarrierFloor, 10);
    EXPECT_FALSE(barrier->processRunning);

    // More than the 249 seconds that were left, so a countdown still running would have reached
    // its end.
    Seconds(300);
    EXPECT_EQ(Record().nextBarrierFloor, 10) << "waiting past the old clearing time";
    EXPECT_TRUE(Shown(barrier->unlocked)) << "the notice waits for the player";

    // The acknowledgement puts the state back to locked. With five floors and the next barrier now
    // at ten, that means the purchase panel and not a new barrier.
    barrier->UnlockBarrierFinal();
    EXPECT_EQ(Record().state, BarrierState::Locked);
    EXPECT_FALSE(Shown(barrier->unlocked));
    EXPECT_TRUE(PurchaseShown());
    EXPECT_EQ(Text(barrier->enable.kitchenPriceCashText), Cash(kFloor5));

    // Five floors on, the second barrier with its own row.
    database.cash = 1e12;
    // Floors 5 to 9 cost 777600 * (1 + 6 + 36 + 216 + 1296), about 1.2e9 in all, so the cash lasts
    // for the five purchases.
    for (int floor = 5; floor < 10; ++floor) {
        barrier->UnlockKitchenWithCoin();
    }
    EXPECT_EQ(FloorCount(), 10);
    EXPECT_TRUE(Shown(barrier->locked.lockedContent));
    EXPECT_EQ(Text(barrier->locked.barrierPriceText), Cash(kBarrierAt10));
    EXPECT_EQ(Text(barrier->locked.processTimeText), "30m");
}

TEST_F(BarrierControllerTest, ADialogAnsweredAfterTheClearingEndedChargesNothing) {
    database.diamond = 100;
    // Short enough to run out while the dialog is still open.
    LaunchClearing(2);
    barrier->UnlockBarrierWithDiamond();
    ASSERT_FALSE(Question().empty());
    Seconds(5);
    ASSERT_EQ(Record().state, BarrierState::Unlocked);
    // The yes is checked against the state at the time of the answer. Charging on the state at the
    // tap would take diamonds for a barrier that is already gone.
    Answer(true);
    EXPECT_EQ(database.diamond, 100);
    EXPECT_EQ(Record().nextBarrierFloor, 10);
}

// --- The top, the refusals and the tutorial ----------------------------------------------------

TEST_F(BarrierControllerTest, TheLastFloorEndsTheOffers) {
    Floors(29);
    // The next barrier sits exactly at the top, so the purchase below reaches both limits at once
    // and the top has to win.
    Barrier(BarrierState::Locked, 0, 30);
    // Floor 29 costs about 9.4e26 and a floor 30 would cost about 2.3e28, so the cash covers both
    // and the later refusal to sell for cash comes from the floor count.
    database.cash = 1e30;
    database.diamond = 1000;
    database.restaurant[0].idleCash = 1e20;
    Launch();
    ASSERT_TRUE(PurchaseShown());
    barrier->UnlockKitchenWithCoin();
    EXPECT_EQ(FloorCount(), 30);
    EXPECT_FALSE(PurchaseShown());
    EXPECT_FALSE(BarrierShown());

    const double cash = database.cash;
    barrier->UnlockKitchenWithCoin();
    barrier->UnlockKitchenWithDiamond();
    barrier->StartProcess();
    EXPECT_EQ(FloorCount(), 30);
    EXPECT_EQ(database.cash, cash);
    EXPECT_TRUE(Question().empty());
}

TEST_F(BarrierControllerTest, ShortCashOrDiamondsAreRefused) {
    struct Case {
        const char* what;
        int32_t floors;
        BarrierState state;
        double cash;
        int32_t diamonds;
        std::function<void(barrier::BarrierController&)> tap;
        const char* toast;  // what the refusal says
    };
    using C = barrier::BarrierController;
    // The shortfalls are the smallest possible where the price is known: one cash under, or 53
    // diamonds for a price of 54. The finish has no diamonds at all, and its price is never below
    // one.
    const Case cases[] = {
        {"a floor, cash short", 4, BarrierState::Locked, kFloor4 - 1, 0,
         [](C& b) { b.UnlockKitchenWithCoin(); }, "Not enough cash!"},
        {"a barrier, cash short", 5, BarrierState::Locked, kBarrierAt5 - 1, 0,
         [](C& b) { b.StartProcess(); }, "Not enough cash!"},
        {"a floor, diamonds short", 4, BarrierState::Locked, 0, 53,
         [](C& b) { b.UnlockKitchenWithDiamond(); }, "Not enough diamonds!"},
        {"a finish, diamonds short", 5, BarrierState::Process, 0, 0,
         [](C& b) { b.UnlockBarrierWithDiamond(); }, "Not enough diamonds!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database = state::NewDatabase(configuration, clock_.Now());
        database.cash = c.cash;
        database.diamond = c.diamonds;
        // Without an income there is no diamond price for a floor; 10 per second makes it 54.
        database.restaurant[0].idleCash = 10.0;
        Floors(c.floors);
        Barrier(c.state, c.state == BarrierState::Process ? 250 : 0, 5);
        // Cleared for each row, as the sounds are counted from here on.
        audio.ClearEffects();
        Launch();
        const state::BarrierData before = Record();

        c.tap(*barrier);
        EXPECT_EQ(FloorCount(), c.floors);
        EXPECT_EQ(database.cash, c.cash);
        EXPECT_EQ(database.diamond, c.diamonds);
        EXPECT_EQ(Record().state, before.state);
        // A player who cannot pay is refused before the question, not after answering it.
        EXPECT_TRUE(Question().empty());
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(NotificationSounds(), c.toast[0] == '\0' ? 0 : 1);
        EndGame();
    }
}

TEST_F(BarrierControllerTest, ThePayButtonsTurnGreenWhenTheCashAffordsThem) {
    Floors(4);
    database.cash = kFloor4 - 1;
    Launch();
    EXPECT_EQ(barrier->enable.unlockCashButton->Sprite(), kDisabled);
    // SetCash adds to the balance, so this brings it to exactly the price, which is enough.
    hub->SetCash(1);
    EXPECT_EQ(barrier->enable.unlockCashButton->Sprite(), kEnabled);
    barrier->UnlockKitchenWithCoin();
    ASSERT_EQ(FloorCount(), 5);
    EXPECT_EQ(database.cash, 0.0);

    // The purchase emptied the balance and brought the first barrier, whose own button has to
    // start from the new balance.
    EXPECT_EQ(barrier->locked.unlockButtonImage->Sprite(), kDisabled);
    hub->SetCash(kBarrierAt5);
    EXPECT_EQ(barrier->locked.unlockButtonImage->Sprite(), kEnabled);
    // One below the price again: the button follows the cash down as well as up.
    hub->SetCash(-1);
    EXPECT_EQ(barrier->locked.unlockButtonImage->Sprite(), kDisabled);
}

TEST_F(BarrierControllerTest, TutorialStepOneEndsWithTheFirstFloorBoughtWithCash) {
    database.cash = 1000;
    database.diamond = 100;
    // Gives the first floor a diamond price, so it can be bought without the cash purchase that
    // the step waits for.
    database.restaurant[0].idleCash = 1.0;
    Launch();
    EXPECT_TRUE(Shown(barrier->tutorial_1)) << "a new game points at the first floor";

    barrier->UnlockKitchenWithDiamond();
    Answer(true);
    ASSERT_EQ(FloorCount(), 1);
    EXPECT_TRUE(Shown(barrier->tutorial_1)) << "diamonds do not finish the step";

    // The step asks for a purchase with cash and not for the very first floor: here it is the
    // second one, for 150, that ends it.
    barrier->UnlockKitchenWithCoin();
    ASSERT_EQ(FloorCount(), 2);
    EXPECT_FALSE(Shown(barrier->tutorial_1));
    EXPECT_EQ(database.tutorialCompleted, std::vector<int32_t>{1});

    barrier->UnlockKitchenWithCoin();
    EXPECT_EQ(database.tutorialCompleted, std::vector<int32_t>{1}) << "recorded once";
    // The completed step is read back from the save, so the pointer stays away after a new start.
    Restart(seconds(10));
    EXPECT_FALSE(Shown(barrier->tutorial_1));
}

}  // namespace

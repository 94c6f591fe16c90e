/*
 * Drives the manager screen inside a running game and checks hiring, seating, selling and the
 * cards. A test wakes the ads if it needs a video, starts a new record, adds the managers it wants
 * owned, launches the game and opens the screen for one station. It then presses a button or a
 * card and compares the saved record, the station's seat, the cash and the visible cards, which
 * have to agree after each action. Seats and cards point straight at the manager profiles in the
 * record, so many checks compare addresses. A video needs game time to finish, so its outcome is
 * checked only after waiting for it.
 */
#include "managers/screens/ManagerPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ManagerScreenFixture.h"

namespace managers_test {
namespace {

constexpr int32_t kHireStep = 6;
// Far above the prices charged here, yet small enough for a double to hold whole amounts exactly,
// so cash differences can be compared with EXPECT_EQ.
constexpr double kRich = 1e12;

class ManagerPopupTest : public ManagerScreenFixture {
protected:
    // A fresh game on a new record with `floors` floors and plenty of cash.
    void NewGame(int32_t floors = 1, double cash = kRich) {
        // Seats and cards hold pointers into the record's profiles, so the running game has to end
        // before the record is replaced. Tests that loop over cases rely on this to call NewGame
        // again and again.
        EndGame();
        database = state::NewDatabase(configuration, clock_.Now());
        database.cash = cash;
        Floors(floors);
    }

    // The floor index matters for the kitchen only; the elevator and the restaurant are single
    // stations and ignore it.
    void Open(Location kind, std::size_t floor = 0) {
        switch (kind) {
            case Location::Kitchen:
                screen->Show(Floor(floor));
                break;
            case Location::Elevator:
                screen->Show(*elevator);
                break;
            case Location::Restaurant:
                screen->Show(*restaurant);
                break;
        }
    }

    // Reads the hire count that sets the next price, which is separate from the number of managers
    // owned: a sale shortens the profile list but leaves this count alone. The restaurant case
    // leaves the switch for the return below, so each path yields a value.
    int32_t Hires(Location kind) {
        switch (kind) {
            case Location::Kitchen:
                return Current().kitchenRecruitment;
            case Location::Elevator:
                return Current().elevatorRecruitment;
            case Location::Restaurant:
                break;
        }
        return Current().restaurantRecruitment;
    }

    // Game time in small steps until `done` holds; whether it came within `seconds`.
    bool SecondsUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each step, so one that already holds uses up no game
        // time.
        for (double played = 0.0; played < seconds; played += kStep) {
            if (done()) {
                return true;
            }
            Seconds(kStep);
        }
        // The last step may have been the one that made the condition true, so it is asked once
        // more.
        return done();
    }
    // Waits up to 20 game seconds for the hint placement to stop pending. True means only that the
    // video is over, whether it was watched, closed early or failed to show, so callers must check
    // the reward separately. It is also true at once when no video was requested.
    bool VideoEnded() {
        return SecondsUntil([this] { return !Ads().IsPending("gethint_rv"); }, 20.0);
    }
};

// ---- Hiring ----------------------------------------------------------------------------------

// The shipped prices: kitchen managers 500 x 4^n, elevator and restaurant managers 1000 x 5^n.
TEST_F(ManagerPopupTest, EachPaidHireChargesTheShownPriceAndTheNextCostsMore) {
    // prices[n] is the price asked after n hires, so the third kitchen price is 500 x 4^2 = 8000.
    struct Case {
        Location kind;
        std::vector<double> prices;
    };
    const Case cases[] = {
        {Location::Kitchen, {500, 2000, 8000}},
        {Location::Elevator, {1000, 5000, 25000}},
        {Location::Restaurant, {1000, 5000, 25000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A new record per case puts the hire counts back to zero, so each station starts from its
        // base price.
        NewGame();
        Launch();
        Open(c.kind);
        for (double price : c.prices) {
            // Read before the hire, because hiring moves the label on to the next price.
            EXPECT_EQ(PriceText(), Money(price));
            const double before = Cash();
            screen->HireManager(false);
            EXPECT_EQ(before - Cash(), price);
            EXPECT_EQ(Current().profile.back().price, price);
            EXPECT_EQ(Current().profile.back().location, c.kind);
        }
        EXPECT_EQ(Hires(c.kind), 3);
        EXPECT_EQ(Sounds("Paper"), 3);
        // Emptied so that the next case counts its own three sounds from zero.
        audio.ClearEffects();
    }
}

TEST_F(ManagerPopupTest, AVideoHireCountsTowardsTheNextPriceChargesNothingAndShowsItAtOnce) {
    WakeAds();
    NewGame();
    Launch();
    Open(Location::Kitchen);
    // Three paid hires at 500, 2000 and 8000 bring the count to 3, and the video hire makes it 4.
    for (int i = 0; i < 3; ++i) {
        screen->HireManager(false);
    }
    // The video has to be loaded before it is asked for; otherwise the screen shows a notice and
    // hires nobody.
    VideoReady();
    const double before = Cash();
    screen->HireManager(true);
    ASSERT_TRUE(VideoEnded());

    EXPECT_EQ(Current().kitchenRecruitment, 4);
    EXPECT_EQ(Cash(), before);
    EXPECT_EQ(Current().profile.back().price, 0.0);
    // The first check ties the label to the game's own price rule, the second pins the number: 500
    // x 4^4 = 128000. Had the video hire not counted, the label would read 32000.
    EXPECT_EQ(PriceText(), Money(process->GetManagerPrice(4, Location::Kitchen)));
    EXPECT_EQ(PriceText(), Money(128000));
}

TEST_F(ManagerPopupTest, AHireTakesTheEmptySeatAndWaitsWhenTheSeatIsTaken) {
    // Three floors with the last one opened, so a hire that wrongly went to floor 0 would show.
    NewGame(3);
    Launch();
    Open(Location::Kitchen, 2);

    screen->HireManager(false);
    ASSERT_EQ(Current().profile.size(), 1u);
    // This reference is used again after the second hire, so the test relies on the profile list
    // keeping its elements in place when one is added.
    ManagerProfile& first = Current().profile[0];
    EXPECT_TRUE(first.assign);
    EXPECT_EQ(first.kitchenFloor, 2);
    EXPECT_EQ(first.state, ManagerState::Ready);
    EXPECT_EQ(FloorSeat(2).managerProfile, &first);
    EXPECT_TRUE(FloorSeat(2).hasManager);
    EXPECT_EQ(starts.floors[2], 1) << "the floor starts working";
    ASSERT_EQ(Seated().size(), 1u);
    EXPECT_EQ(Seated()[0]->profile, &first);
    EXPECT_TRUE(Shown(Seated()[0]->assignedLayout));
    EXPECT_FALSE(Shown(Seated()[0]->unassignLayout));
    EXPECT_TRUE(Waiting().empty());

    // The same floor again, now with its seat taken: the hire still goes through, but the new
    // manager stays unassigned and the floor is not started a second time.
    screen->HireManager(false);
    ASSERT_EQ(Current().profile.size(), 2u);
    ManagerProfile& second = Current().profile[1];
    EXPECT_FALSE(second.assign);
    EXPECT_EQ(FloorSeat(2).managerProfile, &first);
    EXPECT_EQ(starts.floors[2], 1);
    ASSERT_EQ(Waiting().size(), 1u);
    EXPECT_EQ(Waiting()[0]->profile, &second);
    EXPECT_TRUE(Shown(Waiting()[0]->unassignLayout));
    EXPECT_FALSE(Shown(Waiting()[0]->assignedLayout));
    EXPECT_EQ(Seated().size(), 1u);
}

TEST_F(ManagerPopupTest, TooLittleCashHiresNothingAndTheButtonFollowsTheCash) {
    // One short of the first kitchen price of 500.
    NewGame(1, 499);
    Launch();
    Open(Location::Kitchen);
    EXPECT_EQ(HireFace(), kDisabled);

    screen->HireManager(false);
    // A refused hire must leave no trace: no profile, no count that would raise the price, no
    // charge, no sound and no one in the seat.
    EXPECT_TRUE(Current().profile.empty());
    EXPECT_EQ(Current().kitchenRecruitment, 0);
    EXPECT_EQ(Cash(), 499);
    EXPECT_EQ(Sounds("Paper"), 0);
    EXPECT_FALSE(FloorSeat(0).hasManager);

    // The argument is added to the cash, so 499 + 1 = 500. That is exactly the price, which must
    // be enough, and the hire then leaves 0.
    hub->SetCash(1);  // earned elsewhere while the screen is open
    EXPECT_EQ(HireFace(), kEnabled);
    screen->HireManager(false);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(HireFace(), kDisabled) << "the next one costs 2000";
    EXPECT_EQ(PriceText(), Money(2000));
}

TEST_F(ManagerPopupTest, TheCashHireButtonCompletesTheHireStepOnceTheManagerStepIsDone) {
    // done lists the tutorial steps finished before the launch. The hint belongs on screen when
    // step 5 is done and step 6 is not.
    struct Case {
        const char* what;
        std::vector<int32_t> done;
        double cash;
        bool hintAtOpening;
        bool hireStepAfter;
    };
    // The second row matters most: 10 in cash cannot pay 500, yet pressing the button still
    // completes the step, so the step depends on the press and not on a successful hire.
    const Case cases[] = {
        {"manager step done, enough cash", {1, 2, 3, 4, 5}, kRich, true, true},
        {"manager step done, too little cash", {1, 2, 3, 4, 5}, 10, true, true},
        {"manager step not done", {1, 2, 3, 4}, kRich, false, false},
        {"both done", {1, 2, 3, 4, 5, 6}, kRich, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame(1, c.cash);
        // Set after NewGame, which replaces the record, and before Launch, so the game starts with
        // these steps already done.
        database.tutorialCompleted = c.done;
        Launch();
        const bool hireDoneBefore = Done(kHireStep);
        EXPECT_EQ(Shown(screen->hireSpecialButton), hireDoneBefore);

        Open(Location::Kitchen);
        EXPECT_EQ(Shown(screen->tutorial_6), c.hintAtOpening);
        screen->HireManager(false);
        EXPECT_EQ(Done(kHireStep), c.hireStepAfter);
        // The special button has to follow the step within the same press, without reopening the
        // screen or relaunching.
        EXPECT_EQ(Shown(screen->hireSpecialButton), c.hireStepAfter);
        EXPECT_FALSE(Shown(screen->tutorial_6));
        const auto& steps = database.tutorialCompleted;
        // In the last row step 6 is already in the list and must not be added twice. Zero is also
        // allowed, for the row where the step stays undone.
        EXPECT_LE(std::count(steps.begin(), steps.end(), kHireStep), 1);
    }
}

TEST_F(ManagerPopupTest, AVideoHiresOnlyWhenItEarnedItsReward) {
    // adjust changes the ad settings before the ads wake, and hired says whether the video should
    // bring a manager.
    struct Case {
        const char* what;
        std::function<void(networks_test::NetworkSettings&)> adjust;
        bool hired;
    };
    const Case cases[] = {
        {"watched to the end", [](networks_test::NetworkSettings&) {}, true},
        {"closed before the reward",
         [](networks_test::NetworkSettings& s) {
             s.headless.watchToEnd = false;
             s.headless.closeAtSeconds = 3;
         },
         false},
        {"failed to show",
         [](networks_test::NetworkSettings& s) { s.admob.rewardedVideo.showErrorRate = 1.0; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh settings for each case, so an early close or a show error does not carry over into
        // the next one.
        networks_test::NetworkSettings settings = networks_test::TestSettings();
        c.adjust(settings);
        WakeAds(settings);
        NewGame();
        Launch();
        VideoReady();
        Open(Location::Elevator);
        const double before = Cash();
        screen->HireManager(true);
        // Holds in the failing cases too, so the checks below see the final result and not a video
        // still running.
        ASSERT_TRUE(VideoEnded());

        EXPECT_EQ(Current().profile.size(), c.hired ? 1u : 0u);
        EXPECT_EQ(Current().elevatorRecruitment, c.hired ? 1 : 0);
        EXPECT_EQ(ElevatorSeat().hasManager, c.hired);
        EXPECT_EQ(Cash(), before);
        EXPECT_EQ(Seated().size(), c.hired ? 1u : 0u);
    }
}

TEST_F(ManagerPopupTest, NoVideoReadyShowsTheNoticeAndHiresNobody) {
    WakeAds();  // nothing has loaded yet
    NewGame();
    Launch();
    Open(Location::Kitchen);
    screen->HireManager(true);
    EXPECT_EQ(Toast(), "No video available right now. Please try again later.");
    EXPECT_EQ(Sounds("Notification"), 1);
    // No request may stay behind, or a later video could still hire someone.
    EXPECT_FALSE(Ads().IsPending("gethint_rv"));
    EXPECT_TRUE(Current().profile.empty());
}

TEST_F(ManagerPopupTest, VideoHiresNeverDrawAJunior) {
    WakeAds();
    NewGame();
    Launch();
    Open(Location::Restaurant);
    // The test does not choose the grade of a hire, so it takes six to give a Junior several
    // chances to turn up. This is a sample, not a proof.
    for (int i = 0; i < 6; ++i) {
        // Each round waits for a video again, since the one before has been used.
        VideoReady();
        screen->HireManager(true);
        ASSERT_TRUE(VideoEnded());
    }
    ASSERT_EQ(Current().profile.size(), 6u);
    for (const ManagerProfile& hired : Current().profile) {
        EXPECT_NE(hired.experience, Experience::Junior);
        EXPECT_EQ(hired.price, 0.0);
    }
}

// ---- Seating ---------------------------------------------------------------------------------

TEST_F(ManagerPopupTest, AssigningToATakenSeatMovesTheManagerThereOutAndCoolsItsBoostDown) {
    NewGame();
    // The last two arguments seat this manager on floor 0, and Launch then fills the seat from the
    // record. The second manager is owned without them and so starts out waiting.
    ManagerProfile& first =
        Own(Location::Kitchen, Experience::Junior, ManagerSkill::UpgradeCost, 500, true, 0);
    ManagerProfile& second =
        Own(Location::Kitchen, Experience::Senior, ManagerSkill::WalkingSpeed, 2000);
    Launch();
    ASSERT_EQ(FloorSeat(0).managerProfile, &first);
    FloorSeat(0).ManagerActivate();
    // Short enough that the boost is still running when the swap happens, as the next check
    // confirms.
    Seconds(5);
    ASSERT_EQ(first.state, ManagerState::Boosting);
    // Makes sure there is a reduction to lose; otherwise the check for 0 after the swap would pass
    // without proving anything.
    ASSERT_GT(Floor(0).boostController.upgradeCostReduced, 0);
    // Taken just before the swap, so that only the start caused by the new manager is counted.
    const int startsBefore = starts.floors[0];

    Open(Location::Kitchen);
    ManagerItem* card = CardOf(screen->unassignContent, second);
    ASSERT_NE(card, nullptr);
    card->Assign();

    EXPECT_EQ(FloorSeat(0).managerProfile, &second);
    EXPECT_TRUE(second.assign);
    EXPECT_FALSE(first.assign);
    // Leaving the seat cuts the boost short and begins the full cooldown for that grade and skill,
    // stamped with the current time. The clock does not move between Assign and these checks, so
    // both values can be compared exactly.
    EXPECT_EQ(first.state, ManagerState::Cooldown);
    EXPECT_EQ(first.remainingTime, process->GetManagerSkillCooldown(first.experience, first.skill));
    EXPECT_EQ(first.lastActive, engine::TimeText::Format(clock_.Now()));
    // The reduction goes with the manager who gave it; the new one has not used a skill yet.
    EXPECT_EQ(Floor(0).boostController.upgradeCostReduced, 0);
    EXPECT_EQ(starts.floors[0], startsBefore + 1);

    ASSERT_EQ(Seated().size(), 1u);
    EXPECT_EQ(Seated()[0]->profile, &second);
    ASSERT_EQ(Waiting().size(), 1u);
    EXPECT_EQ(Waiting()[0]->profile, &first);
    EXPECT_TRUE(Shown(Waiting()[0]->unassignLayout));
}

TEST_F(ManagerPopupTest, AKitchenManagerMovedToAnotherFloorIsRestoredThere) {
    NewGame(4);
    Own(Location::Kitchen, Experience::Junior, ManagerSkill::CookingSpeed, 500, true, 0);
    Launch();
    ManagerProfile& boss = Current().profile[0];
    Open(Location::Kitchen, 0);
    ASSERT_EQ(Seated().size(), 1u);
    Seated()[0]->Unassign();
    EXPECT_FALSE(FloorSeat(0).hasManager);
    EXPECT_FALSE(boss.assign);
    screen->Close();

    Open(Location::Kitchen, 3);
    ManagerItem* card = CardOf(screen->unassignContent, boss);
    ASSERT_NE(card, nullptr) << "a waiting kitchen manager is listed on every floor";
    card->Assign();
    // Assigning rewrites the stored floor, 0 before and 3 now; the restart below depends on it.
    EXPECT_EQ(boss.kitchenFloor, 3);
    EXPECT_EQ(FloorSeat(3).managerProfile, &boss);
    screen->Close();

    // Starts the game again from the record, so the seat on floor 3 can only come back through the
    // saved assignment and floor.
    Restart();
    EXPECT_FALSE(FloorSeat(0).hasManager);
    EXPECT_EQ(FloorSeat(3).managerProfile, &Current().profile[0]);
    EXPECT_EQ(starts.floors[3], 1);
}

TEST_F(ManagerPopupTest, TheIdleIncomeFollowsEveryChangeOfASeat) {
    // Idle income = RoundEven(min(managed floors, elevator, restaurant) / 100 x 50).
    outputs.floors = {{0, 500.0}, {1, 700.0}};
    // The elevator is never the smallest part here. Floor 0 alone gives min(500, 2000, 1000) / 100
    // x 50 = 250. Both floors make 1200, which the restaurant caps at 1000, giving 500.
    outputs.elevator = 2000.0;
    outputs.restaurant = 1000.0;
    NewGame(2);
    Launch();

    // Looks the card up when called, because the list of seated cards changes from step to step.
    auto seated = [this] { return Seated().at(0); };
    struct Step {
        const char* what;
        std::function<void()> act;
        double idle;
    };
    // The steps run in order on one game, each starting from the seats the last one left. Income
    // stays 0 until a floor, the elevator and the restaurant all have a manager, and drops back to
    // 0 when the restaurant loses its own.
    const Step steps[] = {
        {"restaurant hire",
         [&] {
             Open(Location::Restaurant);
             screen->HireManager(false);
         },
         0},
        {"elevator hire",
         [&] {
             Open(Location::Elevator);
             screen->HireManager(false);
         },
         0},
        {"floor 0 hire",
         [&] {
             Open(Location::Kitchen, 0);
             screen->HireManager(false);
         },
         250},
        {"floor 1 hire",
         [&] {
             // The screen stays open on floor 1 for the next four steps, which take their cards
             // from it. The waiting hire and the swap leave the same stations managed, so the
             // income holds at 500.
             Open(Location::Kitchen, 1);
             screen->HireManager(false);
         },
         500},
        {"floor 1 unassigned", [&] { seated()->Unassign(); }, 250},
        {"floor 1 assigned again", [&] { Waiting().at(0)->Assign(); }, 500},
        {"a hire that waits", [&] { screen->HireManager(false); }, 500},
        {"floor 1 swapped", [&] { Waiting().at(0)->Assign(); }, 500},
        {"restaurant unassigned",
         [&] {
             Open(Location::Restaurant);
             seated()->Unassign();
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Current().idleCash = -1;  // so an unchanged value still shows it was worked out
        step.act();
        EXPECT_EQ(Current().idleCash, step.idle);
    }
}

// ---- Selling ---------------------------------------------------------------------------------

TEST_F(ManagerPopupTest, ASaleRefundsHalfOrAfterAVideoTheWholePrice) {
    using Settings = networks_test::NetworkSettings;
    // full asks for the whole price by way of a video, and refund is the cash expected on top of
    // the starting 1000.
    struct Case {
        const char* what;
        double price;
        bool full;
        std::function<void(Settings&)> adjust;
        bool sold;
        double refund;
    };
    const auto watched = [](Settings&) {};
    // Half of 5 is 2.5, which rounds to the even 2 and not to 3. A manager hired by video cost 0
    // and so refunds 0.
    const Case cases[] = {
        {"half of 400", 400, false, watched, true, 200},
        {"half of 5, halves to even", 5, false, watched, true, 2},
        {"half of a video hire", 0, false, watched, true, 0},
        {"all of 400 after a video", 400, true, watched, true, 400},
        {"all of 400, video closed early", 400, true,
         [](Settings& s) {
             s.headless.watchToEnd = false;
             s.headless.closeAtSeconds = 3;
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings = networks_test::TestSettings();
        c.adjust(settings);
        WakeAds(settings);
        NewGame(1, 1000);
        // A seated manager stands first in the list, so the test also shows that selling the
        // second leaves the seat pointing at the right profile.
        Own(Location::Kitchen, Experience::Junior, ManagerSkill::CookingSpeed, 500, true, 0);
        Own(Location::Kitchen, Experience::Senior, ManagerSkill::WalkingSpeed, c.price);
        // Set to the two managers owned, so a sale that lowered the count would show as 1.
        Current().kitchenRecruitment = 2;
        Launch();
        VideoReady();
        Open(Location::Kitchen);
        ManagerItem* card = Waiting().at(0);
        card->Sell();
        ASSERT_TRUE(Shown(sale->popup));
        EXPECT_EQ(sale->price->Text(), Money(c.price)) << "the hiring price, not the refund";

        sale->Sell(c.full);
        // A half-price sale is finished when Sell returns; only the full price has to wait for a
        // video.
        if (c.full) {
            ASSERT_TRUE(VideoEnded());
        }
        EXPECT_EQ(Cash(), 1000 + c.refund);
        EXPECT_EQ(Current().profile.size(), c.sold ? 1u : 2u);
        // A sold manager's card is hidden and not destroyed, so the pointer taken before the sale
        // can still be used. After a video closed early, both the card and the dialog stay up.
        EXPECT_EQ(Shown(&card->GetNode()), !c.sold);
        EXPECT_EQ(Shown(sale->popup), !c.sold);
        EXPECT_EQ(Current().kitchenRecruitment, 2) << "a sale never lowers the count";
        EXPECT_EQ(FloorSeat(0).managerProfile, &Current().profile[0]);
        if (c.sold) {
            EXPECT_EQ(Toast(), "Manager sold. Cash +" + Money(c.refund) + "!");
        }
    }
}

TEST_F(ManagerPopupTest, NoVideoForTheFullPriceKeepsTheDialogAndTheManager) {
    WakeAds();  // nothing has loaded yet
    NewGame(1, 0);
    Own(Location::Elevator, Experience::Expert, ManagerSkill::MovementSpeed, 400);
    Launch();
    Open(Location::Elevator);
    Waiting().at(0)->Sell();
    sale->Sell(true);
    EXPECT_EQ(Toast(), "No video available right now. Please try again later.");
    EXPECT_EQ(Sounds("Notification"), 1);
    EXPECT_TRUE(Shown(sale->popup));
    EXPECT_EQ(Current().profile.size(), 1u);

    // Cancelling after the refused video closes the dialog and changes neither the managers nor
    // the cash.
    sale->Cancel();
    EXPECT_FALSE(Shown(sale->popup));
    EXPECT_EQ(Current().profile.size(), 1u);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(ManagerPopupTest, AVideoThatEndsAfterTheDialogWasCancelledSellsNobody) {
    WakeAds();
    NewGame(1, 0);
    Own(Location::Restaurant, Experience::Senior, ManagerSkill::LoadingSpeed, 400);
    Launch();
    VideoReady();
    Open(Location::Restaurant);
    Waiting().at(0)->Sell();
    sale->Sell(true);
    // The video is still pending here and will earn its reward, so the closed dialog is the only
    // reason for the sale not to happen.
    sale->Cancel();
    ASSERT_TRUE(VideoEnded());
    EXPECT_EQ(Current().profile.size(), 1u);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(ManagerPopupTest, ASeatedManagerIsNeverSold) {
    NewGame(1, 0);
    Own(Location::Kitchen, Experience::Junior, ManagerSkill::UpgradeCost, 400, true, 0);
    Launch();
    Open(Location::Kitchen);
    // The seated card refuses before the dialog opens, so there is no sale to confirm.
    Seated().at(0)->Sell();
    EXPECT_FALSE(Shown(sale->popup));
    EXPECT_EQ(Current().profile.size(), 1u);
}

// ---- Cards ----------------------------------------------------------------------------------

TEST_F(ManagerPopupTest, OpeningAndClosingWithSixtyManagersMakesNoNewCards) {
    NewGame(2);
    Own(Location::Kitchen, Experience::Junior, ManagerSkill::UpgradeCost, 0, true, 0);
    // Prices run from 1 to 59, which gives 59 waiting managers beside the seated one and 60 cards
    // in total.
    for (int i = 1; i < 60; ++i) {
        Own(Location::Kitchen, Experience::Senior, ManagerSkill::CookingSpeed, i);
    }
    Launch();
    Open(Location::Kitchen, 0);
    EXPECT_EQ(Seated().size(), 1u);
    ASSERT_EQ(Waiting().size(), 59u);
    EXPECT_EQ(Waiting().front()->profile, &Current().profile.back()) << "the last hired on top";
    // The first opening makes one card per manager listed; later openings are measured against
    // this number.
    const std::size_t made = CardsMade();
    EXPECT_EQ(made, 60u);
    screen->Close();
    EXPECT_TRUE(Seated().empty());
    EXPECT_TRUE(Waiting().empty());

    // The rounds need different numbers of cards: 60 on floor 0, 59 on floor 1, where nobody is
    // seated, and none for the elevator. Cards let go by one opening must serve the next.
    for (int round = 0; round < 3; ++round) {
        Open(Location::Kitchen, 0);
        screen->Close();
        Open(Location::Kitchen, 1);
        screen->Close();
        Open(Location::Elevator);
        screen->Close();
    }
    Open(Location::Kitchen, 0);
    EXPECT_EQ(Waiting().size(), 59u);
    EXPECT_EQ(CardsMade(), made);
    // The screen's own list still holds each card made, including those not in use.
    EXPECT_EQ(screen->profileItem.size(), made);
}

TEST_F(ManagerPopupTest, ReopeningForAnotherStationWhileOpenShowsOnlyItsCards) {
    NewGame();
    Own(Location::Kitchen, Experience::Junior, ManagerSkill::UpgradeCost);
    Own(Location::Elevator, Experience::Junior, ManagerSkill::LoadingSpeed);
    Launch();
    Open(Location::Kitchen);
    // Opened without a Close in between, so Show itself has to clear the kitchen card.
    Open(Location::Elevator);
    ASSERT_EQ(Waiting().size(), 1u);
    EXPECT_EQ(Waiting()[0]->profile->location, Location::Elevator);
}

TEST_F(ManagerPopupTest, ACardDescribesItsManager) {
    // The two strength texts are kept apart because the upgrade cost skill is worded differently:
    // the card has a percent sign and the sale dialog has none.
    struct Case {
        Experience experience;
        ManagerSkill skill;
        Location kind;
        const char* avatar;
        const char* grade;
        const char* icon;
        std::string cardStrength;  // {v} stands for the skill's strength
        std::string saleStrength;
    };
    const Case cases[] = {
        {Experience::Junior, ManagerSkill::UpgradeCost, Location::Kitchen, "manager_junior",
         "Junior", "skill_upgrade_cost_on", "-{v}% Upgrade cost", "-{v} Upgrade cost"},
        {Experience::Senior, ManagerSkill::WalkingSpeed, Location::Restaurant, "manager_senior",
         "Senior", "skill_walking_on", "x{v} Walking speed", "x{v} Walking speed"},
        {Experience::Expert, ManagerSkill::MovementSpeed, Location::Elevator, "manager_expert",
         "Expert", "skill_movement_on", "x{v} Movement speed", "x{v} Movement speed"},
        {Experience::Master, ManagerSkill::LoadExpansion, Location::Elevator, "manager_master",
         "Master", "skill_load_expansion_on", "x{v} Load expansion", "x{v} Load expansion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        NewGame();
        ManagerProfile& shown = Own(c.kind, c.experience, c.skill, 1500);
        Launch();
        Open(c.kind);
        ASSERT_EQ(Waiting().size(), 1u);
        const ManagerItem& card = *Waiting()[0];
        // Strength and duration are asked from the game, so the test fixes the wording and leaves
        // the balance values free to change.
        const std::string v =
            std::to_string(process->GetManagerSkillEffective(c.experience, c.skill));
        // Swaps the three characters of the marker for the strength, so a strength of 20 turns
        // "x{v} Walking speed" into "x20 Walking speed". Each text in the table must contain the
        // marker, since replace throws when find comes back empty-handed.
        auto filled = [&v](std::string text) { return text.replace(text.find("{v}"), 3, v); };
        const std::string duration =
            "Duration: " + economy::GameUtilities::DateTime::Convert(
                               process->GetManagerSkillDuration(c.experience, c.skill));

        EXPECT_EQ(card.avatarImage->Sprite(), c.avatar);
        EXPECT_EQ(card.skillImage->Sprite(), c.icon);
        EXPECT_EQ(card.experienceText->Text(), c.grade);
        EXPECT_EQ(card.experienceText->color, process->GetManagerTextColor(c.experience));
        EXPECT_EQ(card.experienceText->outlineColor, process->GetManagerBorderColor(c.experience));
        EXPECT_EQ(card.durationText->Text(), duration);
        EXPECT_EQ(card.effectiveText->Text(), filled(c.cardStrength));

        Waiting()[0]->Sell();
        EXPECT_EQ(sale->effective->Text(), filled(c.saleStrength));
        EXPECT_EQ(sale->duration->Text(), duration);
        EXPECT_EQ(sale->experience->Text(), c.grade);
        EXPECT_EQ(sale->avatarImage->Sprite(), c.avatar);
        EXPECT_EQ(sale->price->Text(), Money(shown.price));
        // Closes the dialog before the next case starts a new game.
        sale->Cancel();
    }
}

TEST_F(ManagerPopupTest, TheSeatedCardActivatesTheSkillAndGreysItsIcon) {
    NewGame();
    ManagerProfile& boss =
        Own(Location::Kitchen, Experience::Junior, ManagerSkill::UpgradeCost, 0, true, 0);
    ManagerProfile& waiting =
        Own(Location::Kitchen, Experience::Junior, ManagerSkill::CookingSpeed);
    Launch();
    Open(Location::Kitchen);
    ManagerItem& card = *Seated().at(0);
    ASSERT_EQ(card.skillImage->Sprite(), "skill_upgrade_cost_on");

    // Tried while the seated manager is still idle, so it is the missing seat that stops the skill
    // and not a boost already running.
    Waiting().at(0)->Activate();
    EXPECT_EQ(waiting.state, ManagerState::Ready) << "a waiting manager has no skill to use";

    card.Activate();
    EXPECT_EQ(boss.state, ManagerState::Boosting);
    EXPECT_EQ(card.skillImage->Sprite(), "skill_upgrade_cost_off");
    // The boost must reach the floor at the full strength of the manager's grade and skill.
    EXPECT_EQ(Floor(0).boostController.upgradeCostReduced,
              process->GetManagerSkillEffective(boss.experience, boss.skill));
    EXPECT_EQ(Sounds("Boost"), 1);
    // The sound count serves as the sign of a second start: it has to stay at 1.
    card.Activate();
    EXPECT_EQ(Sounds("Boost"), 1) << "a running skill is not started again";

    // Reopening fills the cards afresh, so the grey icon must come from the manager's state and
    // not from what the card last showed.
    screen->Close();
    Open(Location::Kitchen);
    EXPECT_EQ(Seated().at(0)->skillImage->Sprite(), "skill_upgrade_cost_off");
}

}  // namespace
}  // namespace managers_test

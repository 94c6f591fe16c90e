/*
 * Checks the overview popup against a headless game with three floors, an elevator and a
 * restaurant. Each test edits the save record first, then calls Launch, which builds stations and
 * screens on that record, and only then opens the popup, since rows are made at opening.
 * Expectations are read from the popup's rows, its activate-all button, the manager records and
 * the recorded sounds. Row order is shared by the tests: elevator 0, restaurant 1, then floor n at
 * 2 + n.
 */
#include "managers/screens/OverviewPopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ManagerScreenFixture.h"

namespace managers_test {
namespace {

class OverviewPopupTest : public ManagerScreenFixture {
protected:
    OverviewPopupTest() {
        // Must be set before Launch, because each station copies its output when it is
        // initialized. The floors add up to 10 + 20 + 30 = 60, the kitchens' total expected later.
        outputs.floors = {{0, 10.0}, {1, 20.0}, {2, 30.0}};
        outputs.elevator = 45.0;
        outputs.restaurant = 55.0;
        Floors(3);
    }

    // Every station manned: elevator, restaurant, then the floors in order.
    void ManAll() {
        // The push order matters: on an empty profile list the elevator's manager gets index 0,
        // the restaurant's 1 and floor n's 2 + n, and tests pick managers by these indexes.
        Own(Location::Elevator, Experience::Junior, ManagerSkill::LoadingSpeed, 0, true);
        Own(Location::Restaurant, Experience::Senior, ManagerSkill::WalkingSpeed, 0, true);
        for (int32_t floor = 0; floor < 3; ++floor) {
            Own(Location::Kitchen, Experience::Junior, ManagerSkill::CookingSpeed, 0, true, floor);
        }
    }

    std::string ButtonFace() const { return overview->activateButton->Sprite(); }
    std::size_t RowsInScene() {
        // Destruction is deferred, so without the flush rows already closed would still be
        // counted.
        scene.FlushDestroyed();
        return scene.Root().GetComponentsInChildren<OverviewItem>().size();
    }
};

TEST_F(OverviewPopupTest, OneRowPerStationWithTitlesOutputsAndTheKitchensTotal) {
    Current().elevator.level = 3;
    Current().restaurant.level = 7;
    Current().kitchen[1].level = 12;
    // The last argument is the zero-based floor, so this manager belongs to "Kitchen 2" and row 3.
    Own(Location::Kitchen, Experience::Expert, ManagerSkill::UpgradeCost, 0, true, 1);
    Launch();
    overview->Show();
    EXPECT_TRUE(Shown(overview->overviewPopup));
    EXPECT_EQ(Sounds("Popup"), 1);

    struct Row {
        std::string title;
        bool seated;
        std::string performance;
    };
    // Unmanned stations expect an empty performance text even though the elevator and restaurant
    // have outputs of 45 and 55.
    const std::vector<Row> expected = {
        {"Elevator Lv. 3", false, ""},  {"Restaurant Lv. 7", false, ""},
        {"Kitchen 1 Lv. 1", false, ""}, {"Kitchen 2 Lv. 12", true, "20/s"},
        {"Kitchen 3 Lv. 1", false, ""},
    };
    const std::vector<OverviewItem*> rows = Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(rows[i]->title->Text(), expected[i].title);
        EXPECT_EQ(Shown(rows[i]->assignLayout), expected[i].seated);
        EXPECT_EQ(Shown(rows[i]->unassignLayout), !expected[i].seated);
        EXPECT_EQ(rows[i]->performance->Text(), expected[i].performance);
        EXPECT_EQ(&rows[i]->GetNode(), overview->overviewContent->Child(static_cast<int>(i)));
    }
    const OverviewItem& seated = *rows[3];
    EXPECT_EQ(seated.experience->Text(), "Expert");
    EXPECT_EQ(seated.skillImage->Sprite(), "skill_upgrade_cost_on");
    EXPECT_EQ(seated.avatarImage->Sprite(), "manager_expert");
    const int32_t v =
        process->GetManagerSkillEffective(Experience::Expert, ManagerSkill::UpgradeCost);
    EXPECT_EQ(seated.effective->Text(), "-" + std::to_string(v) + "% Upgrade cost");

    // The total takes in floors without a manager: only floor 1 is manned here, with 20/s, yet all
    // three count.
    EXPECT_EQ(overview->totalExtractionText->Text(), "60/s");
}

TEST_F(OverviewPopupTest, TheActivateAllButtonIsOnWhenSomeSkillIsReady) {
    struct Case {
        const char* what;
        bool manAll;
        std::vector<int> boostingRows;  // rows whose skill runs before the opening
        bool enabled;
    };
    const Case cases[] = {
        {"every station manned and ready", true, {}, true},
        {"nobody seated", false, {}, false},
        {"all but one running", true, {0, 1, 2, 3}, true},
        {"every skill running", true, {0, 1, 2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's game has to end before its manager records are cleared and Launch
        // builds another; in the first case there is nothing to end.
        EndGame();
        Current().profile.clear();
        if (c.manAll) {
            ManAll();
        }
        Launch();
        // Listed in row order so that boostingRows can index it: {0, 1, 2, 3} leaves only row 4,
        // floor 2, ready.
        const std::vector<ManagerController*> seats = {&ElevatorSeat(), &RestaurantSeat(),
                                                       &FloorSeat(0), &FloorSeat(1), &FloorSeat(2)};
        for (int row : c.boostingRows) {
            seats[static_cast<std::size_t>(row)]->ManagerActivate();
        }
        overview->Show();
        EXPECT_EQ(ButtonFace(), c.enabled ? kEnabled : kDisabled);
        overview->Close();
    }
}

TEST_F(OverviewPopupTest, ActivateAllStartsEveryReadySkillAndGreysEveryIcon) {
    ManAll();
    Launch();
    ManagerProfile& running = Current().profile[2];  // floor 0's
    FloorSeat(0).ManagerActivate();
    // Lets the running skill count down, so that starting it afresh would show as a different
    // remaining time.
    Seconds(2);
    const int32_t left = running.remainingTime;
    // Drops the sounds of the activation above; of five managers one already runs, which leaves
    // four "Boost" sounds to count.
    audio.ClearEffects();

    overview->Show();
    overview->ActiveAllManager();
    EXPECT_EQ(ButtonFace(), kDisabled);
    for (const ManagerProfile& manager : Current().profile) {
        EXPECT_EQ(manager.state, ManagerState::Boosting);
    }
    for (OverviewItem* row : Rows()) {
        EXPECT_TRUE(row->skillImage->Sprite().ends_with("_off")) << row->title->Text();
    }
    EXPECT_EQ(running.remainingTime, left) << "a skill already running is not started again";
    EXPECT_EQ(Sounds("Boost"), 4);
    // The seat was built with the elevator's own boost controller, so this shows the boost
    // reaching the station and not just the record.
    EXPECT_EQ(elevator->boostController.loadingSpeedBoost,
              static_cast<float>(process->GetManagerSkillEffective(Experience::Junior,
                                                                   ManagerSkill::LoadingSpeed)));
}

TEST_F(OverviewPopupTest, AStationWhoseManagerWasTakenOutShowsOnlyItsTitle) {
    ManAll();
    Launch();
    // Unseats through the manager screen's card, and before the overview opens, so its row is
    // built from the empty seat.
    screen->Show(*restaurant);
    Seated().at(0)->Unassign();
    screen->Close();

    overview->Show();
    const OverviewItem& row = *Rows().at(1);
    EXPECT_EQ(row.title->Text(), "Restaurant Lv. 1");
    EXPECT_FALSE(row.IsAssigned());
    EXPECT_TRUE(Shown(row.unassignLayout));
    EXPECT_FALSE(Shown(row.assignLayout));
    EXPECT_EQ(row.performance->Text(), "");
    EXPECT_EQ(row.experience->Text(), "");

    Rows().at(1)->ManagerActivate();
    EXPECT_EQ(Current().profile[1].state, ManagerState::Ready) << "an empty seat activates nobody";
}

TEST_F(OverviewPopupTest, RowsAreMadeAtEveryOpeningAndGoAtClosing) {
    ManAll();
    Launch();
    overview->Show();
    EXPECT_EQ(RowsInScene(), 5u);
    overview->Close();
    EXPECT_FALSE(Shown(overview->overviewPopup));
    // The popup's list and the scene are checked separately, since emptying the list alone would
    // not remove the row nodes.
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(RowsInScene(), 0u);

    // What changed while it was closed shows at the next opening.
    FloorSeat(2).ManagerActivate();
    overview->Show();
    overview->Show();  // twice: still one row per station
    EXPECT_EQ(RowsInScene(), 5u);
    // Row 4 is floor 2, whose skill was started between the two openings.
    EXPECT_EQ(Rows().at(4)->skillImage->Sprite(), "skill_cooking_off");
}

}  // namespace
}  // namespace managers_test

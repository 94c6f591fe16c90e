// Managers hired for every station of a three-floor restaurant through the manager screens,
// the chain then running without a tap and the idle income at its bottleneck, and the
// managers back in their seats after restarts with their skill timers where the wall clock
// puts them: still boosting, then cooling down.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "economy/GameUtilities.h"
#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

namespace {

using economy::Location;
using economy::ManagerSkill;
using economy::ManagerState;
using Currencies = economy::GameUtilities::Currencies;
using Durations = economy::GameUtilities::DateTime;

constexpr int32_t kFloors = 3;
const std::string kTower = "/World/Stack/Tower";
const std::string kScreen = "/Popups/ManagerPopup";
const std::string kIdle = "/HUD/Idle/Value";

// A station's seat as the player reaches it, and the effects its manager writes.
struct Station {
    std::string seat;
    std::string upgrade;  // the button that opens its upgrade panel, and the panel
    std::string panel;
    Location location;
    int32_t floor;
    managers::ManagerController* slot;
    managers::BoostController* holder;
};

// The holder's field the skill writes; the price cut counts in whole percent.
float Effect(const managers::BoostController& holder, ManagerSkill skill) {
    switch (skill) {
        case ManagerSkill::UpgradeCost:
            return static_cast<float>(holder.upgradeCostReduced);
        case ManagerSkill::WalkingSpeed:
            return holder.walkingSpeedBoost;
        case ManagerSkill::CookingSpeed:
            return holder.cookingSpeedBoost;
        case ManagerSkill::LoadingSpeed:
            return holder.loadingSpeedBoost;
        case ManagerSkill::MovementSpeed:
            return holder.movementSpeedBoost;
        case ManagerSkill::LoadExpansion:
            return holder.loadExpansionBoost;
    }
    return 0.0f;
}

float Neutral(ManagerSkill skill) {
    return skill == ManagerSkill::UpgradeCost ? 0.0f : 1.0f;
}

class ManagerPlayTest : public PlayerFixture {
protected:
    ManagerPlayTest() : PlayerFixture("kt-managers") {}

    // Three floors at level 1, the tutorial behind the player, and exactly the cash the
    // first hire of each seat costs.
    void PrepareSave() {
        state::Database save = NewSave();
        state::Restaurant& restaurant = save.restaurant[0];
        double cash = 0.0;
        for (int32_t floor = 0; floor < kFloors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{1, floor, 0.0});
            cash += process.GetManagerPrice(floor, Location::Kitchen);
        }
        cash += process.GetManagerPrice(0, Location::Elevator);
        cash += process.GetManagerPrice(0, Location::Restaurant);
        save.cash = cash;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        StoreSave(save);
    }

    std::vector<Station> Stations() {
        std::vector<Station> stations;
        for (int32_t floor = 0; floor < kFloors; ++floor) {
            const std::string view = kTower + "/Kitchens/Floor" + std::to_string(floor + 1);
            auto* kitchen = ComponentAt<production::KitchenController>(view);
            stations.push_back({view + "/Manager", view + "/Upgrade", "/Popups/KitchenPopup",
                                Location::Kitchen, floor, kitchen->managerController,
                                &kitchen->boostController});
        }
        auto* elevator = ComponentAt<production::ElevatorController>(kTower + "/Elevator");
        stations.push_back({kTower + "/Elevator/Manager", kTower + "/Elevator/Upgrade",
                            "/Popups/ElevatorPopup", Location::Elevator, 0,
                            elevator->managerController, &elevator->boostController});
        auto* restaurant = ComponentAt<production::RestaurantController>(kTower + "/Restaurant");
        stations.push_back({kTower + "/Restaurant/Manager", kTower + "/Restaurant/Upgrade",
                            "/Popups/RestaurantPopup", Location::Restaurant, 0,
                            restaurant->managerController, &restaurant->boostController});
        return stations;
    }

    int32_t& Recruitment(Location location) {
        switch (location) {
            case Location::Elevator:
                return Current().elevatorRecruitment;
            case Location::Restaurant:
                return Current().restaurantRecruitment;
            case Location::Kitchen:
                break;
        }
        return Current().kitchenRecruitment;
    }

    int32_t Duration(const state::ManagerProfile& profile) const {
        return process.GetManagerSkillDuration(profile.experience, profile.skill);
    }
    int32_t Cooldown(const state::ManagerProfile& profile) const {
        return process.GetManagerSkillCooldown(profile.experience, profile.skill);
    }
    float Strength(const state::ManagerProfile& profile) const {
        return static_cast<float>(
            process.GetManagerSkillEffective(profile.experience, profile.skill));
    }

    // The seat holds the manager of its station, shown with its figure.
    void ExpectSeated(const Station& station) {
        ASSERT_NE(station.slot, nullptr);
        ASSERT_TRUE(station.slot->hasManager);
        ASSERT_NE(station.slot->managerProfile, nullptr);
        const state::ManagerProfile& profile = *station.slot->managerProfile;
        EXPECT_TRUE(profile.assign);
        EXPECT_EQ(profile.location, station.location);
        if (station.location == Location::Kitchen) {
            EXPECT_EQ(profile.kitchenFloor, station.floor);
        }
        EXPECT_TRUE(Shown(station.seat + "/Manager"));
        EXPECT_FALSE(Shown(station.seat + "/Empty"));
    }
};

TEST_F(ManagerPlayTest, HiredEverywhereTheyRunTheChainAndComeBackWithTheirTimersAfterRestarts) {
    PrepareSave();
    Launch();
    double cash = Record().cash;
    const std::vector<Station> stations = Stations();

    // Each seat's screen hires at the price of its kind's count so far and seats the hire.
    for (const Station& station : stations) {
        SCOPED_TRACE(station.seat);
        EXPECT_EQ(TextAt(kIdle), "0/s") << "idle income waits for the elevator and the counter";
        ASSERT_TRUE(Click(station.seat + "/Empty"));
        ASSERT_TRUE(Shown(kScreen));
        const int32_t hired = Recruitment(station.location);
        const double price = process.GetManagerPrice(hired, station.location);
        EXPECT_EQ(TextAt(kScreen + "/Window/Hire/Price"), Currencies::Convert(price));
        ASSERT_TRUE(Click(kScreen + "/Window/Hire"));
        cash -= price;
        EXPECT_EQ(Record().cash, cash);
        EXPECT_EQ(TextAt("/HUD/Cash/Value"), Currencies::Convert(cash));
        EXPECT_EQ(Recruitment(station.location), hired + 1);
        ExpectSeated(station);
        EXPECT_EQ(station.slot->managerProfile->price, price);
        EXPECT_EQ(station.slot->managerProfile->state, ManagerState::Ready);
        EXPECT_TRUE(Shown(station.seat + "/Manager/Activate"));
        ASSERT_TRUE(Click(kScreen + "/Window/Close"));
        EXPECT_FALSE(Shown(kScreen));
    }
    EXPECT_EQ(cash, 0.0) << "the prepared cash paid for exactly these hires";
    EXPECT_EQ(Current().profile.size(), stations.size());

    const double idle = IdleIncomeOf(Current());
    ASSERT_GT(idle, 0.0);
    EXPECT_EQ(Current().idleCash, idle);
    EXPECT_EQ(TextAt(kIdle), Currencies::Convert(idle) + "/s");

    // Nobody taps: the cooks, the cabin and the waiters go on by themselves.
    int raises = 0;
    ASSERT_TRUE(PlayUntil(
        [&, last = Record().cash]() mutable {
            if (Record().cash > last) {
                ++raises;
                last = Record().cash;
            }
            return raises >= 3;
        },
        90.0))
        << "three handovers at the counter without a tap";

    // Every skill at once.
    for (const Station& station : stations) {
        SCOPED_TRACE(station.seat);
        ASSERT_TRUE(Click(station.seat + "/Manager/Activate"));
        const state::ManagerProfile& profile = *station.slot->managerProfile;
        EXPECT_EQ(profile.state, ManagerState::Boosting);
        EXPECT_EQ(profile.remainingTime, Duration(profile));
        EXPECT_EQ(profile.lastActive, engine::TimeText::Format(clock.Now()));
        EXPECT_EQ(Effect(*station.holder, profile.skill), Strength(profile));
        EXPECT_FALSE(Shown(station.seat + "/Manager/Activate"));
    }
    Play(3.0);

    int32_t shortest = std::numeric_limits<int32_t>::max();
    int32_t longest = 0;
    int32_t shortestCycle = std::numeric_limits<int32_t>::max();
    for (const state::ManagerProfile& profile : Current().profile) {
        shortest = std::min(shortest, Duration(profile));
        longest = std::max(longest, Duration(profile));
        shortestCycle = std::min(shortestCycle, Duration(profile) + Cooldown(profile));
    }

    // Away for less than the shortest boost: every boost runs on with the time away taken off.
    const int32_t firstAway = shortest / 2;
    ASSERT_GE(firstAway, 1);
    Restart(std::chrono::seconds(firstAway));
    for (const Station& station : Stations()) {
        SCOPED_TRACE(station.seat);
        ExpectSeated(station);
        const state::ManagerProfile& profile = *station.slot->managerProfile;
        EXPECT_EQ(profile.state, ManagerState::Boosting);
        EXPECT_EQ(profile.remainingTime, Duration(profile) - firstAway);
        EXPECT_EQ(TextAt(station.seat + "/Manager/Time"),
                  Durations::Convert(Duration(profile) - firstAway));
        EXPECT_EQ(Effect(*station.holder, profile.skill), Strength(profile));
        EXPECT_FALSE(Shown(station.seat + "/Manager/Activate"));
        // A price cut that is back in force shows on the station's upgrade panel.
        const int32_t cut = profile.skill == ManagerSkill::UpgradeCost
                                ? static_cast<int32_t>(Strength(profile))
                                : 0;
        ASSERT_TRUE(Click(station.upgrade));
        EXPECT_EQ(TextAt(station.panel + "/Window/Upgrade/Price"),
                  Currencies::Convert(
                      process.GetUpgradePrice(1, 1, cut, station.location, station.floor)));
        ASSERT_TRUE(Click(station.panel + "/Window/Close"));
    }
    EXPECT_EQ(TextAt(kIdle), Currencies::Convert(idle) + "/s");
    // Watched for less than the shortest boost has left, so none ends while the game runs.
    const double restarted = Record().cash;
    ASSERT_TRUE(PlayUntil([&] { return Record().cash > restarted; }, shortest - firstAway - 1))
        << "the seated managers start their stations again";

    // Away past every boost but inside every cooldown: each cools down for what is left of
    // its cooldown after its boost, with its effect gone.
    const int32_t sinceActivation = longest + 5;
    ASSERT_LT(sinceActivation, shortestCycle);
    const int32_t secondAway = sinceActivation - firstAway;
    Restart(std::chrono::seconds(secondAway));
    const bool earned = secondAway >= configuration.general.minOfflineTime;
    EXPECT_EQ(Shown("/Popups/OfflinePopup"), earned);
    if (earned) {
        ASSERT_TRUE(Click("/Popups/OfflinePopup/Window/Collect"));
    }
    for (const Station& station : Stations()) {
        SCOPED_TRACE(station.seat);
        ExpectSeated(station);
        const state::ManagerProfile& profile = *station.slot->managerProfile;
        const int32_t left = Cooldown(profile) + Duration(profile) - sinceActivation;
        EXPECT_EQ(profile.state, ManagerState::Cooldown);
        EXPECT_EQ(profile.remainingTime, left);
        EXPECT_EQ(TextAt(station.seat + "/Manager/Time"), Durations::Convert(left));
        EXPECT_EQ(Effect(*station.holder, profile.skill), Neutral(profile.skill));
        EXPECT_FALSE(Shown(station.seat + "/Manager/Activate"));
        ASSERT_TRUE(Click(station.upgrade));
        EXPECT_EQ(
            TextAt(station.panel + "/Window/Upgrade/Price"),
            Currencies::Convert(process.GetUpgradePrice(1, 1, 0, station.location, station.floor)));
        ASSERT_TRUE(Click(station.panel + "/Window/Close"));
    }
}

}  // namespace

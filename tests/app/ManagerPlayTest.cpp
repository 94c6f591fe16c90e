// Managers hired for every station of a three-floor restaurant through the manager screens,
// the chain then running without a tap and the idle income at its bottleneck, and the
// managers back in their seats after restarts with their skill timers where the wall clock
// puts them: still boosting, then cooling down.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Declared.h"
#include "PlayerFixture.h"
#include "economy/GameUtilities.h"
#include "managers/slot/BoostController.h"
#include "managers/slot/ManagerController.h"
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
const std::string kScreen = Declared("ManagerPopup");
const std::string kIdle = Declared("HUD", "Idle/Value");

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
            const std::string view =
                DeclaredCopy("KitchenFloor", "Floor" + std::to_string(floor + 1));
            auto* kitchen = ComponentAt<production::KitchenController>(view);
            stations.push_back({view + "/Manager", view + "/Upgrade", Declared("KitchenPopup"),
                                Location::Kitchen, floor, kitchen->managerController,
                                &kitchen->boostController});
        }
        auto* elevator = ComponentAt<production::ElevatorController>(Declared("Elevator"));
        stations.push_back({Declared("Elevator", "Manager"), Declared("Elevator", "Upgrade"),
                            Declared("ElevatorPopup"), Location::Elevator, 0,
                            elevator->managerController, &elevator->boostController});
        auto* restaurant = ComponentAt<production::RestaurantController>(Declared("Restaurant"));
        stations.push_back({Declared("Restaurant", "Manager"), Declared("Restaurant", "Upgrade"),
                            Declared("RestaurantPopup"), Location::Restaurant, 0,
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
        EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Hire/Price")),
                  Currencies::Convert(price));
        ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
        cash -= price;
        EXPECT_EQ(Record().cash, cash);
        EXPECT_EQ(TextAt(Declared("HUD", "Cash/Value")), Currencies::Convert(cash));
        EXPECT_EQ(Recruitment(station.location), hired + 1);
        ExpectSeated(station);
        EXPECT_EQ(station.slot->managerProfile->price, price);
        EXPECT_EQ(station.slot->managerProfile->state, ManagerState::Ready);
        EXPECT_TRUE(Shown(station.seat + "/Manager/Activate"));
        ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));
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
    EXPECT_EQ(Shown(Declared("OfflinePopup")), earned);
    if (earned) {
        ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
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

// ---- skills stuck or refilled

// A manager of the first floor, seated, and what its skill's timers showed when saved.
state::ManagerProfile SeatedCook(ManagerState state, int32_t remaining, std::string lastActive,
                                 int32_t floor = 0) {
    state::ManagerProfile profile;
    profile.assign = true;
    profile.location = Location::Kitchen;
    profile.kitchenFloor = floor;
    profile.skill = ManagerSkill::CookingSpeed;
    profile.experience = economy::Experience::Junior;
    profile.state = state;
    profile.remainingTime = remaining;
    profile.lastActive = std::move(lastActive);
    return profile;
}

class ManagerSkillPlayTest : public ManagerPlayTest {
protected:
    static std::string Seat(int32_t floor) {
        return DeclaredCopy("KitchenFloor", "Floor" + std::to_string(floor + 1), "Manager");
    }
    managers::ManagerController& SlotOf(int32_t floor) {
        auto* kitchen = ComponentAt<production::KitchenController>(
            DeclaredCopy("KitchenFloor", "Floor" + std::to_string(floor + 1)));
        return *kitchen->managerController;
    }
    state::ManagerProfile& SeatedProfile(int32_t floor) {
        managers::ManagerController& slot = SlotOf(floor);
        EXPECT_NE(slot.managerProfile, nullptr);
        return slot.managerProfile ? *slot.managerProfile : Current().profile[0];
    }

    // `floors` floors at level 1 with these managers, the tutorial behind the player.
    void StoreWith(int32_t floors, const std::vector<state::ManagerProfile>& managers,
                   double cash = 0.0) {
        state::Database save = NewSave();
        state::Restaurant& restaurant = save.restaurant[0];
        restaurant.kitchen.clear();
        for (int32_t floor = 0; floor < floors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{1, floor, 0.0});
        }
        for (const state::ManagerProfile& manager : managers) {
            restaurant.profile.push_back(manager);
        }
        restaurant.kitchenRecruitment = static_cast<int32_t>(managers.size());
        save.cash = cash;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        StoreSave(save);
    }

    // Seconds of play with the wall clock going along, as on a real device. Call MidSecond
    // after a start or an activation, so that whole seconds of play end between two ticks of
    // the skill timers.
    void MidSecond() { Play(0.5); }
    void PlayAlong(int32_t seconds) {
        Play(seconds);
        clock.Advance(std::chrono::seconds(seconds));
    }
};

// With no cooldown in the balancing file, a manager taken out during its boost and seated
// again is ready at once, and stays so over a restart.
TEST_F(ManagerSkillPlayTest, WithoutACooldownATakenOutManagerIsReadyWhenSeatedAgain) {
    nlohmann::ordered_json balance = nlohmann::ordered_json::parse(
        std::ifstream(std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json"));
    for (auto& row : balance["skillEffective"]) {
        row["cooldown"] = 0;
    }
    balanceFile = folder / "no-cooldown.json";
    std::ofstream(balanceFile) << balance.dump(2);
    StoreWith(1, {}, process.GetManagerPrice(0, Location::Kitchen));
    Launch();

    ASSERT_TRUE(Click(Seat(0) + "/Empty"));
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));
    ASSERT_TRUE(Click(Seat(0) + "/Manager/Activate"));
    Play(2.0);
    ASSERT_EQ(SeatedProfile(0).state, ManagerState::Boosting);

    ASSERT_TRUE(Click(Seat(0) + "/Manager/Tap"));
    ASSERT_TRUE(Click(FirstCard(Declared("ManagerPopup", "Window/Seated")) + "/Seated/Unassign"));
    ASSERT_TRUE(
        Click(FirstCard(Declared("ManagerPopup", "Window/List/Cards")) + "/Waiting/Assign"));
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));
    EXPECT_EQ(SeatedProfile(0).state, ManagerState::Ready);
    EXPECT_TRUE(Shown(Seat(0) + "/Manager/Activate"));
    EXPECT_EQ(TextAt(Seat(0) + "/Manager/Time"), "");

    Restart(std::chrono::hours(24));
    EXPECT_TRUE(Shown(Seat(0) + "/Manager/Activate"));
    ASSERT_TRUE(Click(Seat(0) + "/Manager/Activate"));
    EXPECT_EQ(SeatedProfile(0).state, ManagerState::Boosting);
}

// Saved phases with no time left move on: a spent cooldown is ready, a spent boost cools
// down from now (its end is not known) or, long over, is ready.
TEST_F(ManagerSkillPlayTest, SavedSkillPhasesWithNoTimeLeftMoveOn) {
    const std::string now = engine::TimeText::Format(clock.Now());
    const std::string daysAgo = engine::TimeText::Format(clock.Now() - std::chrono::hours(72));
    StoreWith(3, {SeatedCook(ManagerState::Cooldown, 0, now, 0),
                  SeatedCook(ManagerState::Boosting, 0, now, 1),
                  SeatedCook(ManagerState::Boosting, 0, daysAgo, 2)});
    Launch();
    const int32_t cooldown = Cooldown(SeatedProfile(0));

    EXPECT_EQ(SeatedProfile(0).state, ManagerState::Ready);
    EXPECT_TRUE(Shown(Seat(0) + "/Manager/Activate"));

    EXPECT_EQ(SeatedProfile(1).state, ManagerState::Cooldown);
    EXPECT_EQ(TextAt(Seat(1) + "/Manager/Time"), Durations::Convert(cooldown));
    EXPECT_FALSE(Shown(Seat(1) + "/Manager/Activate"));
    EXPECT_EQ(SlotOf(1).boostController->cookingSpeedBoost, 1.0f);
    Play(1.5);
    EXPECT_EQ(TextAt(Seat(1) + "/Manager/Time"), Durations::Convert(cooldown - 1));

    EXPECT_EQ(SeatedProfile(2).state, ManagerState::Ready);
    EXPECT_TRUE(Shown(Seat(2) + "/Manager/Activate"));
    ASSERT_TRUE(Click(Seat(2) + "/Manager/Activate"));
    EXPECT_EQ(SeatedProfile(2).state, ManagerState::Boosting);
}

// Set back while a boost runs, the clock neither refills the boost at a restart nor gives it
// time: the boost ends after its length of play and time away, and time away after a restart
// that took the clock's step back into account counts in full.
TEST_F(ManagerSkillPlayTest, AClockSetBackNeverRefillsARunningBoost) {
    StoreWith(1, {SeatedCook(ManagerState::Ready, 0, "")});
    Launch();
    const int32_t duration = Duration(SeatedProfile(0));
    ASSERT_GE(duration, 40);
    ASSERT_TRUE(Click(Seat(0) + "/Manager/Activate"));
    MidSecond();

    struct Round {
        int32_t before;  // played before the clock goes back
        int32_t back;
        int32_t after;  // played after
        int32_t away;   // the restart's time away
        int32_t left;   // what the boost shows after the restart
    };
    const Round rounds[] = {
        {20, 100, 10, 0, duration - 30},
        {10, 0, 0, 5, duration - 45},
        {5, 30, 5, 0, duration - 55},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.left);
        PlayAlong(round.before);
        clock.Advance(std::chrono::seconds(-round.back));
        PlayAlong(round.after);
        Restart(std::chrono::seconds(round.away));
        MidSecond();
        EXPECT_EQ(SeatedProfile(0).state, ManagerState::Boosting);
        EXPECT_EQ(SeatedProfile(0).remainingTime, round.left);
        EXPECT_EQ(TextAt(Seat(0) + "/Manager/Time"), Durations::Convert(round.left));
        EXPECT_EQ(SlotOf(0).boostController->cookingSpeedBoost, Strength(SeatedProfile(0)));
    }

    PlayAlong(duration - 55);
    EXPECT_EQ(SeatedProfile(0).state, ManagerState::Cooldown);
    EXPECT_EQ(SlotOf(0).boostController->cookingSpeedBoost, 1.0f);
    Restart();
    EXPECT_EQ(SeatedProfile(0).state, ManagerState::Cooldown);
    EXPECT_FALSE(Shown(Seat(0) + "/Manager/Activate"));
}

// Time in the background counts against a running skill as soon as the game comes back, the
// same as a quit from the background and a start would count it.
TEST_F(ManagerSkillPlayTest, TimeInTheBackgroundCountsAgainstARunningSkillOnReturn) {
    enum class Ends { Boosting, CoolingDown, Ready };
    struct Case {
        const char* name;
        Ends ends;
    };
    for (const Case& c : {Case{"back within the boost", Ends::Boosting},
                          Case{"back within the cooldown", Ends::CoolingDown},
                          Case{"back long after", Ends::Ready}}) {
        SCOPED_TRACE(c.name);
        StoreWith(1, {SeatedCook(ManagerState::Ready, 0, "")});
        Launch();
        const int32_t duration = Duration(SeatedProfile(0));
        const int32_t cooldown = Cooldown(SeatedProfile(0));
        ASSERT_GE(duration, 20);
        ASSERT_GE(cooldown, 20);
        ASSERT_TRUE(Click(Seat(0) + "/Manager/Activate"));
        MidSecond();
        PlayAlong(5);

        const int32_t away = c.ends == Ends::Boosting      ? 10
                             : c.ends == Ends::CoolingDown ? duration
                                                           : 10 * 24 * 3600;
        game->SendToBackground();
        clock.Advance(std::chrono::seconds(away));
        game->ReturnToForeground();

        ManagerState state = ManagerState::Ready;
        int32_t left = 0;
        if (c.ends == Ends::Boosting) {
            state = ManagerState::Boosting;
            left = duration - 15;
        } else if (c.ends == Ends::CoolingDown) {
            state = ManagerState::Cooldown;
            left = cooldown - 5;
        }
        for (const char* when : {"on return", "after a quit and a start"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(SeatedProfile(0).state, state);
            EXPECT_EQ(SeatedProfile(0).remainingTime, left);
            EXPECT_EQ(Shown(Seat(0) + "/Manager/Activate"), state == ManagerState::Ready);
            EXPECT_EQ(TextAt(Seat(0) + "/Manager/Time"),
                      state == ManagerState::Ready ? "" : Durations::Convert(left));
            EXPECT_EQ(SlotOf(0).boostController->cookingSpeedBoost,
                      state == ManagerState::Boosting ? Strength(SeatedProfile(0)) : 1.0f);
            Restart();
        }
        Play(1.5);
        if (state != ManagerState::Ready) {
            EXPECT_EQ(SeatedProfile(0).remainingTime, left - 1) << "the timer runs on";
        }
    }
}

}  // namespace

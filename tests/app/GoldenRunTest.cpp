// A golden run: a fixture save with floors, managers, boosts and a clearing barrier plays
// 20,000 frames headless (fixed step, fixed seeds, a wall clock that stands still), and a
// readable digest of what it ends with (currencies, every level, stock and timer) must match
// the committed one line for line, so a diff says what changed.
//
// After a change that is meant to alter the run, regenerate the expectation with
//   KT_UPDATE_GOLDEN=1 build/test/app_tests --gtest_filter='GoldenRunTest.*'
// and commit tests/fixtures/golden/digest.txt with the change.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "Declared.h"
#include "PlayerFixture.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "rewards/BoostManager.h"

namespace {

namespace fs = std::filesystem;

// The digest prints the loop's frame number on its first line, so a change to this count always
// needs a regenerated digest.
constexpr uint64_t kFrames = 20'000;
const fs::path kSave = fs::path(KT_FIXTURES_DIR) / "golden/save.json";
const fs::path kDigest = fs::path(KT_FIXTURES_DIR) / "golden/digest.txt";
// The balancing the run was recorded with, kept here so that tuning the shipped file does not
// move the run.
const fs::path kBalance = fs::path(KT_FIXTURES_DIR) / "golden/balance.json";

// NameOf indexes these tables by the numeric value of an enum, so the words must stand in the
// order of the enumerators. Reordering either side alone changes the digest's wording though the
// game played the same.
constexpr std::array<const char*, 3> kLocations = {"kitchen", "elevator", "restaurant"};
constexpr std::array<const char*, 4> kExperiences = {"junior", "senior", "expert", "master"};
constexpr std::array<const char*, 6> kSkills = {"upgrade cost",   "walking speed",
                                                "cooking speed",  "loading speed",
                                                "movement speed", "load expansion"};
constexpr std::array<const char*, 3> kManagerStates = {"ready", "boosting", "cooldown"};
constexpr std::array<const char*, 3> kBarrierStates = {"locked", "clearing", "cleared"};

// N is deduced from the table, which gives the bound for the check. With the three manager states,
// value 1 gives "boosting" and value 3 gives "?" instead of a read past the end. A negative value
// turns into a huge index in the cast and also gives "?".
template <std::size_t N, class Enum>
const char* NameOf(const std::array<const char*, N>& names, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : "?";
}

// Returns nothing only when the file cannot be opened; an empty file gives an empty string. Binary
// mode keeps the line endings as stored, which matters because the digest is compared byte for
// byte.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GoldenRunTest : public PlayerFixture {
protected:
    GoldenRunTest() : PlayerFixture("kt-golden", kBalance) {}

    // The run's end as text: the save record, the stations' live counters and the HUD.
    std::string Digest() {
        const state::Database& save = Record();
        const state::Restaurant& restaurant = Current();
        std::string out;
        // Every line ends in a newline, the last one too, so the committed file must end with one
        // as well.
        const auto line = [&out](const std::string& text) { out += text + "\n"; };

        line(fmt::format("frames {}, game time {}s", game->Loop().Time().Frame(),
                         game->Loop().Time().Now()));
        // fmt writes a double in the shortest form that reads back as the same value, so drift in
        // the last bit shows: 0.1 + 0.2 would print as 0.30000000000000004, not 0.3.
        line(fmt::format("cash {}", save.cash));
        line(fmt::format("diamonds {}", save.diamond));
        line(fmt::format("idle income {}/s", restaurant.idleCash));
        // The labels are read as displayed, so a change in number formatting or a label that lags
        // behind the record shows here even when the values above agree.
        line(fmt::format(
            "hud: cash {}, diamonds {}, idle {}", TextAt(Declared("HUD", "Cash/Value")),
            TextAt(Declared("HUD", "Diamond/Value")), TextAt(Declared("HUD", "Idle/Value"))));

        for (const state::KitchenData& floor : restaurant.kitchen) {
            // The record counts floors from 0 and the scene names them from 1: floor 0 is looked
            // up as "Floor1" but printed as "floor 0".
            auto* kitchen = ComponentAt<production::KitchenController>(
                DeclaredCopy("KitchenFloor", "Floor" + std::to_string(floor.floor + 1)));
            int resting = 0;
            for (const production::TransporterController* cook : kitchen->transporterController) {
                resting += cook->isIdle ? 1 : 0;
            }
            line(fmt::format("floor {}: level {}, stock {}, cooks {} ({} resting)", floor.floor,
                             floor.level, floor.cash, kitchen->transporterController.size(),
                             resting));
        }
        auto* elevator = ComponentAt<production::ElevatorController>(Declared("Elevator"));
        // The cabin's load is not part of the saved stock while it travels, so it is printed on
        // its own; the stock alone would not tell where the food is.
        line(fmt::format("elevator: level {}, stock {}, cabin {}, {}", restaurant.elevator.level,
                         restaurant.elevator.cash, elevator->totalCashTransport,
                         elevator->transporting ? "on a trip" : "at home"));
        auto* counter = ComponentAt<production::RestaurantController>(Declared("Restaurant"));
        // Each load brings its own leading space, which is why the format below has none after
        // "carrying". Loads of 5.5 and 12.5 print as "carrying 5.5 12.5", in the order of the
        // counter's list, whether or not a waiter is on a trip.
        std::string carried;
        for (const production::WaiterController* waiter : counter->waiterController) {
            carried += fmt::format(" {}", waiter->totalCashTransfer);
        }
        line(fmt::format("restaurant: level {}, waiters {}, carrying{}",
                         restaurant.restaurant.level, counter->waiterController.size(), carried));

        line(fmt::format("hired: kitchen {}, elevator {}, restaurant {}",
                         restaurant.kitchenRecruitment, restaurant.elevatorRecruitment,
                         restaurant.restaurantRecruitment));
        for (const state::ManagerProfile& profile : restaurant.profile) {
            // The floor is named only for a seated kitchen manager: "kitchen seated on floor 2",
            // but "kitchen waiting" or "elevator seated". The quotes keep an empty time stamp
            // visible.
            line(fmt::format(
                "manager: {} {}{}, {} {}, {} {}s since \"{}\"",
                NameOf(kLocations, profile.location), profile.assign ? "seated" : "waiting",
                profile.location == economy::Location::Kitchen && profile.assign
                    ? fmt::format(" on floor {}", profile.kitchenFloor)
                    : "",
                NameOf(kExperiences, profile.experience), NameOf(kSkills, profile.skill),
                NameOf(kManagerStates, profile.state), profile.remainingTime, profile.lastActive));
        }

        // The multiplier comes from the live boost manager, while the video time and the boosts
        // below come from the record.
        line(fmt::format("boosts: x{}, video {}s", Hub().boostManager->TotalEffective(),
                         restaurant.boost.boostRemaining));
        for (const state::Boost& boost : restaurant.boost.boosts) {
            line(fmt::format("boost: x{} {}s of {}s", boost.effective, boost.remaining,
                             boost.duration));
        }
        for (const state::Item& item : save.item) {
            line(fmt::format("item: x{} {}s, {} owned", item.effective, item.duration,
                             item.itemCount));
        }
        line(fmt::format("barrier: {}, {}s left, next at {} floors",
                         NameOf(kBarrierStates, restaurant.barrier.state),
                         restaurant.barrier.unlockRemaining, restaurant.barrier.nextBarrierFloor));
        line(fmt::format("free diamonds: {}, {} videos, last video \"{}\", last free \"{}\"",
                         save.freeCashData.free ? "free" : "taken", save.freeCashData.watchAds,
                         save.freeCashData.lastTimeWatchAd, save.freeCashData.lastTimeGetFree));
        line(fmt::format("saved at \"{}\"", restaurant.dateTime));
        return out;
    }
};

TEST_F(GoldenRunTest, TheFixtureSavePlaysTwentyThousandFramesToTheCommittedDigest) {
    const std::optional<std::string> text = ReadFile(kSave);
    ASSERT_TRUE(text) << kSave;
    auto read = state::DatabaseJson::FromText(*text, NewSave());
    ASSERT_TRUE(read.value) << read.error;
    const state::Restaurant& fixture = read.value->restaurant[0];
    // A stamp earlier than the clock would make the launch count time away, which pays offline
    // earnings and moves timers before the first frame.
    ASSERT_EQ(fixture.dateTime, engine::TimeText::Format(clock.Now())) << "no time away";
    EXPECT_EQ(fixture.idleCash, IdleIncomeOf(fixture)) << "a save the game could have written";
    StoreSave(*read.value);

    Launch();
    // Stops here if the stored save was not loaded, so that no digest is compared or written for a
    // run that began from something else.
    ASSERT_EQ(game->LoadReport().outcome, state::DataManager::LoadOutcome::Loaded);
    Frames(kFrames);
    const std::string digest = Digest();

    // The null check comes first because a std::string cannot be built from a null pointer. Only
    // the exact value "1" updates; anything else compares as usual.
    if (const char* update = std::getenv("KT_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the message. The early return skips the comparison and lets a first digest be made when
        // none exists.
        std::ofstream(kDigest, std::ios::binary) << digest;
        std::cout << "wrote " << kDigest.string() << "\n";
        return;
    }
    const std::optional<std::string> expected = ReadFile(kDigest);
    ASSERT_TRUE(expected) << kDigest << " is missing; make it with KT_UPDATE_GOLDEN=1";
    EXPECT_EQ(digest, *expected);
}

}  // namespace

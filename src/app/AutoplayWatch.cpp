/*
 * Looks for faults that show only in long play and collects them as lines of text. Check runs
 * during play and covers money and idle stations, using timers kept from one call to the next.
 * SamplePools counts views in the scene, and Finish compares those counts once the run is over, so
 * it must come after the last sample. Attach moves the watch to another game but keeps the
 * findings and samples so far.
 */
#include "app/AutoplayWatch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "state/GameManager.h"

namespace app {

namespace {

// Violations past this many are counted, not listed.
constexpr std::size_t kMaxListed = 20;
// A pool may end this much above its size half-way (a burst it never needed again).
constexpr double kPoolSlackShare = 0.1;
constexpr std::size_t kPoolSlack = 8;

// Infinity would pass the comparison, hence the separate test for finite values. Zero is good
// money.
bool GoodMoney(double amount) {
    return std::isfinite(amount) && amount >= 0.0;
}

bool Managed(const managers::ManagerController* slot) {
    return slot && slot->hasManager;
}

// Walks the node and all below it, telling views apart by node name. The names must match those
// the views are built with: a renamed view would count among the nodes alone, and its pool would
// seem never to grow.
void Count(const engine::Node& node, AutoplayWatch::PoolSizes& sizes) {
    ++sizes.nodes;
    const std::string& name = node.Name();
    sizes.coins += name == "Coin" ? 1 : 0;
    sizes.popups += name == "JumpCash" ? 1 : 0;
    sizes.cards += name == "Card" ? 1 : 0;
    for (int i = 0; i < node.ChildCount(); ++i) {
        Count(*node.Child(i), sizes);
    }
}

}  // namespace

void AutoplayWatch::Report(std::string violation) {
    if (violations_.size() < kMaxListed) {
        violations_.push_back(std::move(violation));
    } else if (violations_.size() == kMaxListed) {
        violations_.push_back("... and more");
    }
}

void AutoplayWatch::Attach(state::GameManager& game, engine::Scene& scene) {
    game_ = &game;
    scene_ = &scene;
    // The timers belong to the old game's stations; carried over, they could charge a new station
    // with the old one's idle time. The violations, pool samples and money flag stay, as they
    // speak for the whole run.
    floorIdleSince_.clear();
    elevatorIdleSince_ = -1.0;
    restaurantIdleSince_ = -1.0;
}

void AutoplayWatch::Check(double played) {
    CheckMoney(played);
    CheckStations(played);
}

void AutoplayWatch::CheckMoney(double played) {
    if (moneyReported_) {
        return;
    }
    const state::Database& database = *game_->database;
    std::string bad;
    if (!GoodMoney(database.cash)) {
        bad = fmt::format("cash is {}", database.cash);
    } else if (database.diamond < 0) {
        bad = fmt::format("diamonds are {}", database.diamond);
    }
    // The first bad amount found is the one reported; the tests for an empty `bad` keep later ones
    // from replacing it.
    for (state::KitchenStation* floor : game_->kitchenController) {
        if (bad.empty() && !GoodMoney(floor->Stock())) {
            bad = fmt::format("a floor's stock is {}", floor->Stock());
        }
    }
    // The cast gives null for a missing elevator or one of another type, and its stock is then not
    // looked at.
    const auto* elevator = dynamic_cast<const production::ElevatorController*>(game_->elevator);
    if (bad.empty() && elevator && !GoodMoney(elevator->Stock())) {
        bad = fmt::format("the elevator's stock is {}", elevator->Stock());
    }
    if (!bad.empty()) {
        moneyReported_ = true;  // once is enough: it stays bad
        Report(fmt::format("{:.1f} min: {}", played / 60.0, bad));
    }
}

// `since` is the station's own timer, negative while it is not standing idle. A station first seen
// idle at 600 s is reported at 660 s and, if nothing changes, again at 720 s. One check that finds
// it at work, or without work waiting, starts the count afresh.
void AutoplayWatch::Stuck(const std::string& station, bool idleWithWork, double played,
                          double& since) {
    if (!idleWithWork) {
        since = -1.0;
        return;
    }
    if (since < 0.0) {
        since = played;
    } else if (played - since >= kStuckSeconds) {
        Report(
            fmt::format("{:.1f} min: {} has a manager and work waiting but stands idle since "
                        "{:.1f} min",
                        played / 60.0, station, since / 60.0));
        since = played;  // reported; a further minute reports again
    }
}

void AutoplayWatch::CheckStations(double played) {
    const auto& floors = game_->kitchenController;
    // Floors built since the last check join with no idle time; the others keep theirs, matched by
    // position.
    floorIdleSince_.resize(floors.size(), -1.0);
    bool stockOnFloors = false;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const auto* floor = dynamic_cast<const production::KitchenController*>(floors[i]);
        if (!floor) {
            continue;
        }
        // Gathered over all the floors before the elevator is judged, as this stock is the work
        // that waits for it.
        stockOnFloors = stockOnFloors || floor->Stock() > 0.0;
        // all_of holds for an empty list, so a managed floor without cooks counts as idle.
        const bool idle =
            std::all_of(floor->transporterController.begin(), floor->transporterController.end(),
                        [](const auto* cook) { return cook->isIdle; });
        // A floor always has cooking to do.
        Stuck(fmt::format("floor {}", i + 1), Managed(floor->managerController) && idle, played,
              floorIdleSince_[i]);
    }
    const auto* elevator = dynamic_cast<const production::ElevatorController*>(game_->elevator);
    if (elevator) {
        Stuck("the elevator",
              Managed(elevator->managerController) && !elevator->transporting && stockOnFloors,
              played, elevatorIdleSince_);
    }
    const auto* counter = dynamic_cast<const production::RestaurantController*>(game_->restaurant);
    // The counter's work is the stock the elevator has brought, so without an elevator there is
    // nothing to judge it by.
    if (counter && elevator) {
        const bool idle =
            std::all_of(counter->waiterController.begin(), counter->waiterController.end(),
                        [](const auto* waiter) { return waiter->isIdle; });
        Stuck("the restaurant",
              Managed(counter->managerController) && idle && elevator->Stock() > 0.0, played,
              restaurantIdleSince_);
    }
}

void AutoplayWatch::SamplePools(double played) {
    PoolSizes sizes;
    sizes.played = played;
    Count(scene_->Root(), sizes);
    pools_.push_back(sizes);
}

void AutoplayWatch::Finish() {
    // Samples at 0, 1 and 1.5 h are too few; a run of 2.5 h has four and is judged.
    if (pools_.size() < 4) {
        return;  // too short a run to tell growth from filling up
    }
    const PoolSizes& last = pools_.back();
    const double half = last.played / 2.0;
    PoolSizes atHalf;
    // Takes each pool's peak over the first half, not the count nearest the middle, so a moment
    // when the pool was small doesn't lower the bar.
    for (const PoolSizes& sizes : pools_) {
        if (sizes.played <= half) {
            atHalf.coins = std::max(atHalf.coins, sizes.coins);
            atHalf.popups = std::max(atHalf.popups, sizes.popups);
            atHalf.cards = std::max(atHalf.cards, sizes.cards);
        }
    }
    auto judge = [&](const char* pool, std::size_t then, std::size_t now) {
        // The share is cut to a whole number: 40 views half-way allow 40 + 8 + 4 = 52 at the end,
        // and 5 allow 13.
        const auto allowed = then + kPoolSlack +
                             static_cast<std::size_t>(kPoolSlackShare * static_cast<double>(then));
        if (now > allowed) {
            Report(fmt::format("the {} pool kept growing: {} views half-way, {} at the end", pool,
                               then, now));
        }
    };
    // The node total is not judged; it is kept for the summary.
    judge("coin", atHalf.coins, last.coins);
    judge("cash pop-up", atHalf.popups, last.popups);
    judge("manager card", atHalf.cards, last.cards);
}

}  // namespace app

#include "app/AutoplayRecorder.h"

#include <fmt/format.h>

#include <algorithm>

#include "state/GameManager.h"

namespace app {

namespace {

const state::Restaurant& Current(const state::GameManager& game) {
    return game.database->restaurant[static_cast<std::size_t>(game.database->targetRestaurant)];
}

bool Managed(state::KitchenStation* station) {
    return station && station->Manager().HasManager();
}

std::string Minutes(double seconds) {
    return fmt::format("{:.1f} min", seconds / 60.0);
}

}  // namespace

AutoplayRecorder::AutoplayRecorder(state::GameManager& game) : game_(game) {
    lastCash_ = game.database ? game.database->cash : 0.0;
    // Every rise of the cash is money earned: the counter's sales, offline earnings, rewards.
    cashListener_ = game.onCashChange.Add([this](double cash) {
        if (cash > lastCash_) {
            earnedSinceRow_ += cash - lastCash_;
        }
        lastCash_ = cash;
    });
}

AutoplayRecorder::~AutoplayRecorder() {
    game_.onCashChange.Remove(cashListener_);
}

std::string AutoplayRecorder::BarrierMilestone(int32_t barrier, bool cleared) {
    return fmt::format("barrier {} {}", barrier, cleared ? "cleared" : "paid");
}

std::string AutoplayRecorder::BarrierWaitedMilestone(int32_t barrier) {
    return fmt::format("barrier {} waited out", barrier);
}

const AutoplayRecorder::Milestone* AutoplayRecorder::Find(const std::string& name) const {
    const auto found = std::find_if(milestones_.begin(), milestones_.end(),
                                    [&name](const Milestone& m) { return m.name == name; });
    return found == milestones_.end() ? nullptr : &*found;
}

void AutoplayRecorder::Reach(const std::string& name, double played, double elapsed) {
    if (!Find(name)) {
        milestones_.push_back({name, played, elapsed});
    }
}

void AutoplayRecorder::Observe(double played, double elapsed, double cheapestOffer) {
    WatchMilestones(played, elapsed);
    const bool affordable = game_.database && game_.database->cash >= cheapestOffer;
    if (affordable) {
        unaffordableSince_.reset();
    } else if (!unaffordableSince_) {
        unaffordableSince_ = played;
    } else {
        const double stretch = played - *unaffordableSince_;
        longestUnaffordableInAll_ = std::max(longestUnaffordableInAll_, stretch);
        if (played <= kStretchWindow) {
            longestUnaffordable_ = std::max(longestUnaffordable_, stretch);
        }
    }
    if (played <= kStretchWindow) {
        longestWithoutPurchase_ = std::max(longestWithoutPurchase_, played - lastPurchase_);
    }
}

void AutoplayRecorder::BarrierFinishedWithDiamonds() {
    clearingBoughtOff_ = true;
}

void AutoplayRecorder::Purchased(double played) {
    if (played <= kStretchWindow) {
        longestWithoutPurchase_ = std::max(longestWithoutPurchase_, played - lastPurchase_);
    }
    lastPurchase_ = played;
}

void AutoplayRecorder::WatchMilestones(double played, double elapsed) {
    const auto& floors = game_.kitchenController;
    if (!floors.empty()) {
        Reach(kFirstFloor, played, elapsed);
    }
    const bool elevatorManaged = game_.elevator && game_.elevator->Manager().HasManager();
    const bool restaurantManaged = game_.restaurant && game_.restaurant->Manager().HasManager();
    const bool anyFloorManaged = std::any_of(floors.begin(), floors.end(), Managed);
    if (elevatorManaged || restaurantManaged || anyFloorManaged) {
        Reach(kFirstManager, played, elapsed);
    }
    if (!floors.empty() && Managed(floors.front()) && elevatorManaged && restaurantManaged) {
        Reach(kFirstFloorManaged, played, elapsed);
    }
    const int32_t maxFloor = game_.configuration->kitchen.maxFloor;
    if (static_cast<int32_t>(floors.size()) >= maxFloor) {
        Reach(kLastFloor, played, elapsed);
        if (std::all_of(floors.begin(), floors.end(), Managed) && elevatorManaged &&
            restaurantManaged) {
            Reach(kFullAutomation, played, elapsed);
        }
    }

    const state::BarrierData& barrier = Current(game_).barrier;
    const int32_t step = std::max(game_.configuration->kitchen.barrierStep, 1);
    const int32_t cleared = barrier.nextBarrierFloor / step - 1;
    const bool clearing = barrier.state == economy::BarrierState::Process;
    while (barriersCleared_ < cleared) {
        ++barriersCleared_;
        if (barriersPaid_ < barriersCleared_) {
            barriersPaid_ = barriersCleared_;
            Reach(BarrierMilestone(barriersPaid_, false), played, elapsed);
        }
        Reach(BarrierMilestone(barriersCleared_, true), played, elapsed);
        if (!clearingBoughtOff_) {
            Reach(BarrierWaitedMilestone(barriersCleared_), played, elapsed);
        }
        clearingBoughtOff_ = false;
    }
    if (clearing && barriersPaid_ == barriersCleared_) {
        ++barriersPaid_;
        Reach(BarrierMilestone(barriersPaid_, false), played, elapsed);
    }
}

void AutoplayRecorder::Sample(double played, double elapsed) {
    Row row;
    row.played = played;
    row.elapsed = elapsed;
    const state::Database& database = *game_.database;
    const state::Restaurant& current = Current(game_);
    row.cash = database.cash;
    row.diamonds = database.diamond;
    row.idleIncome = current.idleCash;
    const double span = played - lastRowPlayed_;
    row.earnedIncome = span > 0.0 ? earnedSinceRow_ / span : 0.0;
    earnedSinceRow_ = 0.0;
    lastRowPlayed_ = played;
    row.floors = static_cast<int32_t>(current.kitchen.size());
    row.elevatorLevel = current.elevator.level;
    row.restaurantLevel = current.restaurant.level;
    for (const state::KitchenData& floor : current.kitchen) {
        row.kitchenLevels.push_back(floor.level);
    }
    row.managers = static_cast<int32_t>(
        std::count_if(current.profile.begin(), current.profile.end(),
                      [](const state::ManagerProfile& profile) { return profile.assign; }));
    row.boostSeconds = current.boost.boostRemaining;
    rows_.push_back(std::move(row));
}

std::vector<AutoplayRecorder::Check> AutoplayRecorder::Pacing(double played) const {
    std::vector<Check> checks;
    auto within = [&](const std::string& what, const char* milestone, double limit) {
        const Milestone* reached = Find(milestone);
        Check check;
        check.name = fmt::format("{} within {}", what, Minutes(limit));
        if (reached) {
            check.held = reached->played <= limit;
            check.detail = "at " + Minutes(reached->played);
        } else {
            check.held = false;
            check.detail = played < limit ? "not reached in a shorter run" : "not reached";
        }
        checks.push_back(check);
    };
    within("first manager", kFirstManager, kFirstManagerWithin);
    within("every stage of the first floor managed", kFirstFloorManaged, kFirstFloorManagedWithin);
    if (played >= kFirstBarrierWithin || Find(BarrierMilestone(1, true))) {
        within("first barrier cleared", BarrierMilestone(1, true).c_str(), kFirstBarrierWithin);
    }
    Check stretch;
    stretch.name =
        fmt::format("no stretch over {} without an affordable purchase in the first {} h",
                    Minutes(kStretchLimit), kStretchWindow / 3600.0);
    stretch.held = longestUnaffordable_ <= kStretchLimit;
    stretch.detail = "longest " + Minutes(longestUnaffordable_);
    checks.push_back(stretch);
    if (played > kStretchWindow) {
        Check inAll;
        inAll.name = fmt::format("no stretch over {} without an affordable purchase in all",
                                 Minutes(kLongStretchLimit));
        inAll.held = longestUnaffordableInAll_ <= kLongStretchLimit;
        inAll.detail = "longest " + Minutes(longestUnaffordableInAll_);
        checks.push_back(inAll);
    }
    if (std::optional<Check> waited = WaitedBarrier()) {
        checks.push_back(*waited);
    }
    Check last;
    last.name = "the last floor reached";
    const Milestone* lastFloor = Find(kLastFloor);
    last.held = lastFloor != nullptr;
    last.detail = lastFloor ? fmt::format("after {:.1f} h of play", lastFloor->played / 3600.0)
                            : "not in this run";
    checks.push_back(last);
    return checks;
}

// Judged once a barrier from the third on was waited out, or once every barrier is behind.
std::optional<AutoplayRecorder::Check> AutoplayRecorder::WaitedBarrier() const {
    const int32_t step = std::max(game_.configuration->kitchen.barrierStep, 1);
    const int32_t barriers = (game_.configuration->kitchen.maxFloor - 1) / step;
    if (barriers < kFirstBarrierToWait) {
        return std::nullopt;
    }
    std::string waited;
    for (int32_t barrier = kFirstBarrierToWait; barrier <= barriersCleared_; ++barrier) {
        if (Find(BarrierWaitedMilestone(barrier))) {
            waited += (waited.empty() ? "" : ", ") + std::to_string(barrier);
        }
    }
    if (waited.empty() && barriersCleared_ < barriers) {
        return std::nullopt;
    }
    Check check;
    check.name =
        fmt::format("a barrier from barrier {} on waited out, not bought off with diamonds",
                    kFirstBarrierToWait);
    check.held = !waited.empty();
    check.detail = check.held ? "barrier " + waited : "every one finished with diamonds";
    return check;
}

void AutoplayRecorder::WriteSeries(std::ostream& out) const {
    out << "played_min,elapsed_min,cash,idle_per_s,earned_per_s,floors,elevator_level,"
           "restaurant_level,kitchen_levels,managers,diamonds,boost_s\n";
    for (const Row& row : rows_) {
        std::string levels;
        for (int32_t level : row.kitchenLevels) {
            levels += (levels.empty() ? "" : " ") + std::to_string(level);
        }
        out << fmt::format("{:.2f},{:.2f},{:.17g},{:.17g},{:.17g},{},{},{},{},{},{},{}\n",
                           row.played / 60.0, row.elapsed / 60.0, row.cash, row.idleIncome,
                           row.earnedIncome, row.floors, row.elevatorLevel, row.restaurantLevel,
                           levels, row.managers, row.diamonds, row.boostSeconds);
    }
}

void AutoplayRecorder::WriteMilestones(std::ostream& out) const {
    out << "milestone,played_min,elapsed_min\n";
    for (const Milestone& milestone : milestones_) {
        out << fmt::format("{},{:.2f},{:.2f}\n", milestone.name, milestone.played / 60.0,
                           milestone.elapsed / 60.0);
    }
}

}  // namespace app

/*
 * Follows a running game and judges its pacing. A listener adds up every rise of the cash, Observe
 * notes milestones and the stretches in which nothing was affordable, and Sample turns the state
 * and the cash earned since the last sample into a row. Pacing then compares the milestones and
 * longest stretches with fixed limits, and the two writers print rows and milestones as CSV.
 * Milestones are found again by their text, so the functions that build the names serve both
 * recording and judging. A game has to be attached before Observe, Sample or
 * BarrierFinishedWithDiamonds is called, as they use it unchecked.
 */
#include "app/AutoplayRecorder.h"

#include <fmt/format.h>

#include <algorithm>

#include "state/GameManager.h"

namespace app {

namespace {

// Needs a database and a valid target index; neither is checked here. The reference points into
// the game's own data.
const state::Restaurant& Current(const state::GameManager& game) {
    return game.database->restaurant[static_cast<std::size_t>(game.database->targetRestaurant)];
}

// A null station counts as unmanaged, so the function can be passed straight to any_of and all_of
// over the floors.
bool Managed(state::KitchenStation* station) {
    return station && station->Manager().HasManager();
}

std::string Minutes(double seconds) {
    return fmt::format("{:.1f} min", seconds / 60.0);
}

}  // namespace

AutoplayRecorder::AutoplayRecorder(state::GameManager& game) {
    Attach(game);
}

AutoplayRecorder::~AutoplayRecorder() {
    Detach();
}

// Can be called again to move on to another game object: milestones, rows and barrier tracks are
// kept, and only the cash baseline starts anew.
void AutoplayRecorder::Attach(state::GameManager& game) {
    Detach();
    game_ = &game;
    if (game.configuration) {
        // At least 1, since the step is a divisor here.
        const int32_t step = std::max(game.configuration->kitchen.barrierStep, 1);
        // A barrier on the last floor would have nothing behind it, hence the minus one: 30 floors
        // with a step of 5 give 29 / 5 = 5 barriers.
        barrierCount_ = (game.configuration->kitchen.maxFloor - 1) / step;
        restaurantCount_ =
            std::max<int32_t>(1, static_cast<int32_t>(game.configuration->restaurants.size()));
    }
    // Set before the listener is added, so the cash already in hand does not count as earned.
    lastCash_ = game.database ? game.database->cash : 0.0;
    // Every rise of the cash is money earned: the counter's sales, offline earnings, rewards.
    cashListener_ = game.onCashChange.Add([this](double cash) {
        if (cash > lastCash_) {
            earnedSinceRow_ += cash - lastCash_;
        }
        // Follows falls as well, so spending is not mistaken for a loss of earnings: 100, then 40,
        // then 70 counts as 30 earned.
        lastCash_ = cash;
    });
}

// The listener captures `this`, so it has to be removed before the recorder goes away. The game
// must still exist at that point; once detached, further calls do nothing.
void AutoplayRecorder::Detach() {
    if (game_) {
        game_->onCashChange.Remove(cashListener_);
        game_ = nullptr;
    }
}

std::string AutoplayRecorder::BarrierMilestone(int32_t barrier, bool cleared) {
    return fmt::format("barrier {} {}", barrier, cleared ? "cleared" : "paid");
}

// The first restaurant, index 0, keeps the plain name, and later ones get a prefix counted from 1:
// index 1 gives "restaurant 2 ...". Lookups without a prefix therefore concern the first
// restaurant alone.
std::string AutoplayRecorder::RestaurantMilestone(int32_t restaurant, const std::string& name) {
    return restaurant <= 0 ? name : fmt::format("restaurant {} {}", restaurant + 1, name);
}

std::string AutoplayRecorder::BarrierWaitedMilestone(int32_t barrier) {
    return fmt::format("barrier {} waited out", barrier);
}

// The pointer leads into `milestones_`, so use it before the next Reach adds an entry.
const AutoplayRecorder::Milestone* AutoplayRecorder::Find(const std::string& name) const {
    const auto found = std::find_if(milestones_.begin(), milestones_.end(),
                                    [&name](const Milestone& m) { return m.name == name; });
    return found == milestones_.end() ? nullptr : &*found;
}

// Only the first time counts. That lets WatchMilestones report a condition on every observation
// for as long as it holds.
void AutoplayRecorder::Reach(const std::string& name, double played, double elapsed) {
    if (!Find(name)) {
        milestones_.push_back({name, played, elapsed});
    }
}

// `played` is the time the stretches are measured in; `elapsed` is only passed on to the
// milestones.
void AutoplayRecorder::Observe(double played, double elapsed, double cheapestOffer) {
    WatchMilestones(played, elapsed);
    const bool affordable = game_->database && game_->database->cash >= cheapestOffer;
    if (affordable) {
        unaffordableSince_.reset();
    } else if (!unaffordableSince_) {
        // The first observation without an affordable offer only marks the start. If cash falls
        // short at 100, 130 and 160 seconds and suffices at 170, the stretch counts as 60 seconds,
        // so the precision depends on how often Observe is called.
        unaffordableSince_ = played;
    } else {
        const double stretch = played - *unaffordableSince_;
        longestUnaffordableInAll_ = std::max(longestUnaffordableInAll_, stretch);
        // A stretch that runs past the window still counts here with the part observed inside it.
        if (played <= kStretchWindow) {
            longestUnaffordable_ = std::max(longestUnaffordable_, stretch);
        }
    }
    // Measured here as well as in Purchased, so that a gap no purchase has ended yet is included.
    if (played <= kStretchWindow) {
        longestWithoutPurchase_ = std::max(longestWithoutPurchase_, played - lastPurchase_);
    }
}

// Has to come before the observation that sees the barrier cleared, because WatchMilestones reads
// the mark at that moment and then resets it.
void AutoplayRecorder::BarrierFinishedWithDiamonds() {
    BarriersOf(game_->database->targetRestaurant).boughtOff = true;
}

void AutoplayRecorder::Purchased(double played) {
    // The gap is taken before `lastPurchase_` moves, or it would be zero.
    if (played <= kStretchWindow) {
        longestWithoutPurchase_ = std::max(longestWithoutPurchase_, played - lastPurchase_);
    }
    lastPurchase_ = played;
}

void AutoplayRecorder::WatchMilestones(double played, double elapsed) {
    const auto& floors = game_->kitchenController;
    if (!floors.empty()) {
        Reach(kFirstFloor, played, elapsed);
    }
    const bool elevatorManaged = game_->elevator && game_->elevator->Manager().HasManager();
    const bool restaurantManaged = game_->restaurant && game_->restaurant->Manager().HasManager();
    const bool anyFloorManaged = std::any_of(floors.begin(), floors.end(), Managed);
    if (elevatorManaged || restaurantManaged || anyFloorManaged) {
        Reach(kFirstManager, played, elapsed);
    }
    // The check for an empty list comes first because front() needs an element.
    if (!floors.empty() && Managed(floors.front()) && elevatorManaged && restaurantManaged) {
        Reach(kFirstFloorManaged, played, elapsed);
    }
    const state::Database& database = *game_->database;
    // Starts at 1: the first restaurant is there from the beginning, so its opening is no
    // milestone.
    for (std::size_t index = 1; index < database.restaurant.size(); ++index) {
        Reach(RestaurantMilestone(static_cast<int32_t>(index), kOpened), played, elapsed);
    }
    const int32_t restaurant = database.targetRestaurant;
    const auto named = [restaurant](const std::string& name) {
        return RestaurantMilestone(restaurant, name);
    };
    const int32_t maxFloor = game_->configuration->kitchen.maxFloor;
    if (static_cast<int32_t>(floors.size()) >= maxFloor) {
        Reach(named(kLastFloor), played, elapsed);
        if (std::all_of(floors.begin(), floors.end(), Managed) && elevatorManaged &&
            restaurantManaged) {
            Reach(named(kFullAutomation), played, elapsed);
        }
    }

    // Between observations `paid` equals `cleared`, or is one more while a barrier is being
    // cleared.
    Barriers& track = BarriersOf(restaurant);
    const state::BarrierData& barrier = Current(*game_).barrier;
    const int32_t step = std::max(game_->configuration->kitchen.barrierStep, 1);
    // The next barrier's floor tells how many are behind: with a step of 5, floor 5 means none and
    // floor 15 means 15 / 5 - 1 = 2.
    const int32_t cleared = barrier.nextBarrierFloor / step - 1;
    const bool clearing = barrier.state == economy::BarrierState::Process;
    // Catches up one barrier at a time, since several may have been cleared since the last
    // observation.
    while (track.cleared < cleared) {
        ++track.cleared;
        // The clearing phase can begin and end between two observations. The payment is then
        // recorded together with the clearing, so no "paid" milestone is missing.
        if (track.paid < track.cleared) {
            track.paid = track.cleared;
            Reach(named(BarrierMilestone(track.paid, false)), played, elapsed);
        }
        Reach(named(BarrierMilestone(track.cleared, true)), played, elapsed);
        if (!track.boughtOff) {
            Reach(named(BarrierWaitedMilestone(track.cleared)), played, elapsed);
        }
        // The mark covers one barrier only; left set, it would make the next one look bought off
        // too.
        track.boughtOff = false;
    }
    // Runs after the catch-up so that the barrier gets the right number. Comparing the two counts
    // keeps a long clearing phase from raising `paid` again on each observation.
    if (clearing && track.paid == track.cleared) {
        ++track.paid;
        Reach(named(BarrierMilestone(track.paid, false)), played, elapsed);
    }
}

// Each restaurant has its own track, created on first use, so counts survive a change of the
// target restaurant. Take the reference anew after a call that may have grown the list.
AutoplayRecorder::Barriers& AutoplayRecorder::BarriersOf(int32_t restaurant) {
    const auto index = static_cast<std::size_t>(std::max(restaurant, 0));
    if (barriers_.size() <= index) {
        barriers_.resize(index + 1);
    }
    return barriers_[index];
}

void AutoplayRecorder::Sample(double played, double elapsed) {
    Row row;
    row.played = played;
    row.elapsed = elapsed;
    const state::Database& database = *game_->database;
    const state::Restaurant& current = Current(*game_);
    row.cash = database.cash;
    row.diamonds = database.diamond;
    row.idleIncome = current.idleCash;
    const double span = played - lastRowPlayed_;
    // Cash earned since the last row over the time played since then: 1200 in 60 seconds gives 20
    // per second. Two samples at the same played time give 0 instead of a division by zero.
    row.earnedIncome = span > 0.0 ? earnedSinceRow_ / span : 0.0;
    earnedSinceRow_ = 0.0;
    lastRowPlayed_ = played;
    row.floors = static_cast<int32_t>(current.kitchen.size());
    row.elevatorLevel = current.elevator.level;
    row.restaurantLevel = current.restaurant.level;
    for (const state::KitchenData& floor : current.kitchen) {
        row.kitchenLevels.push_back(floor.level);
    }
    // Counts the profiles that are assigned, not all that the restaurant holds.
    row.managers = static_cast<int32_t>(
        std::count_if(current.profile.begin(), current.profile.end(),
                      [](const state::ManagerProfile& profile) { return profile.assign; }));
    row.boostSeconds = current.boost.boostRemaining;
    row.restaurant = database.targetRestaurant;
    rows_.push_back(std::move(row));
}

// A check that the run was too short to decide is mostly left out. The first two and the last
// floor are listed regardless and fail when not reached.
std::vector<AutoplayRecorder::Check> AutoplayRecorder::Pacing(double played, double elapsed) const {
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
            // The check fails either way; the wording only tells a run that ended before the limit
            // from one that had the time and missed it.
            check.detail = played < limit ? "not reached in a shorter run" : "not reached";
        }
        checks.push_back(check);
    };
    within("first manager", kFirstManager, kFirstManagerWithin);
    within("every stage of the first floor managed", kFirstFloorManaged, kFirstFloorManagedWithin);
    // Judged only once the limit has passed or the barrier is cleared, so a short run does not
    // fail it.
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
    // Up to the end of the window both maxima cover the same observations, so the second check
    // would add nothing.
    if (played > kStretchWindow) {
        Check inAll;
        inAll.name = fmt::format("no stretch over {} without an affordable purchase in all",
                                 Minutes(kLongStretchLimit));
        inAll.held = longestUnaffordableInAll_ <= kLongStretchLimit;
        inAll.detail = "longest " + Minutes(longestUnaffordableInAll_);
        checks.push_back(inAll);
    }
    for (int32_t restaurant = 0; restaurant < restaurantCount_; ++restaurant) {
        if (restaurant > 0) {
            RestaurantPacing(restaurant, elapsed, checks);
        }
        if (std::optional<Check> waited = WaitedBarrier(restaurant)) {
            checks.push_back(*waited);
        }
    }
    Check last;
    last.name = "the last floor reached";
    // The plain name belongs to the first restaurant, so a last floor reached in a later one does
    // not count.
    const Milestone* lastFloor = Find(kLastFloor);
    last.held = lastFloor != nullptr;
    last.detail = lastFloor ? fmt::format("after {:.1f} h of play", lastFloor->played / 3600.0)
                            : "not in this run";
    checks.push_back(last);
    return checks;
}

// Judged once a barrier from the third on was waited out, or once every barrier is behind.
std::optional<AutoplayRecorder::Check> AutoplayRecorder::WaitedBarrier(int32_t restaurant) const {
    // The track list grows only as restaurants are observed, so it can be shorter than the number
    // of restaurants; a missing track means nothing cleared.
    const int32_t cleared = static_cast<std::size_t>(restaurant) < barriers_.size()
                                ? barriers_[static_cast<std::size_t>(restaurant)].cleared
                                : 0;
    if (barrierCount_ < kFirstBarrierToWait || cleared < kFirstBarrierToWait) {
        return std::nullopt;
    }
    std::string waited;
    for (int32_t barrier = kFirstBarrierToWait; barrier <= cleared; ++barrier) {
        if (Find(RestaurantMilestone(restaurant, BarrierWaitedMilestone(barrier)))) {
            waited += (waited.empty() ? "" : ", ") + std::to_string(barrier);
        }
    }
    // Nothing waited out so far, but barriers remain, so the verdict is still open.
    if (waited.empty() && cleared < barrierCount_) {
        return std::nullopt;
    }
    Check check;
    check.name = RestaurantMilestone(
        restaurant, fmt::format("a barrier from barrier {} on waited out, not bought off with "
                                "diamonds",
                                kFirstBarrierToWait));
    check.held = !waited.empty();
    check.detail = check.held ? "barrier " + waited : "every one finished with diamonds";
    return check;
}

// Restaurant `restaurant` (from 1) opens within its days on the clock, and its first barrier
// comes sooner after it opened than the first restaurant's did after the start.
void AutoplayRecorder::RestaurantPacing(int32_t restaurant, double elapsed,
                                        std::vector<Check>& checks) const {
    // The limits start with the second restaurant: restaurant 1 reads entry 0. Restaurants beyond
    // the table get no check on their opening day.
    const std::size_t order = static_cast<std::size_t>(restaurant) - 1;
    const Milestone* opened = Find(RestaurantMilestone(restaurant, kOpened));
    if (order < std::size(kOpensWithinDays)) {
        const double limit = kOpensWithinDays[order] * 86400.0;
        // An unopened restaurant fails only after its limit has passed on the clock; before that
        // the check is left out.
        if (opened || elapsed >= limit) {
            Check check;
            check.name = fmt::format("restaurant {} opens within {} days on the clock",
                                     restaurant + 1, kOpensWithinDays[order]);
            check.held = opened && opened->elapsed <= limit;
            check.detail =
                opened ? fmt::format("on day {:.1f}", opened->elapsed / 86400.0) : "not opened";
            checks.push_back(check);
        }
    }
    const Milestone* first = Find(BarrierMilestone(1, true));
    const Milestone* here = Find(RestaurantMilestone(restaurant, BarrierMilestone(1, true)));
    if (opened && first && here) {
        Check check;
        check.name = fmt::format(
            "restaurant {} reaches its first barrier sooner than the first did", restaurant + 1);
        // Play time since the opening, not since the start: opened at 6000 seconds and cleared at
        // 7800 makes 30 minutes, set against the first restaurant's time from zero.
        const double took = here->played - opened->played;
        check.held = took < first->played;
        check.detail =
            fmt::format("{} after it opened, against {}", Minutes(took), Minutes(first->played));
        checks.push_back(check);
    }
}

// The header and the format string list the same 13 columns in the same order, so change them
// together.
void AutoplayRecorder::WriteSeries(std::ostream& out) const {
    out << "played_min,elapsed_min,cash,idle_per_s,earned_per_s,floors,elevator_level,"
           "restaurant_level,kitchen_levels,managers,diamonds,boost_s,restaurant\n";
    for (const Row& row : rows_) {
        std::string levels;
        for (int32_t level : row.kitchenLevels) {
            // Levels are joined with spaces, as commas would split them into extra columns.
            levels += (levels.empty() ? "" : " ") + std::to_string(level);
        }
        // Seventeen significant digits let a double be read back exactly, which matters for large
        // cash amounts.
        out << fmt::format("{:.2f},{:.2f},{:.17g},{:.17g},{:.17g},{},{},{},{},{},{},{},{}\n",
                           row.played / 60.0, row.elapsed / 60.0, row.cash, row.idleIncome,
                           row.earnedIncome, row.floors, row.elevatorLevel, row.restaurantLevel,
                           levels, row.managers, row.diamonds, row.boostSeconds,
                           row.restaurant + 1);
    }
}

// Rows come in the order the milestones were reached. Names are written without quotes, so a comma
// in one would shift the columns.
void AutoplayRecorder::WriteMilestones(std::ostream& out) const {
    out << "milestone,played_min,elapsed_min\n";
    for (const Milestone& milestone : milestones_) {
        out << fmt::format("{},{:.2f},{:.2f}\n", milestone.name, milestone.played / 60.0,
                           milestone.elapsed / 60.0);
    }
}

}  // namespace app

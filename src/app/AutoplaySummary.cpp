/*
 * Turns a finished run's result into text for people to read. It works from the result alone,
 * without the game, and leaves out the parts for which the run has no data. Times go through
 * Duration, which run descriptions use as well, so both read alike.
 */
#include "app/AutoplaySummary.h"

#include <fmt/format.h>

#include "economy/GameUtilities.h"

namespace app {

// The unit changes at two minutes and at two hours, so small values keep their detail: 90 gives
// "90 s", 120 gives "2.0 min", 5400 gives "90.0 min" and 7200 gives "2.0 h".
std::string AutoplaySummary::Duration(double seconds) {
    if (seconds < 120.0) {
        return fmt::format("{:.0f} s", seconds);
    }
    if (seconds < 2 * 3600.0) {
        return fmt::format("{:.1f} min", seconds / 60.0);
    }
    return fmt::format("{:.1f} h", seconds / 3600.0);
}

void AutoplaySummary::Write(std::ostream& out, const std::string& title,
                            const AutoplayRun::Result& result) {
    using economy::GameUtilities;
    out << "Autoplay: " << title << "\n";
    out << fmt::format("played {} ({} on the clock) in {:.1f} s: {:.0f} game s per wall s",
                       Duration(result.played), Duration(result.elapsed), result.wallSeconds,
                       result.Speed());
    // Zero means the run never had every floor managed, or ended too soon after to measure it.
    if (result.fullTowerSpeed > 0.0) {
        out << fmt::format(", {:.0f} with every floor managed", result.fullTowerSpeed);
    }
    out << "\n";
    // The last row stands for the end of the run. A game that did not start has no rows, and
    // back() on an empty list is undefined.
    if (!result.rows.empty()) {
        const AutoplayRecorder::Row& last = result.rows.back();
        // The floors' levels are summed: levels 10, 5 and 1 print as 16.
        int32_t levels = 0;
        for (int32_t level : last.kitchenLevels) {
            levels += level;
        }
        out << fmt::format(
            "end: cash {}, idle {}/s, earned {}/s, floors {}/{}, managers {}, diamonds {}\n"
            "     elevator level {}, restaurant level {}, kitchen levels {} in all\n",
            GameUtilities::Currencies::Convert(last.cash),
            GameUtilities::Currencies::Convert(last.idleIncome),
            GameUtilities::Currencies::Convert(last.earnedIncome), last.floors, result.maxFloor,
            last.managers, last.diamonds, last.elevatorLevel, last.restaurantLevel, levels);
    }
    out << fmt::format(
        "bot: {} purchases, {} taps, {} skills, {} videos, {} offline collections, {} switches of "
        "restaurant\n",
        result.bot.purchases, result.bot.taps, result.bot.skills, result.bot.videos,
        result.bot.offlineCollected, result.bot.switches);
    out << "milestones (time of play / on the clock):\n";
    for (const AutoplayRecorder::Milestone& milestone : result.milestones) {
        // Names are padded to 42 characters and times set to the right in 10, to line up in
        // columns. A longer name is not cut; it pushes its times to the right.
        out << fmt::format("  {:<42} {:>10} {:>10}\n", milestone.name, Duration(milestone.played),
                           Duration(milestone.elapsed));
    }
    out << fmt::format("longest wait between two purchases: {}\n",
                       Duration(result.longestWithoutPurchase));
    out << "pacing:\n";
    for (const AutoplayRecorder::Check& check : result.pacing) {
        out << fmt::format("  [{}] {} ({})\n", check.held ? "ok" : "FAIL", check.name,
                           check.detail);
    }
    // The newest count, which for a run that reached its end was taken after the last frame.
    if (!result.pools.empty()) {
        const AutoplayWatch::PoolSizes& pools = result.pools.back();
        out << fmt::format("pools at the end: {} coins, {} cash pop-ups, {} cards, {} nodes\n",
                           pools.coins, pools.popups, pools.cards, pools.nodes);
    }
    if (result.violations.empty()) {
        out << "soak checks: no violation\n";
    } else {
        out << fmt::format("soak checks: {} violation(s)\n", result.violations.size());
        for (const std::string& violation : result.violations) {
            out << "  " << violation << "\n";
        }
    }
}

}  // namespace app

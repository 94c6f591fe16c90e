#pragma once
// Writes down how an autoplay run went: a row of the economy each minute of play (cash, idle
// and earned income, floors, station levels, managers, diamonds), the milestones with the
// times they came, and the pacing figures the balancing is judged by. It reads the running
// game and changes nothing.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace state {
class GameManager;
}

namespace app {

class AutoplayRecorder {
public:
    struct Row {
        double played = 0.0;   // seconds of play
        double elapsed = 0.0;  // wall seconds since the start, absences included
        double cash = 0.0;
        double idleIncome = 0.0;    // per second, as the game works it out
        double earnedIncome = 0.0;  // per second: money that came in since the last row
        int32_t floors = 0;
        int32_t elevatorLevel = 0;
        int32_t restaurantLevel = 0;
        std::vector<int32_t> kitchenLevels;
        int32_t managers = 0;
        int32_t diamonds = 0;
        int32_t boostSeconds = 0;
        int32_t restaurant = 0;  // the one in view, from 0
    };

    struct Milestone {
        std::string name;
        double played = 0.0;
        double elapsed = 0.0;
    };

    struct Check {
        std::string name;
        bool held = false;
        std::string detail;
    };

    // Follows the hub's cash from now on; `game` must outlive the recorder (or Detach).
    explicit AutoplayRecorder(state::GameManager& game);
    ~AutoplayRecorder();
    AutoplayRecorder(const AutoplayRecorder&) = delete;
    AutoplayRecorder& operator=(const AutoplayRecorder&) = delete;

    // Another game plays on (the game started again with another restaurant in view): the
    // recorder lets go of the old one before it goes and follows the new one.
    void Detach();
    void Attach(state::GameManager& game);

    // After every bot turn: milestones and the stretches without an affordable purchase.
    void Observe(double played, double elapsed, double cheapestOffer);
    void Purchased(double played);
    // The bot finished the clearing barrier with diamonds rather than wait for it.
    void BarrierFinishedWithDiamonds();
    // A row of the time series.
    void Sample(double played, double elapsed);

    const std::vector<Row>& Rows() const { return rows_; }
    const std::vector<Milestone>& Milestones() const { return milestones_; }
    const Milestone* Find(const std::string& name) const;
    // The longest stretch of play, within the first `window` seconds of play, in which the
    // cash covered no offer at all, and the longest between two purchases.
    double LongestUnaffordable() const { return longestUnaffordable_; }
    double LongestWithoutPurchase() const { return longestWithoutPurchase_; }

    // The pacing targets for the shipped balancing file, judged on what the run covered.
    std::vector<Check> Pacing(double played, double elapsed) const;

    void WriteSeries(std::ostream& out) const;
    void WriteMilestones(std::ostream& out) const;

    static constexpr const char* kFirstFloor = "first floor";
    static constexpr const char* kFirstManager = "first manager";
    static constexpr const char* kFirstFloorManaged = "every stage of the first floor managed";
    static constexpr const char* kLastFloor = "last floor";
    static constexpr const char* kFullAutomation = "every floor managed";
    // "barrier 1 paid", "barrier 1 cleared", ...
    static std::string BarrierMilestone(int32_t barrier, bool cleared);
    // "barrier 3 waited out": cleared by its own time (and videos), without diamonds.
    static std::string BarrierWaitedMilestone(int32_t barrier);
    // A milestone of restaurant `restaurant` (from 0): the first's as they are, the others'
    // "restaurant 2 barrier 1 cleared", "restaurant 2 last floor", ...
    static std::string RestaurantMilestone(int32_t restaurant, const std::string& name);
    // "restaurant 2 opened", as a restaurant's milestone.
    static constexpr const char* kOpened = "opened";

    // Pacing limits, in seconds of play.
    static constexpr double kFirstManagerWithin = 5 * 60.0;
    static constexpr double kFirstFloorManagedWithin = 20 * 60.0;
    static constexpr double kFirstBarrierWithin = 3600.0;
    static constexpr double kStretchLimit = 15 * 60.0;
    static constexpr double kStretchWindow = 12 * 3600.0;
    // Over the whole run, however long.
    static constexpr double kLongStretchLimit = 30 * 60.0;
    // From this barrier on, diamonds are short enough that some barrier is waited out.
    static constexpr int32_t kFirstBarrierToWait = 3;
    // Days on the clock within which the second and the third restaurant open.
    static constexpr int32_t kOpensWithinDays[] = {4, 12};

private:
    void Reach(const std::string& name, double played, double elapsed);
    void WatchMilestones(double played, double elapsed);
    std::optional<Check> WaitedBarrier(int32_t restaurant) const;
    void RestaurantPacing(int32_t restaurant, double elapsed, std::vector<Check>& checks) const;

    state::GameManager* game_ = nullptr;
    uint64_t cashListener_ = 0;
    double lastCash_ = 0.0;
    double earnedSinceRow_ = 0.0;
    double lastRowPlayed_ = 0.0;
    std::vector<Row> rows_;
    std::vector<Milestone> milestones_;
    std::optional<double> unaffordableSince_;
    double longestUnaffordable_ = 0.0;
    double longestUnaffordableInAll_ = 0.0;
    double lastPurchase_ = 0.0;
    double longestWithoutPurchase_ = 0.0;
    // Each restaurant's barriers as the recorder has seen them.
    struct Barriers {
        int32_t paid = 0;
        int32_t cleared = 0;
        bool boughtOff = false;  // the one clearing was finished with diamonds
    };
    Barriers& BarriersOf(int32_t restaurant);
    std::vector<Barriers> barriers_;
    int32_t barrierCount_ = 0;  // barriers below the top floor
    int32_t restaurantCount_ = 1;
};

}  // namespace app

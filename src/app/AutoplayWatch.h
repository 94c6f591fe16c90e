#pragma once
// The soak checks of a long autoplay run: money that is never NaN, infinite or negative, no
// managed station standing idle while work waits for it, and pools of views that stop growing
// once the game has reached its steady state. It reads the running game and changes nothing.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace state {
class GameManager;
}

namespace app {

class AutoplayWatch {
public:
    // A managed station idle this long with work waiting counts as stuck.
    static constexpr double kStuckSeconds = 60.0;

    struct PoolSizes {
        double played = 0.0;
        std::size_t coins = 0;   // flying coin views, pooled or in flight
        std::size_t popups = 0;  // the counter's cash pop-ups
        std::size_t cards = 0;   // manager cards
        std::size_t nodes = 0;   // the whole scene
    };

    AutoplayWatch(state::GameManager& game, engine::Scene& scene) : game_(&game), scene_(&scene) {}
    // The game started again in place with another restaurant in view: watch that one, its
    // stations counted idle from now.
    void Attach(state::GameManager& game, engine::Scene& scene);

    // After every bot turn.
    void Check(double played);
    // Now and then (each hour of play): the pools' sizes.
    void SamplePools(double played);
    // Judges the pools at the end of the run: none may be bigger at the end than it was
    // half-way, beyond a little slack for a rare burst.
    void Finish();

    const std::vector<std::string>& Violations() const { return violations_; }
    const std::vector<PoolSizes>& Pools() const { return pools_; }

private:
    void CheckMoney(double played);
    void CheckStations(double played);
    void Stuck(const std::string& station, bool idleWithWork, double played, double& since);
    void Report(std::string violation);

    state::GameManager* game_;
    engine::Scene* scene_;
    std::vector<std::string> violations_;
    std::vector<PoolSizes> pools_;
    std::vector<double> floorIdleSince_;
    double elevatorIdleSince_ = -1.0;
    double restaurantIdleSince_ = -1.0;
    bool moneyReported_ = false;
};

}  // namespace app

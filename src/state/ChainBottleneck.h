#pragma once
// Which stage of the production chain holds the idle income back: the managed kitchen floors
// together, the elevator or the restaurant, whichever moves the least per second. A stage
// without a manager moves nothing on its own and so limits everything behind it. The idle
// income is this stage's rate times the configured percentage; the gap to the next slowest
// stage is what raising this one would gain at most.

#include <cstdint>

namespace state {

class GameManager;

class ChainBottleneck {
public:
    enum class Stage : uint8_t { None, Kitchens, Elevator, Restaurant };

    // None while the chain is not complete: no floor yet, or a scene without the elevator or
    // the restaurant.
    static ChainBottleneck Of(const GameManager& game);

    // The limiting stage and what it moves per second on its own (0 without a manager).
    Stage stage = Stage::None;
    double rate = 0.0;
    bool managed = false;
    // The slowest of the other two stages, and its rate.
    Stage next = Stage::None;
    double nextRate = 0.0;

    bool operator==(const ChainBottleneck&) const = default;
};

}  // namespace state

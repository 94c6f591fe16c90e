/*
 * Finds which of three stages, kitchens, elevator or restaurant, has the lowest rate, and which
 * comes second. Each stage is first reduced to a StageRate, where missing managers count as no
 * throughput, and Of then compares the three numbers. Nothing is kept between calls.
 */
#include "state/ChainBottleneck.h"

#include <array>

#include "state/GameManager.h"

namespace state {

namespace {

struct StageRate {
    ChainBottleneck::Stage stage;
    double rate;
    bool managed;
};

StageRate KitchensOf(const GameManager& game) {
    StageRate kitchens{ChainBottleneck::Stage::Kitchens, 0.0, false};
    for (KitchenStation* floor : game.kitchenController) {
        // A floor without a manager stops after every cycle: it adds nothing idle.
        if (floor && floor->Manager().HasManager()) {
            kitchens.rate += floor->TotalExtraction();
            // One managed floor is enough to mark the whole stage as managed.
            kitchens.managed = true;
        }
    }
    return kitchens;
}

template <class Station>
StageRate StageOf(ChainBottleneck::Stage stage, Station& station) {
    const bool managed = station.Manager().HasManager();
    // Without a manager the rate is 0, so the stage ranks slowest unless an earlier one is also at
    // 0.
    return {stage, managed ? station.Transportation() : 0.0, managed};
}

}  // namespace

ChainBottleneck ChainBottleneck::Of(const GameManager& game) {
    ChainBottleneck found;
    if (game.kitchenController.empty() || !game.elevator || !game.restaurant) {
        return found;
    }
    // In chain order: on a tie the earlier stage holds back the later ones.
    const std::array<StageRate, 3> stages = {KitchensOf(game),
                                             StageOf(Stage::Elevator, *game.elevator),
                                             StageOf(Stage::Restaurant, *game.restaurant)};
    std::size_t slowest = 0;
    for (std::size_t i = 1; i < stages.size(); ++i) {
        // Strict comparison keeps the earlier stage on a tie: rates 5, 3, 3 pick the elevator, and
        // the loop below then reports the restaurant as next, also at 3.
        if (stages[i].rate < stages[slowest].rate) {
            slowest = i;
        }
    }
    found.stage = stages[slowest].stage;
    found.rate = stages[slowest].rate;
    found.managed = stages[slowest].managed;
    bool haveNext = false;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // haveNext admits the first remaining stage whatever nextRate started as.
        if (i != slowest && (!haveNext || stages[i].rate < found.nextRate)) {
            found.next = stages[i].stage;
            found.nextRate = stages[i].rate;
            haveNext = true;
        }
    }
    return found;
}

}  // namespace state

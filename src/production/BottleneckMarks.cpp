/*
 * Keeps one cached bottleneck, shown_, in step with the game and lights the matching nodes. Follow
 * hooks Refresh to two cash events, Refresh compares the new result with what was last drawn, and
 * ShowMarks sets the marks on or off.
 */
#include "production/BottleneckMarks.h"

#include "production/KitchenController.h"

namespace production {

using Stage = state::ChainBottleneck::Stage;

BottleneckMarks::BottleneckMarks(state::GameManager& game) : game_(game) {}

BottleneckMarks::~BottleneckMarks() {
    // An id of 0 means Follow never registered. The lambdas hold `this`, so they must leave the
    // events before the object goes.
    if (cashListener_ != 0) {
        game_.onCashChange.Remove(cashListener_);
    }
    if (idleListener_ != 0) {
        game_.onIdleCashChange.Remove(idleListener_);
    }
}

void BottleneckMarks::Follow() {
    if (cashListener_ != 0) {
        return;
    }
    cashListener_ = game_.onCashChange.Add([this](double) { Refresh(); });
    idleListener_ = game_.onIdleCashChange.Add([this](double) { Refresh(); });
}

void BottleneckMarks::Refresh() {
    const state::ChainBottleneck now = state::ChainBottleneck::Of(game_);
    // Raised with every delivery: only a stage that moved, or a new floor, redraws.
    if (drawn_ && now.stage == shown_.stage && floorsDrawn_ == game_.kitchenController.size()) {
        // The fresh result is stored even without a redraw, so Shown() gives current values while
        // the nodes stay untouched.
        shown_ = now;
        return;
    }
    shown_ = now;
    ShowMarks();
}

void BottleneckMarks::ShowMarks() {
    const bool kitchens = shown_.stage == Stage::Kitchens;
    for (state::KitchenStation* station : game_.kitchenController) {
        if (auto* floor = dynamic_cast<KitchenController*>(station)) {
            engine::Node::SetShownIfPresent(floor->bottleneckMark, kitchens);
        }
    }
    engine::Node::SetShownIfPresent(elevatorMark, shown_.stage == Stage::Elevator);
    engine::Node::SetShownIfPresent(restaurantMark, shown_.stage == Stage::Restaurant);
    drawn_ = true;
    floorsDrawn_ = game_.kitchenController.size();
}

}  // namespace production

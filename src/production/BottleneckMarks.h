#pragma once
// The mark on the station that holds the production chain back (see state::ChainBottleneck):
// every kitchen floor while the kitchens together are the slowest stage, else the elevator or
// the restaurant. It follows the cash, which moves with every delivery, purchase and floor,
// and the idle income, which moves with every seat, so the mark moves as the chain does.

#include <cstddef>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "state/ChainBottleneck.h"
#include "state/GameManager.h"

namespace production {

class BottleneckMarks : public engine::Component {
public:
    // `game` must outlive the marks.
    explicit BottleneckMarks(state::GameManager& game);
    ~BottleneckMarks() override;

    // The marks of the elevator and the restaurant; each floor carries its own
    // (KitchenController::bottleneckMark). Any may be left unwired.
    engine::Node* elevatorMark = nullptr;
    engine::Node* restaurantMark = nullptr;

    // Starts following the hub; the scene calls it once the stations are wired, before the
    // game starts, so the start's cash announcement puts the first mark up.
    void Follow();
    // Works the bottleneck out again and moves the marks when it moved.
    void Refresh();

    const state::ChainBottleneck& Shown() const { return shown_; }

private:
    void ShowMarks();

    state::GameManager& game_;
    engine::ListenerId cashListener_ = 0;
    engine::ListenerId idleListener_ = 0;
    state::ChainBottleneck shown_;
    bool drawn_ = false;
    // Floors drawn with the last marks: a new floor needs its mark set too.
    std::size_t floorsDrawn_ = 0;
};

}  // namespace production

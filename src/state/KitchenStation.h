#pragma once
// One kitchen floor as the hub sees it: built from its saved record, asked for its output when
// the idle income is worked out, and holding a manager slot. The floor controller implements
// it on the floor view's template.

#include <cstdint>

#include "engine/Component.h"
#include "state/Database.h"
#include "state/ManagerSlot.h"

namespace state {

class KitchenStation : public engine::Component {
public:
    // Builds the floor from `data` and keeps the reference (its `kitchenData`): `data` is the
    // entry in the save record's kitchen list, so what the floor earns is saved.
    virtual void Initialize(KitchenData& data) = 0;

    // The floor's output per second at its level (its kitchenProperties.totalExtraction).
    virtual double TotalExtraction() const = 0;
    // The floor's level; 0 before it is built.
    virtual int32_t Level() const = 0;

    virtual ManagerSlot& Manager() = 0;

    // The food waiting on the floor (its kitchenData.cash); the elevator takes from it with a
    // negative SetCash.
    virtual double Stock() const = 0;
    virtual void SetCash(double cash) = 0;
    // Food the cooks have cooked and carry towards the stock, not yet put down.
    virtual double InTransit() const { return 0.0; }

    // Shows the hint of the manager tutorial step (the restaurant asks the first floor).
    virtual void Tutorial_5() = 0;
};

}  // namespace state

#pragma once
// The restaurant counter as the hub sees it: built from its saved record, asked for its
// throughput and holding a manager slot. The restaurant controller implements it.

#include "engine/Component.h"
#include "state/Database.h"
#include "state/ManagerSlot.h"

namespace state {

class RestaurantStation : public engine::Component {
public:
    // Builds the counter from `data` and keeps the reference (the save record's entry).
    virtual void Initialize(RestaurantData& data) = 0;

    // Amount the waiters move per second (its restaurantProperties.transportation).
    virtual double Transportation() const = 0;
    // Food in the waiters' hands: taken from the elevator's stock, not yet handed over.
    virtual double InTransit() const { return 0.0; }

    virtual ManagerSlot& Manager() = 0;
};

}  // namespace state

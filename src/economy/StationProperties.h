#pragma once
// What a station can do at its level: the value records the formula service produces and each
// station keeps a copy of. They are recomputed on every level change, never edited in place.

#include <cstdint>

namespace economy {

struct KitchenProperties {
    int32_t transporter = 0;           // cooks on the floor
    float walkingSpeed = 0.0f;         // cook walking speed
    double workingSpeed = 0.0;         // amount cooked per second
    double totalExtraction = 0.0;      // amount one cook delivers per second over a cycle
    double transporterCapacity = 0.0;  // amount one cook carries per cycle
};

struct ElevatorProperties {
    double load = 0.0;            // cabin capacity
    double loadingSpeed = 0.0;    // amount loaded or unloaded per second
    double transportation = 0.0;  // amount moved per second over a whole cycle
    float movementSpeed = 0.0f;   // cabin speed
};

struct RestaurantProperties {
    int32_t waiter = 0;           // waiters at the counter
    double loadingSpeed = 0.0;    // amount taken or handed over per second
    double loadPerWaiter = 0.0;   // amount one waiter carries
    double transportation = 0.0;  // amount one waiter moves per second over a whole cycle
    float walkingSpeed = 0.0f;    // waiter walking speed
};

}  // namespace economy

#pragma once
// A station's skill effects: the multipliers its workers read as a walk, cook, load or move
// begins, and the percentage taken off its upgrade prices. Each station owns one and shares
// it with its manager slot, which writes it while a skill runs.

#include <cstdint>

namespace managers {

class BoostController {
public:
    int32_t upgradeCostReduced = 0;  // whole percent off every upgrade price
    float walkingSpeedBoost = 1.0f;
    float cookingSpeedBoost = 1.0f;
    float loadingSpeedBoost = 1.0f;
    float loadExpansionBoost = 1.0f;
    float movementSpeedBoost = 1.0f;

    // Back to neutral: every multiplier 1, no price reduction.
    void Refresh() { *this = BoostController{}; }
};

}  // namespace managers

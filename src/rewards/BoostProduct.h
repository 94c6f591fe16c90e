#pragma once
// A boost item on the shop's boost list, paid with diamonds: `time` seconds of `value` times
// the income, put into the inventory for the player to start later.

#include <cstdint>

#include "engine/Label.h"

namespace rewards {

struct BoostProduct {
    int32_t time = 0;   // s
    int32_t value = 0;  // income multiplier
    int32_t price = 0;  // diamonds
    engine::Label* priceLabel = nullptr;
    engine::Label* valueLabel = nullptr;
};

}  // namespace rewards

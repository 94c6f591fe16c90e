#pragma once
// Cash on the shop's coin list, paid with diamonds: `value` times the instant-cash amount,
// which follows the idle income, so its label is redrawn each time the shop opens.

#include <cstdint>

#include "engine/Label.h"

namespace rewards {

struct CoinProduct {
    int32_t value = 0;
    int32_t price = 0;  // diamonds
    engine::Label* priceLabel = nullptr;
    engine::Label* valueLabel = nullptr;
};

}  // namespace rewards

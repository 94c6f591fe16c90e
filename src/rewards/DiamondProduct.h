#pragma once
// Diamonds on the shop's diamond list, sold for real money: shown with the amount and the
// display price. This edition has no store, so nothing sells them.

#include <cstdint>
#include <string>

#include "engine/Label.h"

namespace rewards {

struct DiamondProduct {
    std::string id;
    int32_t value = 0;  // diamonds
    float price = 0.0f;
    engine::Label* valueLabel = nullptr;
    engine::Label* priceLabel = nullptr;
};

}  // namespace rewards

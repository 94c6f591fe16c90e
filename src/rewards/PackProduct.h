#pragma once
// A permanent pack on the shop's pack list, sold for real money: its store id (also what the
// save record keeps once the pack is owned), its display price and the panel that goes away
// once the pack is owned.

#include <string>

#include "engine/Label.h"
#include "engine/Node.h"

namespace rewards {

struct PackProduct {
    std::string id;
    float price = 0.0f;
    engine::Label* priceLabel = nullptr;
    engine::Node* target = nullptr;
};

}  // namespace rewards

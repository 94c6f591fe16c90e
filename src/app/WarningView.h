#pragma once
// Builds the not-enough-cash warning: a framed window titled by its caption component, a short
// hint where cash comes from, and a button to the shop, which sells cash. Shown by whatever
// refuses a purchase for want of cash; its buttons hide it.

#include <functional>

#include "engine/Node.h"
#include "engine/Vec2.h"

namespace app {

class WarningView {
public:
    static constexpr engine::Vec2 kWindow{440.0f, 320.0f};

    // Layer "NotEnoughCash" at `index` of `popups` (negative: on top), hidden; `openShop`
    // runs after the shop button hid it.
    static engine::Node& Build(engine::Node& popups, int index, std::function<void()> openShop);
};

}  // namespace app

#pragma once
// The not-enough-cash warning of screens/NotEnoughCash.json, titled by its caption component
// and leading to the shop, which sells cash. Shown by whatever refuses a purchase for want of
// cash; its buttons hide it.

#include <functional>

#include "app/Screens.h"
#include "engine/Node.h"

namespace app {

class WarningView {
public:
    // Layer "NotEnoughCash" at `index` of `popups` (negative: on top), hidden; `openShop`
    // runs after the shop button hid it.
    static engine::Node& Build(Screens& screens, engine::Node& popups, int index,
                               std::function<void()> openShop);
};

}  // namespace app

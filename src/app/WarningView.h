#pragma once
// What tells and asks the player, bound to the scene's notification: the toast of
// screens/Toast.json, the confirmation dialog of screens/Confirm.json, and the not-enough-cash
// warning of screens/NotEnoughCash.json, titled by its caption component and leading to the
// shop, which sells cash. The warning is shown by whatever refuses a purchase for want of cash;
// its buttons hide it.

#include <functional>

#include "app/Screens.h"
#include "engine/Node.h"
#include "shell/Notification.h"

namespace app {

class WarningView {
public:
    // The toast under `parent`, the notification's warning popup.
    static engine::Node& BuildToast(Screens& screens, engine::Node& parent,
                                    shell::Notification& notification);
    // The dialog at the end of `popups`, the notification's confirm popup, its captions set by
    // a ConfirmString on its window.
    static engine::Node& BuildConfirm(Screens& screens, engine::Node& popups,
                                      shell::Notification& notification);
    // Layer "NotEnoughCash" at `index` of `popups` (negative: on top), hidden; `openShop`
    // runs after the shop button hid it.
    static engine::Node& Build(Screens& screens, engine::Node& popups, int index,
                               std::function<void()> openShop);
};

}  // namespace app

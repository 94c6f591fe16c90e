/*
 * The toast's height is worked out afresh on each update from whether a direct child of the popup
 * container is shown, so no open or close event needs tracking.
 */
#include "app/ToastPlacement.h"

#include "engine/Node.h"

namespace app {

void ToastPlacement::Update(double dt) {
    static_cast<void>(dt);
    GetNode().position.y = PopupShown() ? underPopupsY : mainScreenY;
}

bool ToastPlacement::PopupShown() const {
    if (!popups) {
        return false;
    }
    for (int i = 0; i < popups->ChildCount(); ++i) {
        if (popups->Child(i)->IsShown()) {
            return true;
        }
    }
    return false;
}

}  // namespace app

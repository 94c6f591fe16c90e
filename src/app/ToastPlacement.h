#pragma once
// Keeps the toast where it hides nothing the player is using: over the tower on the main
// screen, and under the windows, over the shaded bottom bar, while a popup is open, so a toast
// never covers the button that raised it.

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace app {

class ToastPlacement : public engine::Component {
public:
    // The popup layers; the toast sits low while any of them shows.
    engine::Node* popups = nullptr;
    float mainScreenY = 0.0f;
    float underPopupsY = 0.0f;

    void Update(double dt) override;

private:
    bool PopupShown() const;
};

}  // namespace app

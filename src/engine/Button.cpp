#include "engine/Button.h"

#include "engine/Node.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !onClick || !GetNode().IsShownInHierarchy()) {
        return false;
    }
    // Run a copy: the action may replace onClick while it runs.
    const std::function<void()> action = onClick;
    action();
    return true;
}

}  // namespace engine

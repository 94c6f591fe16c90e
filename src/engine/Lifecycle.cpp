/*
 * Calls one lifecycle hook on every listener under a node, hidden ones included. The list is
 * gathered first, so a handler must not destroy a listener still waiting its turn.
 */
#include "engine/Lifecycle.h"

#include "engine/Node.h"

namespace engine {

void Lifecycle::BroadcastStart(const Node& root) {
    for (Lifecycle* listener : root.GetComponentsInChildren<Lifecycle>()) {
        listener->Start();
    }
}

void Lifecycle::BroadcastBackground(const Node& root) {
    for (Lifecycle* listener : root.GetComponentsInChildren<Lifecycle>()) {
        listener->SendToBackground();
    }
}

void Lifecycle::BroadcastForeground(const Node& root) {
    for (Lifecycle* listener : root.GetComponentsInChildren<Lifecycle>()) {
        listener->ReturnToForeground();
    }
}

}  // namespace engine

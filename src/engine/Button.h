#pragma once
// Something the player taps: runs its click action, but only while its node is shown in the
// hierarchy and it is interactable. Input finds the button under the pointer through its
// node's size; tests call Click directly.

#include <functional>
#include <utility>

#include "engine/Component.h"

namespace engine {

class Button : public Component {
public:
    Button() = default;
    explicit Button(std::function<void()> action) : onClick(std::move(action)) {}

    // Runs the action and returns true, or does nothing and returns false when the button is
    // hidden, not interactable or has no action.
    bool Click();

    std::function<void()> onClick;
    bool interactable = true;
    // Held down under the pointer, so the renderer can draw it pressed.
    bool pressed = false;
};

}  // namespace engine

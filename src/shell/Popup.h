#pragma once
// A window over the game. Opening one plays the popup sound and shows it; while it shows, the
// back key closes it the way its owner asked when it opened (hiding it, if the owner did not
// say), the top-most shown window first.

#include <functional>

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace shell {

class Popup : public engine::Component {
public:
    // Plays the popup sound, then shows the window as Show does.
    static void Open(engine::Node* window, std::function<void()> close = {});

    // Shows the window without a sound. `close` is what the back key does while it shows:
    // its owner's close, which may do more than hide it (pay, count, report). A missing
    // window is left alone.
    static void Show(engine::Node* window, std::function<void()> close = {});

    // Only sets what the back key does, for a window that shows by other means.
    static void CloseOnBack(engine::Node* window, std::function<void()> close);

    // Closes the top-most shown window under `root`; false when none shows.
    static bool BackKey(const engine::Node& root);

private:
    std::function<void()> close_;
};

}  // namespace shell

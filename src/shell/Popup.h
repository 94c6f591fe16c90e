#pragma once
// A window over the game. Opening one plays the popup sound and shows it; while it shows, the
// back key closes it the way its owner asked, the top-most shown window first.

#include <functional>

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace shell {

class Popup : public engine::Component {
public:
    // Plays the popup sound, then shows the window if there is one.
    static void Open(engine::Node* window);

    // What the back key does while `window` shows: its owner's close, which may do more
    // than hide it (pay, count, report). A missing window is left alone.
    static void CloseOnBack(engine::Node* window, std::function<void()> close);

    // Closes the top-most shown window under `root` that the back key may close; false when
    // none shows.
    static bool BackKey(const engine::Node& root);

private:
    std::function<void()> close_;
};

}  // namespace shell

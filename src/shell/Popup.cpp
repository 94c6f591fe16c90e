/*
 * Shows windows and routes the back key to them. The owner's close is stored in a Popup component
 * on the window's node, which is how BackKey finds it by searching the tree.
 */
#include "shell/Popup.h"

#include <vector>

#include "engine/Node.h"
#include "shell/SoundManager.h"

namespace shell {

void Popup::Open(engine::Node* window, std::function<void()> close) {
    SoundManager::Instance().Play("Popup");
    Show(window, std::move(close));
}

void Popup::Show(engine::Node* window, std::function<void()> close) {
    if (!window) {
        return;
    }
    if (close) {
        CloseOnBack(window, std::move(close));
    }
    window->Show();
}

void Popup::CloseOnBack(engine::Node* window, std::function<void()> close) {
    if (!window) {
        return;
    }
    // The component is reused, so a window opened repeatedly carries one handler, the latest.
    auto* popup = window->GetComponent<Popup>();
    if (!popup) {
        popup = &window->AddComponent<Popup>();
    }
    popup->close_ = std::move(close);
}

// The windows drawn last lie on top, so they close first.
bool Popup::BackKey(const engine::Node& root) {
    const std::vector<Popup*> popups = root.GetComponentsInChildren<Popup>();
    for (auto popup = popups.rbegin(); popup != popups.rend(); ++popup) {
        engine::Node& window = (*popup)->GetNode();
        // Hidden windows keep their component; one inside a hidden parent is passed over as well.
        if (!window.IsShownInHierarchy()) {
            continue;
        }
        if ((*popup)->close_) {
            (*popup)->close_();
        } else {
            window.Hide();
        }
        // One key press closes one window.
        return true;
    }
    return false;
}

}  // namespace shell

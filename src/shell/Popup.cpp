#include "shell/Popup.h"

#include "engine/Node.h"
#include "shell/SoundManager.h"

namespace shell {

void Popup::Open(engine::Node* window) {
    SoundManager::Instance().Play("Popup");
    if (window) {
        window->Show();
    }
}

void Popup::CloseOnBack(engine::Node* window, std::function<void()> close) {
    if (!window) {
        return;
    }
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
        if ((*popup)->close_ && (*popup)->GetNode().IsShownInHierarchy()) {
            (*popup)->close_();
            return true;
        }
    }
    return false;
}

}  // namespace shell

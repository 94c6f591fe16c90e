#pragma once
// The shared toast and the shared yes/no dialog that every screen uses to tell the player
// something or to ask before spending. The toast hides itself after a short while, unless a
// message is held, which stays until it is released; the dialog stays until one of its
// buttons is pressed. One per scene: a second one removes itself.

#include <functional>
#include <optional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "state/Singleton.h"

namespace shell {

class Notification : public state::Singleton<Notification> {
public:
    // Keeps the scene's first Notification; a later one destroys its own node. Returns
    // whether this one stays. The scene calls it once the references are wired.
    bool Awake();

    // Shows the toast with `text`, starting its appearance and its time over even when a
    // toast is showing already.
    void Warning(std::string text);
    // Warning with the "Notification" sound: how a screen tells the player why it refused.
    void WarningWithSound(std::string text);
    // Keeps `text` in the toast until Release. A Warning meanwhile takes the toast for its
    // usual time, and the held text comes back after it.
    void Hold(std::string text);
    void Release();

    // A purchase refused for want of cash: opens the not-enough-cash window when the scene
    // has one, else says "notenoughcoin" in the toast.
    void NotEnoughCash();

    // Opens the dialog with the "Popup" sound; `done` runs if the player confirms. A second
    // call while the dialog is open replaces the text and the pending action.
    void Confirm(std::function<void()> done, std::string text);
    // The dialog's buttons.
    void Apply();
    void Cancel();

    // Counts the toast's time down; the node must stay shown for that.
    void Update(double dt) override;

    engine::Label* confirm = nullptr;
    engine::Label* warning = nullptr;
    engine::Node* warningPopup = nullptr;
    engine::Node* confirmPopup = nullptr;
    engine::Node* notEnoughCashPopup = nullptr;
    // The pending action; empty when no dialog waits for an answer.
    std::function<void()> done;
    // How long a toast stays, in seconds of game time.
    double warningSeconds = 2.0;

private:
    void ShowToast(std::string text);

    double warningLeft_ = 0.0;
    std::optional<std::string> held_;
};

}  // namespace shell

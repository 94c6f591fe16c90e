/*
 * Runs the scene's one toast and one yes/no dialog. A Warning owns the toast while warningLeft_ is
 * above zero; held_ is the text that waits behind it, and Update brings it back when the time runs
 * out. The dialog keeps its pending action in `done`, which Apply runs and Cancel drops.
 */
#include "shell/Notification.h"

#include <utility>

#include "engine/Scene.h"
#include "localization/NOLTLocalization.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"

namespace shell {

namespace {
// Frame times add up to a hair under the limit; don't keep the toast one frame too long.
constexpr double kTimeSlack = 1e-9;
}  // namespace

bool Notification::Awake() {
    engine::Scene* scene = GetNode().GetScene();
    if (!scene || &scene->Shared<Notification>() == this) {
        return true;
    }
    scene->Destroy(GetNode());
    return false;
}

void Notification::Warning(std::string text) {
    ShowToast(std::move(text));
    // Update counts down only with a popup. Without this check the time would never run out, and
    // Hold would wait for it forever.
    if (warningPopup) {
        warningLeft_ = warningSeconds;
    }
}

void Notification::Hold(std::string text) {
    held_ = std::move(text);
    // During a Warning the text is only stored; Update shows it afterwards.
    if (warningLeft_ <= 0.0) {
        ShowToast(*held_);
    }
}

void Notification::Release() {
    held_.reset();
    // A running Warning keeps its toast; with held_ now empty, Update hides it at the end.
    if (warningLeft_ <= 0.0 && warningPopup) {
        warningPopup->Hide();
    }
}

// Starts the toast's appearance over.
void Notification::ShowToast(std::string text) {
    if (warningPopup) {
        warningPopup->Hide();
    }
    if (warning) {
        warning->SetText(std::move(text));
    }
    if (warningPopup) {
        warningPopup->Show();
    }
}

void Notification::NotEnoughCash() {
    if (notEnoughCashPopup) {
        Popup::Open(notEnoughCashPopup);
        return;
    }
    WarningWithSound(Nolt::NOLTLocalization::getString("notenoughcoin"));
}

void Notification::WarningWithSound(std::string text) {
    Warning(std::move(text));
    SoundManager::Instance().Play("Notification");
}

void Notification::Confirm(std::function<void()> action, std::string text) {
    done = std::move(action);
    if (confirm) {
        confirm->SetText(std::move(text));
    }
    // The back key answers no: Cancel drops the action along with the dialog.
    Popup::Open(confirmPopup, [this] { Cancel(); });
}

void Notification::Apply() {
    // Close first: the action may open the next dialog, which must stay open.
    std::function<void()> action = std::move(done);
    // Cancel also clears `done`, so running it after the action would wipe the one a nested
    // Confirm had just set.
    Cancel();
    if (action) {
        action();
    }
}

void Notification::Cancel() {
    done = nullptr;
    if (confirmPopup) {
        confirmPopup->Hide();
    }
}

void Notification::Update(double dt) {
    if (warningLeft_ <= 0.0 || !warningPopup) {
        return;
    }
    warningLeft_ -= dt;
    if (warningLeft_ <= kTimeSlack) {
        warningLeft_ = 0.0;
        if (held_) {
            ShowToast(*held_);
        } else {
            warningPopup->Hide();
        }
    }
}

}  // namespace shell

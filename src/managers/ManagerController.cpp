/*
 * Holds the manager seated at a station and switches the seat's display elements between empty and
 * occupied.
 */
#include "managers/ManagerController.h"

#include "engine/Clock.h"
#include "engine/TaskScheduler.h"

namespace managers {

ManagerController::ManagerController(engine::TaskScheduler& tasks, const engine::Clock& clock)
    : tasks_(tasks), clock_(clock) {}

void ManagerController::Assign(state::ManagerProfile& profile) {
    managerProfile = &profile;
    ManagerAssign();
}

void ManagerController::ManagerAssign() {
    // Derived from the pointer, so a caller may also set managerProfile itself and then call this,
    // as ManagerPopup does.
    hasManager = managerProfile != nullptr;
    if (emptyManager)
        emptyManager->SetShown(!hasManager);
    if (targetManager)
        targetManager->SetShown(hasManager);
    if (managerAssign)
        managerAssign();
}

void ManagerController::ManagerUnassign() {
    // Both fields are cleared before the refresh, so the boost controller finds the seat already
    // empty if it looks.
    hasManager = false;
    managerProfile = nullptr;
    if (boostController)
        boostController->Refresh();
    if (emptyManager)
        emptyManager->Show();
    if (targetManager)
        targetManager->Hide();
    if (boostEffect)
        boostEffect->Hide();
}

void ManagerController::ManagerActivate() {}

void ManagerController::ActiveSkill() {}

engine::Task ManagerController::Cooldown() {
    co_return;
}

engine::Task ManagerController::Boosting() {
    co_return;
}

}  // namespace managers

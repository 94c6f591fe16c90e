#pragma once
// The manager seat of one station: while it holds a manager the station's workers repeat
// their cycle on their own, and the manager's skill can be activated for a while and then
// cools down. Both timers are measured against the wall clock when a manager is seated and
// when the game comes back from the background, so they count time away; a clock set back
// never gives them time back.

#include <functional>

#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/SkeletonAnimation.h"
#include "engine/TaskGroup.h"
#include "engine/TaskHandle.h"
#include "managers/slot/BoostController.h"
#include "state/Database.h"
#include "state/ManagerSlot.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine

namespace managers {

class ManagerController : public engine::Component,
                          public state::ManagerSlot,
                          public engine::Lifecycle {
public:
    // `clock` gives "now" for the skill timers' start times; both must outlive the slot.
    ManagerController(engine::TaskScheduler& tasks, const engine::Clock& clock);

    // Display elements placed by the scene; any may be left unwired.
    engine::Label* timeText = nullptr;
    engine::Picture* skillSprite = nullptr;
    engine::Node* activeButton = nullptr;
    engine::Node* emptyManager = nullptr;
    engine::Node* targetManager = nullptr;
    engine::Node* boostEffect = nullptr;
    engine::SkeletonAnimation* skeletonGraphic = nullptr;
    // The station's holder (required): the station owns it, the slot writes it.
    BoostController* boostController = nullptr;

    // The seated manager: the save record's own profile, so changes here are saved with it.
    state::ManagerProfile* managerProfile = nullptr;
    bool hasManager = false;
    // Set by the station to its start-working operation.
    std::function<void()> managerAssign;

    // The caller stores the profile in managerProfile first.
    void ManagerAssign();
    void ManagerUnassign();
    // Only for a seated manager whose skill is Ready.
    void ManagerActivate();
    void ActiveSkill();
    // Back from the background: the time away counts against the running boost or cooldown
    // at once, as it would at the next start, instead of the timers resuming where they
    // stood when the game went away.
    void ReturnToForeground() override;

    // ManagerSlot
    bool HasManager() const override { return hasManager; }
    state::ManagerProfile* Seated() const override { return hasManager ? managerProfile : nullptr; }
    void Assign(state::ManagerProfile& profile) override;

private:
    void RestoreTimers(int32_t duration, int32_t cooldown);
    void ShowReadiness();
    int32_t TimeLeft(int32_t length, int32_t offline) const;
    void KeepRunning(int32_t length, int32_t left, int32_t offline);
    void ResumeCooldown(int32_t length, int32_t left, int32_t offline);
    engine::Task Cooldown();
    engine::Task Boosting();

    engine::TaskGroup tasks_;
    const engine::Clock& clock_;
    engine::TaskHandle cooldown_;
    engine::TaskHandle boosting_;
};

}  // namespace managers

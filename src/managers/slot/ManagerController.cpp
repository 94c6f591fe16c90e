#include "managers/slot/ManagerController.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "economy/GameProcess.h"
#include "economy/GameUtilities.h"
#include "engine/Clock.h"
#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"
#include "engine/TimeText.h"
#include "localization/NOLTLocalization.h"
#include "shell/SoundManager.h"
#include "state/GameManager.h"

namespace managers {

namespace {

using economy::Experience;
using economy::ManagerSkill;
using economy::ManagerState;

std::string_view SkinOf(Experience experience) {
    switch (experience) {
        case Experience::Senior:
            return "Manager02";
        case Experience::Expert:
            return "Manager03";
        case Experience::Master:
            return "Manager04";
        case Experience::Junior:
            break;
    }
    return "Manager01";
}

// Everything a slot reads from the hub; a scene without a process gives 0 s and strength 0.
const economy::GameProcess* Process() {
    return state::GameManager::Instance().process;
}

// Lets the prices on screen follow a change of the discount.
void AnnounceCash() {
    state::GameManager& hub = state::GameManager::Instance();
    if (hub.database) {
        hub.onCashChange.Raise(hub.database->cash);
    }
}

}  // namespace

ManagerController::ManagerController(engine::TaskScheduler& tasks, const engine::Clock& clock)
    : tasks_(tasks), clock_(clock) {}

void ManagerController::Assign(state::ManagerProfile& profile) {
    managerProfile = &profile;
    ManagerAssign();
}

void ManagerController::ManagerAssign() {
    if (!managerProfile) {
        return;
    }
    state::ManagerProfile& profile = *managerProfile;
    const economy::GameProcess* process = Process();
    const int32_t duration =
        process ? process->GetManagerSkillDuration(profile.experience, profile.skill) : 0;
    const int32_t cooldown =
        process ? process->GetManagerSkillCooldown(profile.experience, profile.skill) : 0;

    hasManager = true;
    engine::Node::SetShownIfPresent(emptyManager, false);
    engine::Node::SetShownIfPresent(targetManager, true);
    if (skeletonGraphic) {
        skeletonGraphic->SetSkin(SkinOf(profile.experience));
        skeletonGraphic->ResetPose();
    }
    if (skillSprite && process) {
        skillSprite->SetSprite(process->GetManagerSkillSprite(profile.skill, true),
                               skillSprite->NaturalSize());
    }

    RestoreTimers(duration, cooldown);
    ShowReadiness();
    if (managerAssign) {
        managerAssign();
    }
}

// Measures the running phase against the wall clock since it began and carries on from there:
// the boost or the cooldown runs on with what is left, or moves on when nothing is.
void ManagerController::RestoreTimers(int32_t duration, int32_t cooldown) {
    state::ManagerProfile& profile = *managerProfile;
    // A phase that began in the future (the clock was set back) has not run at all yet.
    const int32_t offline =
        economy::GameUtilities::DateTime::SecondsAway(profile.lastActive, clock_);

    if (profile.state == ManagerState::Cooldown) {
        ResumeCooldown(cooldown, TimeLeft(cooldown, offline), offline);
    } else if (profile.state == ManagerState::Boosting) {
        const int32_t left = TimeLeft(duration, offline);
        if (left >= 1) {
            KeepRunning(duration, left, offline);
            ActiveSkill();
            boosting_ = tasks_.Start(Boosting());
        } else {
            // The boost ended while the game was away: the cooldown began at its end, and
            // lastActive says so, so that a later restore measures the cooldown from there.
            const engine::WallTime now = clock_.Now();
            const engine::WallTime began =
                std::min(engine::TimeText::Parse(profile.lastActive).value_or(now), now);
            profile.lastActive =
                engine::TimeText::Format(std::min(began + std::chrono::seconds(duration), now));
            profile.state = ManagerState::Cooldown;
            const int32_t sinceEnd = std::max(offline - duration, 0);
            ResumeCooldown(cooldown, cooldown - sinceEnd, sinceEnd);
        }
    }
}

void ManagerController::ShowReadiness() {
    const bool ready = managerProfile->state == ManagerState::Ready;
    engine::Node::SetShownIfPresent(activeButton, ready);
    if (ready) {
        economy::GameUtilities::String::ToText(timeText, "");
    }
}

void ManagerController::ReturnToForeground() {
    if (!hasManager || !managerProfile || managerProfile->state == ManagerState::Ready) {
        return;
    }
    state::ManagerProfile& profile = *managerProfile;
    const bool wasBoosting = profile.state == ManagerState::Boosting;
    cooldown_.Stop();
    boosting_.Stop();
    if (wasBoosting) {
        // The boost comes back below if it outlasted the absence.
        if (boostController) {
            boostController->Refresh();
        }
        engine::Node::SetShownIfPresent(boostEffect, false);
    }
    const economy::GameProcess* process = Process();
    RestoreTimers(
        process ? process->GetManagerSkillDuration(profile.experience, profile.skill) : 0,
        process ? process->GetManagerSkillCooldown(profile.experience, profile.skill) : 0);
    ShowReadiness();
    if (wasBoosting && profile.state != ManagerState::Boosting &&
        profile.skill == ManagerSkill::UpgradeCost) {
        AnnounceCash();
    }
}
// What a restore leaves of a running phase: no more than the wall clock leaves, so time away
// counts, and no more than the phase had left, so a clock set back gives no time back. A phase
// with nothing left is over, whatever brought it there.
int32_t ManagerController::TimeLeft(int32_t length, int32_t offline) const {
    return std::min(length - offline, managerProfile->remainingTime);
}

// The phase runs on with `left` seconds. When it has less left than the wall clock says, the
// clock was set back since it began: its start moves back with it, so that time away from
// now on counts against what is left.
void ManagerController::KeepRunning(int32_t length, int32_t left, int32_t offline) {
    state::ManagerProfile& profile = *managerProfile;
    if (left < length - offline) {
        profile.lastActive =
            engine::TimeText::Format(clock_.Now() - std::chrono::seconds(length - left));
    }
    profile.remainingTime = left;
}

void ManagerController::ResumeCooldown(int32_t length, int32_t left, int32_t offline) {
    state::ManagerProfile& profile = *managerProfile;
    if (left < 1) {
        profile.remainingTime = 0;
        profile.state = ManagerState::Ready;
        return;
    }
    KeepRunning(length, left, offline);
    cooldown_ = tasks_.Start(Cooldown());
}

void ManagerController::ManagerUnassign() {
    hasManager = false;
    if (boostController) {
        boostController->Refresh();
    }
    engine::Node::SetShownIfPresent(emptyManager, true);
    engine::Node::SetShownIfPresent(boostEffect, false);
    engine::Node::SetShownIfPresent(targetManager, false);
    cooldown_.Stop();
    boosting_.Stop();

    if (managerProfile) {
        state::ManagerProfile& profile = *managerProfile;
        if (profile.state == ManagerState::Boosting) {
            const economy::GameProcess* process = Process();
            profile.state = ManagerState::Cooldown;
            profile.lastActive = engine::TimeText::Format(clock_.Now());
            profile.remainingTime =
                process ? process->GetManagerSkillCooldown(profile.experience, profile.skill) : 0;
            // With no cooldown to serve the skill is ready again at once.
            if (profile.remainingTime < 1) {
                profile.remainingTime = 0;
                profile.state = ManagerState::Ready;
            }
        }
        if (profile.skill == ManagerSkill::UpgradeCost) {
            AnnounceCash();
        }
    }
    economy::GameUtilities::String::ToText(timeText, "");
    managerProfile = nullptr;
}

void ManagerController::ManagerActivate() {
    if (!hasManager || !managerProfile || managerProfile->state != ManagerState::Ready) {
        return;
    }
    state::ManagerProfile& profile = *managerProfile;
    const economy::GameProcess* process = Process();

    engine::Node::SetShownIfPresent(activeButton, false);
    profile.state = ManagerState::Boosting;
    profile.lastActive = engine::TimeText::Format(clock_.Now());
    profile.remainingTime =
        process ? process->GetManagerSkillDuration(profile.experience, profile.skill) : 0;
    ActiveSkill();
    shell::SoundManager::Instance().Play("Boost");
    boosting_ = tasks_.Start(Boosting());
}

void ManagerController::ActiveSkill() {
    if (!managerProfile || !boostController) {
        return;
    }
    const economy::GameProcess* process = Process();
    const state::ManagerProfile& profile = *managerProfile;
    const int32_t v =
        process ? process->GetManagerSkillEffective(profile.experience, profile.skill) : 0;
    const auto multiplier = static_cast<float>(v);
    switch (profile.skill) {
        case ManagerSkill::UpgradeCost:
            boostController->upgradeCostReduced = v;
            AnnounceCash();
            break;
        case ManagerSkill::WalkingSpeed:
            boostController->walkingSpeedBoost = multiplier;
            break;
        case ManagerSkill::CookingSpeed:
            boostController->cookingSpeedBoost = multiplier;
            break;
        case ManagerSkill::LoadingSpeed:
            boostController->loadingSpeedBoost = multiplier;
            break;
        case ManagerSkill::MovementSpeed:
            boostController->movementSpeedBoost = multiplier;
            break;
        case ManagerSkill::LoadExpansion:
            boostController->loadExpansionBoost = multiplier;
            break;
    }
}

engine::Task ManagerController::Boosting() {
    const engine::Seconds waitForSeconds{1.0};
    engine::Node::SetShownIfPresent(boostEffect, true);
    for (;;) {
        state::ManagerProfile& profile = *managerProfile;
        if (profile.remainingTime < 1) {
            if (boostController) {
                boostController->Refresh();
            }
            const economy::GameProcess* process = Process();
            profile.state = ManagerState::Cooldown;
            profile.lastActive = engine::TimeText::Format(clock_.Now());
            profile.remainingTime =
                process ? process->GetManagerSkillCooldown(profile.experience, profile.skill) : 0;
            if (profile.skill == ManagerSkill::UpgradeCost) {
                AnnounceCash();
            }
            cooldown_ = tasks_.Start(Cooldown());
            co_return;
        }
        economy::GameUtilities::String::ToText(
            timeText, Nolt::NOLTLocalization::getDuration(profile.remainingTime));
        co_await waitForSeconds;
        if (profile.remainingTime > 0) {
            --profile.remainingTime;
        }
    }
}

engine::Task ManagerController::Cooldown() {
    const engine::Seconds waitForSeconds{1.0};
    engine::Node::SetShownIfPresent(boostEffect, false);
    for (;;) {
        state::ManagerProfile& profile = *managerProfile;
        if (profile.remainingTime < 1) {
            engine::Node::SetShownIfPresent(activeButton, true);
            profile.state = ManagerState::Ready;
            economy::GameUtilities::String::ToText(timeText, "");
            co_return;
        }
        economy::GameUtilities::String::ToText(
            timeText, Nolt::NOLTLocalization::getDuration(profile.remainingTime));
        co_await waitForSeconds;
        if (profile.remainingTime > 0) {
            --profile.remainingTime;
        }
    }
}

}  // namespace managers

/*
 * Connects one manager's card to the screen that owns it. Initialize binds the card to a record,
 * and the buttons then act on that record through ManagerPopup, which does the seating and
 * selling. Each button does nothing until both the record and the popup are set.
 */
#include "managers/screens/ManagerItem.h"

#include "managers/screens/ManagerDescription.h"
#include "managers/screens/ManagerPopup.h"
#include "managers/slot/ManagerSlots.h"
#include "shell/Tracking.h"

namespace managers {

namespace {

void Report(std::string_view action) {
    shell::Tracking::Instance().UI_Interaction("ManagerPopup", action);
}

}  // namespace

void ManagerItem::Initialize(state::ManagerProfile& shown) {
    profile = &shown;
    engine::Node::SetShownIfPresent(assignedLayout, shown.assign);
    engine::Node::SetShownIfPresent(unassignLayout, !shown.assign);
    Describe();
}

void ManagerItem::Describe() {
    const economy::GameProcess* process = managerPopup ? managerPopup->Process() : nullptr;
    if (!process) {
        return;
    }
    ManagerDescription::Describe(
        *process, *profile, profile->state == economy::ManagerState::Ready,
        ManagerDescription::Form::Card,
        {avatarImage, skillImage, experienceText, durationText, effectiveText});
}

void ManagerItem::Assign() {
    if (!profile || !managerPopup) {
        return;
    }
    // Set before the call because the popup clears it again when there is no seat to give.
    profile->assign = true;
    managerPopup->Assign(*profile);
    // Hidden last: while this card is still shown, the pool cannot hand it out as the manager's
    // new card in the other list.
    GetNode().Hide();
    Report("AssignManager");
}

void ManagerItem::Unassign() {
    if (!profile || !managerPopup) {
        return;
    }
    profile->assign = false;
    managerPopup->Unassign(*profile);
    GetNode().Hide();
    Report("UnassignManager");
}

void ManagerItem::Sell() {
    if (!profile || !managerPopup) {
        return;
    }
    // The card passes itself along so that a completed sale can hide it.
    managerPopup->SellConfirm(*profile, *this);
    Report("SellManager");
}

void ManagerItem::Activate() {
    if (!profile || !managerPopup || !profile->assign ||
        profile->state != economy::ManagerState::Ready) {
        return;
    }
    ManagerController* seat = ManagerSlots::Of(managerPopup->Game(), *profile);
    if (!seat) {
        return;
    }
    seat->ManagerActivate();
    // The icon is drawn as disabled right away, without reading the state again.
    if (const economy::GameProcess* process = managerPopup->Process()) {
        ManagerDescription::ShowSkillIcon(*process, *profile, false, skillImage);
    }
    Report("ActiveManager");
}

}  // namespace managers

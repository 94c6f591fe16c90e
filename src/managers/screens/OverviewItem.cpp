/*
 * Fills one overview row and runs its two buttons, opening an empty seat or starting the seated
 * manager's skill. Initialize comes first, since it stores the profile that the later calls test
 * through IsAssigned. From then on the profile's state drives the activate button, and Update
 * compares it on each call so that a change made by the slot's timers shows up.
 */
#include "managers/screens/OverviewItem.h"

#include <string>
#include <string_view>

#include "economy/GameUtilities.h"
#include "localization/StationName.h"
#include "managers/screens/ManagerDescription.h"
#include "managers/slot/ManagerSlots.h"
#include "shell/Tracking.h"

namespace managers {

namespace {

using economy::GameUtilities;
using economy::Location;

}  // namespace

void OverviewItem::Initialize(state::ManagerProfile* seated, Location location,
                              double totalExtraction, int32_t level, int32_t floor) {
    profile = seated;
    const bool assigned = IsAssigned();
    engine::Node::SetShownIfPresent(assignLayout, assigned);
    engine::Node::SetShownIfPresent(unassignLayout, !assigned);
    GameUtilities::String::ToText(title,
                                  localization::StationName::WithLevel(location, floor, level));
    if (!assigned) {
        return;
    }
    // Without a process the description is left out, but the output and the button's face are
    // still shown.
    if (game && game->process) {
        ManagerDescription::Describe(*game->process, *profile,
                                     profile->state == economy::ManagerState::Ready,
                                     ManagerDescription::Form::Card,
                                     {avatarImage, skillImage, experience, duration, effective});
    }
    GameUtilities::String::ToText(performance,
                                  GameUtilities::Currencies::Convert(totalExtraction) + "/s");
    ShowActivateFace();
}

void OverviewItem::OpenSeat() {
    if (!IsAssigned() && openSeat) {
        // A copy: opening the seat closes the overview, which takes this row away.
        const std::function<void()> open = openSeat;
        open();
    }
}

void OverviewItem::Update(double /*dt*/) {
    if (IsAssigned()) {
        ShowActivateFace();
    }
}

void OverviewItem::ShowActivateFace() {
    if (!activateButton || !IsAssigned()) {
        return;
    }
    const bool ready = profile->state == economy::ManagerState::Ready;
    // Sets the sprite only when readiness changes. faceShown_ starts false, so the first call
    // draws a face even for a skill that is not ready, which readyShown_'s initial false would
    // otherwise match.
    if (faceShown_ && ready == readyShown_) {
        return;
    }
    activateButton->SetSprite(ready ? readyFace : waitingFace, faceSize);
    readyShown_ = ready;
    faceShown_ = true;
}

void OverviewItem::ManagerActivate() {
    if (!IsAssigned() || !game || profile->state != economy::ManagerState::Ready) {
        return;
    }
    ManagerController* seat = ManagerSlots::Of(*game, *profile);
    if (!seat) {
        return;
    }
    if (game->process) {
        ManagerDescription::ShowSkillIcon(*game->process, *profile, false, skillImage);
    }
    // The slot moves the state from Ready to Boosting here, so the face must be refreshed after
    // this call.
    seat->ManagerActivate();
    ShowActivateFace();
    shell::Tracking::Instance().UI_Interaction("OverviewPopup", "ActiveManager");
}

}  // namespace managers

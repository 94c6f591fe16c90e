#include "managers/screens/OverviewItem.h"

#include <string>
#include <string_view>

#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "managers/screens/ManagerDescription.h"
#include "managers/slot/ManagerSlots.h"
#include "shell/Tracking.h"

namespace managers {

namespace {

using economy::GameUtilities;
using economy::Location;

// The station's name with "Lv.", from the string tables like every other text.
std::string_view TitleKey(Location location) {
    switch (location) {
        case Location::Elevator:
            return "elevatorlv";
        case Location::Restaurant:
            return "restaurantlv";
        case Location::Kitchen:
            break;
    }
    return "kitchenlv";
}

}  // namespace

void OverviewItem::Initialize(state::ManagerProfile* seated, Location location,
                              double totalExtraction, int32_t level) {
    profile = seated;
    const bool assigned = IsAssigned();
    engine::Node::SetShownIfPresent(assignLayout, assigned);
    engine::Node::SetShownIfPresent(unassignLayout, !assigned);
    if (title) {
        GameUtilities::String::ToText(
            *title,
            Nolt::NOLTLocalization::getString(TitleKey(location)) + " " + std::to_string(level));
    }
    if (!assigned) {
        return;
    }
    if (game && game->process) {
        ManagerDescription::Describe(*game->process, *profile,
                                     profile->state == economy::ManagerState::Ready,
                                     ManagerDescription::Form::Card,
                                     {avatarImage, skillImage, experience, duration, effective});
    }
    GameUtilities::String::ToText(performance,
                                  GameUtilities::Currencies::Convert(totalExtraction) + "/s");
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
    seat->ManagerActivate();
    shell::Tracking::Instance().UI_Interaction("OverviewPopup", "ActiveManager");
}

}  // namespace managers

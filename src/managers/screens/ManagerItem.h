#pragma once
// One manager's card on the manager screen: portrait, grade, skill and its figures, with the
// buttons that act on the manager. A seated manager's card offers unassign and activate, a
// waiting one's assign and sell. Cards are pooled by the screen and filled anew each time.

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "state/Database.h"

namespace managers {

class ManagerPopup;

class ManagerItem : public engine::Component {
public:
    // The save record's own entry, shown until the next Initialize.
    state::ManagerProfile* profile = nullptr;

    // Display elements placed by the card's template; any may be left unwired.
    engine::Node* assignedLayout = nullptr;
    engine::Node* unassignLayout = nullptr;
    engine::Picture* skillImage = nullptr;
    engine::Picture* avatarImage = nullptr;
    engine::Label* durationText = nullptr;
    engine::Label* effectiveText = nullptr;
    engine::Label* experienceText = nullptr;

    // The screen whose pool holds this card; it sets it when it makes the card.
    ManagerPopup* managerPopup = nullptr;

    void Initialize(state::ManagerProfile& profile);

    // The card's buttons. Each hides the card it was pressed on (the screen shows the manager
    // again in the other list), except sell and activate.
    void Assign();
    void Unassign();
    void Sell();
    // Only for a seated manager whose skill is Ready; anything else does nothing.
    void Activate();

private:
    void Describe();
};

}  // namespace managers

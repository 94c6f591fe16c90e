#pragma once
// One row of the manager overview: a station's name and level and, when a manager sits in
// its seat, the manager's description, the station's output and a button that activates the
// skill. Rows are made when the overview opens and destroyed when it closes.

#include <functional>
#include <string>

#include "economy/Enumerations.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Vec2.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace managers {

class OverviewItem : public engine::Component {
public:
    // The seated manager, or none for an empty seat.
    state::ManagerProfile* profile = nullptr;

    // Display elements placed by the row's template; any may be left unwired.
    engine::Label* title = nullptr;
    engine::Label* duration = nullptr;
    engine::Label* effective = nullptr;
    engine::Label* experience = nullptr;
    engine::Label* performance = nullptr;
    engine::Picture* skillImage = nullptr;
    engine::Picture* avatarImage = nullptr;
    engine::Node* assignLayout = nullptr;
    engine::Node* unassignLayout = nullptr;
    // The skill's button and its two faces: a skill ready to use, or one that is not (active
    // or cooling down), which a tap would not start.
    engine::Picture* activateButton = nullptr;
    std::string readyFace;
    std::string waitingFace;
    engine::Vec2 faceSize;

    // What a tap on an empty seat does: the overview opens that station's manager screen.
    std::function<void()> openSeat;

    // The game whose seats the row acts on; the overview sets it when it makes the row.
    state::GameManager* game = nullptr;

    // `floor` names a kitchen's row ("Kitchen 3 Lv. 9"); the other stations have none.
    void Initialize(state::ManagerProfile* seated, economy::Location location,
                    double totalExtraction, int32_t level, int32_t floor = 0);
    // Only for a seated manager whose skill is Ready; anything else does nothing.
    void ManagerActivate();
    // The empty seat's button.
    void OpenSeat();

    // Keeps the skill's button looking like what a tap does while the overview is open: the
    // skill comes back from its cooldown while the player looks.
    void Update(double dt) override;

    bool IsAssigned() const { return profile && profile->assign; }

private:
    void ShowActivateFace();

    bool readyShown_ = false;
    bool faceShown_ = false;
};

}  // namespace managers

/*
 * Runs one kitchen floor by tying its saved data, its cooks and its display together. Initialize
 * works out the floor's properties from the walking distance and the level, then has
 * SetTransporter create the cooks. A cook that finishes a load reports back through SetCash, which
 * adds it to the floor's stock. Changes of the player's money arrive separately, through a
 * listener on the game manager, and only switch the upgrade marks. Initialize has to come first:
 * StartWorking, SetCash and Upgrade use the pointers it sets without checking them.
 */
#include "production/KitchenController.h"

#include <algorithm>
#include <string>

#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"
#include "engine/Movement.h"
#include "engine/Scene.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/ManagerController.h"
#include "production/TransporterController.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"
#include "state/TutorialSteps.h"

namespace production {

namespace {

using economy::GameUtilities;
using state::TutorialSteps;

// Each further cook waits this far to the right of the one before.
constexpr float kCookSpacing = 0.2f;

}  // namespace

// The listener captures this object, so it has to be removed before the object goes. An id of 0
// means none was registered.
KitchenController::~KitchenController() {
    if (game_ && cashListener_ != 0) {
        game_->onCashChange.Remove(cashListener_);
    }
}

// The data pointer is stored first because the private Initialize reads floor, level and cash
// through it.
void KitchenController::Initialize(state::KitchenData& data) {
    kitchenData = &data;
    Initialize();
}

state::ManagerSlot& KitchenController::Manager() {
    return *managerController;
}

void KitchenController::Initialize() {
    game_ = &state::GameManager::Instance();
    if (managerController) {
        // Seating a manager starts the cooks at once, with no tap needed.
        managerController->managerAssign = [this] { StartWorking(); };
    }
    // When the floor is initialized again, the old listener goes first; otherwise each money
    // change would be handled twice.
    if (cashListener_ != 0) {
        game_->onCashChange.Remove(cashListener_);
    }
    cashListener_ = game_->onCashChange.Add([this](double cash) { OnCashChange(cash); });
    // SetTransporter counts on from the size of this list, so emptying it makes the count begin at
    // cook 0.
    transporterController.clear();

    // Kept in a member so that Upgrade can work out the properties again without measuring.
    distance = engine::Movement::Distance(gatheringPoint->position, exploitedPoint->position);
    kitchenProperties = game_->process->GetKitchenProperties(distance, kitchenData->floor,
                                                             kitchenData->level, 1.0f);
    // Players count floors from 1.
    GameUtilities::String::ToText(floorText, std::to_string(kitchenData->floor + 1));
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
    ShowLevel();

    // Boosts and properties have to be ready before SetTransporter, which may start the cooks, and
    // they read both for their first walk.
    boostController.Refresh();
    SetTransporter(kitchenProperties.transporter);

    const bool tapDone = game_->IsDoneTutorial(TutorialSteps::kTap);
    engine::Node::SetShownIfPresent(tutorial_2, !tapDone);
    // The manager hint belongs to the stretch between the finished counter step and the finished
    // manager step.
    engine::Node::SetShownIfPresent(tutorial_5,
                                    game_->IsDoneTutorial(TutorialSteps::kCounter) &&
                                        !game_->IsDoneTutorial(TutorialSteps::kManager));
    if (!tapDone) {
        shell::Tracking::Instance().Tutorial_Start("Step2");
    }
}

void KitchenController::SetTransporter(int count) {
    for (int i = static_cast<int>(transporterController.size()); i < count; ++i) {
        engine::Node& view = transporterPrefab.Instantiate(*kitchenGroup);
        view.scale = {1.0f, 1.0f};
        // The place is set before cook->Initialize, which records where the cook stands as its
        // resting spot.
        view.position = gatheringPoint->position;
        view.position.x += kCookSpacing * static_cast<float>(i);
        auto* cook = view.GetComponentInChildren<TransporterController>();
        if (!cook) {
            // A template without a cook gives nothing to keep.
            if (engine::Scene* scene = view.GetScene()) {
                scene->Destroy(view);
            }
            continue;
        }
        transporterController.push_back(cook);
        cook->Initialize(*this);
    }
    // On a managed floor nobody taps for the new cooks, so they are started here. Those already at
    // work ignore the call.
    if (managerController && managerController->hasManager) {
        StartWorking();
    }
}

void KitchenController::StartWorking() {
    for (TransporterController* cook : transporterController) {
        cook->StartWorking();
    }
    // The first start completes the tap step, whether a tap or a manager caused it.
    if (!game_->IsDoneTutorial(TutorialSteps::kTap)) {
        game_->TutorialDone(TutorialSteps::kTap);
        engine::Node::SetShownIfPresent(tutorial_2, false);
        shell::Tracking::Instance().Tutorial_Done("Step2");
    }
}

// Adds to the stock instead of replacing it: with 50 in store, an amount of 20 leaves 70, and a
// negative amount takes from it.
void KitchenController::SetCash(double cash) {
    kitchenData->cash += cash;
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
    if (!game_->IsDoneTutorial(TutorialSteps::kElevator) && game_->elevator) {
        game_->elevator->Tutorial_3();
    }
}

double KitchenController::InTransit() const {
    // Each carries the capacity of the moment, which is what it will put down.
    const auto carrying =
        std::count_if(transporterController.begin(), transporterController.end(),
                      [](const TransporterController* cook) { return cook->Carrying(); });
    // Three carrying cooks at a capacity of 40 count as 120.
    return static_cast<double>(carrying) * kitchenProperties.transporterCapacity;
}

// Expects the level to be raised already. Cooks at work pick up the new speed and capacity by
// themselves, since they read kitchenProperties as each step of their cycle begins.
void KitchenController::Upgrade() {
    kitchenProperties = game_->process->GetKitchenProperties(distance, kitchenData->floor,
                                                             kitchenData->level, 1.0f);
    if (static_cast<int>(transporterController.size()) < kitchenProperties.transporter) {
        SetTransporter(kitchenProperties.transporter);
    }
    ShowLevel();
}

void KitchenController::OnCashChange(double cash) {
    const int32_t levels = game_->process->GetMaxUpgradeLevel(
        cash, boostController.upgradeCostReduced, kitchenData->level, economy::Location::Kitchen,
        kitchenData->floor);
    // The marks add up: 12 affordable levels show the first two, 50 or more show all three.
    engine::Node::SetShownIfPresent(levelUp[0], levels > 0);
    engine::Node::SetShownIfPresent(levelUp[1], levels > 9);
    engine::Node::SetShownIfPresent(levelUp[2], levels > 49);
}

void KitchenController::ShowManagerProfile() {
    // The step can only be completed after the counter step, but the popup opens in either case.
    if (!game_->IsDoneTutorial(TutorialSteps::kManager) &&
        game_->IsDoneTutorial(TutorialSteps::kCounter)) {
        game_->TutorialDone(TutorialSteps::kManager);
        engine::Node::SetShownIfPresent(tutorial_5, false);
        shell::Tracking::Instance().Tutorial_Done("Step5");
    }
    if (openManagerPopup) {
        openManagerPopup(*this);
    }
}

void KitchenController::ShowKitchenProperties() {
    if (openKitchenPopup) {
        openKitchenPopup(*this);
    }
}

// The restaurant's SetCash calls this on the first floor after a paying handover, as long as the
// manager step is open.
void KitchenController::Tutorial_5() {
    engine::Node::SetShownIfPresent(tutorial_5, true);
    shell::Tracking::Instance().Tutorial_Start("Step5");
}

void KitchenController::RedrawTexts() {
    // Before Initialize there is no data to draw from.
    if (!kitchenData) {
        return;
    }
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
    ShowLevel();
}

void KitchenController::ShowLevel() {
    GameUtilities::String::ToText(levelText, Nolt::NOLTLocalization::getString("level") + "\n" +
                                                 std::to_string(kitchenData->level));
}

}  // namespace production

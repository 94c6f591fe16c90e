/*
 * Turns the loads that waiters bring from the elevator into the player's money, and keeps the
 * counter's staff and level display current. Initialize derives the properties from the walk and
 * the level, refreshes the boosts and creates the waiters, handing each the elevator and this
 * controller. From then on a waiter runs its own cycle and reports a load through SetCash, which
 * applies the income multiplier, pays the game manager and shows a pop-up. Money changes come back
 * through the registered listener and update the upgrade marks.
 */
#include "production/RestaurantController.h"

#include <cstdint>
#include <string>

#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"
#include "engine/Movement.h"
#include "engine/Scene.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/ManagerController.h"
#include "production/JumpCash.h"
#include "production/ObjectPool.h"
#include "production/WaiterController.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"
#include "state/TutorialSteps.h"

namespace production {

namespace {

using economy::GameUtilities;
using state::TutorialSteps;

// Each waiter after the first rests this much further left of the counter, in world units.
constexpr float kWaiterSpacing = 0.3f;

// The seat of a restaurant built without one: nobody ever sits in it.
class NoManager : public state::ManagerSlot {
public:
    bool HasManager() const override { return false; }
    state::ManagerProfile* Seated() const override { return nullptr; }
    // The profile is ignored, so the seat stays empty and HasManager keeps answering false.
    void Assign(state::ManagerProfile&) override {}
};

// Where `marker` stands in the space `space` places its children in.
engine::Vec3 InSpace(const engine::Node* space, const engine::Node& marker) {
    // Without a space there is nothing to convert into, and the world position is used as it is.
    return space ? space->PointToLocal(marker.WorldPosition()) : marker.WorldPosition();
}

}  // namespace

RestaurantController::~RestaurantController() {
    // The listener captures this object and must not outlive it; an id of 0 means none was
    // registered.
    if (game_ && cashListener_ != 0) {
        game_->onCashChange.Remove(cashListener_);
    }
}

void RestaurantController::Initialize(state::RestaurantData& data) {
    restaurantData = &data;
    game_ = &state::GameManager::Instance();
    waiterController.clear();
    if (managerController) {
        managerController->managerAssign = [this] { StartTransport(); };
    }
    // A second Initialize would otherwise leave two listeners, both reacting to the same change.
    if (cashListener_ != 0) {
        game_->onCashChange.Remove(cashListener_);
    }
    cashListener_ = game_->onCashChange.Add([this](double cash) { OnCashChange(cash); });

    // Properties and boosts come before SetWaiter, because waiters started there take their
    // walking speed from both.
    restaurantProperties =
        game_->process->GetRestaurantProperties(MeasureDistance(), restaurantData->level);
    ShowLevel();
    boostController.Refresh();
    SetWaiter(restaurantProperties.waiter);
}

state::ManagerSlot& RestaurantController::Manager() {
    // Static, so that the returned reference stays valid after the call. Sharing it is harmless as
    // it holds no state.
    static NoManager none;
    if (managerController) {
        return *managerController;
    }
    return none;
}

void RestaurantController::StartTransport() {
    for (WaiterController* waiter : waiterController) {
        // The waiter makes the same check itself, so a repeated tap cannot start a second cycle
        // beside a running one.
        if (waiter->isIdle) {
            waiter->StartTransport();
        }
    }
    // Before Initialize there are no waiters and no game manager, and the call does nothing.
    if (game_ && !game_->IsDoneTutorial(TutorialSteps::kCounter)) {
        game_->TutorialDone(TutorialSteps::kCounter);
        engine::Node::SetShownIfPresent(tutorial_4, false);
        shell::Tracking::Instance().Tutorial_Done("Step4");
    }
}

void RestaurantController::SetWaiter(int count) {
    if (!restaurantGroup || !gatheringPoint) {
        return;
    }
    // The waiters' positions are relative to restaurantGroup, while the counter may stand under
    // another node, so its place is converted once before the loop.
    const engine::Vec3 counter = InSpace(restaurantGroup, *gatheringPoint);
    // Counts on from the waiters already there and never removes any. With the counter at x = 2.0,
    // the waiter with i = 2 rests at 2.0 - 0.3 * 2 = 1.4.
    for (int i = static_cast<int>(waiterController.size()); i < count; ++i) {
        engine::Node& view = waiterPrefab.Instantiate(*restaurantGroup);
        auto* waiter = view.GetComponentInChildren<WaiterController>();
        if (!waiter) {
            if (engine::Scene* scene = view.GetScene()) {
                scene->Destroy(view);
            }
            // Further copies come from the same template and would lack a waiter too, so the loop
            // ends.
            break;
        }
        view.scale = {1.0f, 1.0f};
        // Must be set before waiter->Initialize, which takes the current place as the resting
        // spot.
        view.position = {counter.x - kWaiterSpacing * static_cast<float>(i), counter.y, counter.z};
        waiterController.push_back(waiter);
        waiter->Initialize(elevatorController, *this);
    }
    // New waiters join the work at once when a manager is seated; those under way are passed over.
    if (managerController && managerController->hasManager) {
        StartTransport();
    }
}

double RestaurantController::InTransit() const {
    double carried = 0.0;
    for (const WaiterController* waiter : waiterController) {
        // Loads can differ between waiters, since each is limited by what the elevator held at the
        // time, so they are added one by one.
        carried += waiter->Carried();
    }
    return carried;
}

void RestaurantController::SetCash(double cash) {
    // Without a boost manager the multiplier is 1. At a multiplier of 3, a load of 200 pays 600,
    // and the pop-up shows the 600.
    const int32_t effective =
        game_->boostManager ? game_->boostManager->TotalEffective() : int32_t{1};
    const double earned = static_cast<double>(effective) * cash;
    game_->SetCash(earned);
    // An amount of zero or less still reaches the game manager, but brings no pop-up and no
    // tutorial step.
    if (cash <= 0.0) {
        return;
    }
    ShowJumpCash(earned);
    // Repeats at each paying handover until the manager step is done; the hint appears on the
    // first kitchen floor.
    if (!game_->IsDoneTutorial(TutorialSteps::kManager)) {
        if (!game_->kitchenController.empty()) {
            game_->kitchenController[0]->Tutorial_5();
        }
        shell::Tracking::Instance().Tutorial_Start("Step5");
    }
}

void RestaurantController::Upgrade() {
    restaurantProperties =
        game_->process->GetRestaurantProperties(MeasureDistance(), restaurantData->level);
    // Waiters are only added here. Those present read the new properties as their next steps
    // begin.
    if (static_cast<int>(waiterController.size()) < restaurantProperties.waiter) {
        SetWaiter(restaurantProperties.waiter);
    }
    ShowLevel();
}

void RestaurantController::OnCashChange(double cash) {
    const int32_t levels =
        game_->process->GetMaxUpgradeLevel(cash, boostController.upgradeCostReduced,
                                           restaurantData->level, economy::Location::Restaurant, 0);
    // The thresholds build on each other: 9 affordable levels show one mark, 10 show two and 50
    // show three.
    engine::Node::SetShownIfPresent(levelUp[0], levels > 0);
    engine::Node::SetShownIfPresent(levelUp[1], levels > 9);
    engine::Node::SetShownIfPresent(levelUp[2], levels > 49);
}

void RestaurantController::ShowManagerProfile() {
    if (openManagerPopup) {
        openManagerPopup();
    }
}

void RestaurantController::ShowRestaurantProperties() {
    if (openRestaurantPopup) {
        openRestaurantPopup();
    }
}

void RestaurantController::RedrawTexts() {
    if (restaurantData) {
        ShowLevel();
    }
}

void RestaurantController::ShowLevel() {
    GameUtilities::String::ToText(levelText, Nolt::NOLTLocalization::getString("level") + "\n" +
                                                 std::to_string(restaurantData->level));
}

// The counter's position is relative to its parent, so the elevator side is converted into that
// same space before measuring. If either marker is unwired, the distance is 0.
float RestaurantController::MeasureDistance() const {
    if (!gatheringPoint || !exploitedPoint) {
        return 0.0f;
    }
    return engine::Movement::Distance(gatheringPoint->position,
                                      InSpace(gatheringPoint->Parent(), *exploitedPoint));
}

// From the pool, so a steady stream of handovers makes no new views.
void RestaurantController::ShowJumpCash(double cash) {
    if (!jumpCashPosition) {
        return;
    }
    // The view is placed in world coordinates first, then moved under the marker, which keeps it
    // where it stands.
    engine::Node& view = ObjectPool::Spawn(jumpCashPrefab, jumpCashPosition->WorldPosition(), 0.0f);
    ObjectPool::MoveInto(view, *jumpCashPosition);
    if (auto* popup = view.GetComponent<JumpCash>()) {
        // The view may have served an earlier handover, so it is given the new amount each time.
        popup->Init(cash);
    }
}

}  // namespace production

#pragma once
// The restaurant counter, the only place where food becomes money: its waiters take loads
// from the elevator's stock, carry them to the counter and hand them over, multiplied by the
// running income boosts. It keeps the number of waiters, starts them on a tap or by a manager
// and drives the counter step of the tutorial.

#include <array>
#include <functional>
#include <vector>

#include "economy/StationProperties.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/TextRedraw.h"
#include "managers/slot/BoostController.h"
#include "state/Database.h"
#include "state/RestaurantStation.h"

namespace managers {
class ManagerController;
}
namespace state {
class GameManager;
}

namespace production {

class ElevatorController;
class WaiterController;

class RestaurantController : public state::RestaurantStation, public engine::TextRedraw {
public:
    RestaurantController() = default;
    ~RestaurantController() override;

    // Display elements placed by the scene; labels and hints may be left unwired.
    engine::Label* levelText = nullptr;
    // Shown while the counter holds the chain back (BottleneckMarks shows it).
    engine::Node* bottleneckMark = nullptr;
    std::array<engine::Node*, 3> levelUp{};
    engine::Node* tutorial_4 = nullptr;

    // Required: the waiter template (its root carries a WaiterController), the cash pop-up
    // template (its root carries a JumpCash), the counter, the elevator side, where waiters go
    // and where pop-ups appear. Positions are in the restaurant's world units.
    engine::Template waiterPrefab;
    engine::Template jumpCashPrefab;
    engine::Node* gatheringPoint = nullptr;
    engine::Node* exploitedPoint = nullptr;
    engine::Node* restaurantGroup = nullptr;
    engine::Node* jumpCashPosition = nullptr;
    ElevatorController* elevatorController = nullptr;
    managers::ManagerController* managerController = nullptr;

    // What a tap on the upgrade button and on the manager seat opens (wired by the scene).
    std::function<void()> openRestaurantPopup;
    std::function<void()> openManagerPopup;

    managers::BoostController boostController;
    state::RestaurantData* restaurantData = nullptr;
    economy::RestaurantProperties restaurantProperties;
    std::vector<WaiterController*> waiterController;

    // RestaurantStation
    void Initialize(state::RestaurantData& data) override;
    double Transportation() const override { return restaurantProperties.transportation; }
    double InTransit() const override;
    state::ManagerSlot& Manager() override;

    void StartTransport();
    void SetWaiter(int count);
    // Turns a handed-over amount into money, times the income multiplier.
    void SetCash(double cash);
    void Upgrade();
    void OnCashChange(double cash);
    void ShowManagerProfile();
    void ShowRestaurantProperties();
    // The walk from the counter to the elevator side, in the space the counter stands in; the
    // upgrade panel measures its gains from the same figure.
    float MeasureDistance() const;

    // The level caption, in the language chosen now.
    void RedrawTexts() override;

private:
    void ShowLevel();
    void ShowJumpCash(double cash);

    // Kept from Initialize: the game manager is gone from the running scene by teardown.
    state::GameManager* game_ = nullptr;
    engine::ListenerId cashListener_ = 0;
};

}  // namespace production

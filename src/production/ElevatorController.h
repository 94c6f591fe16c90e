#pragma once
// The one elevator: its cabin leaves the top, visits the floors in order taking their stock
// until it is full, comes back and unloads into the stock at the top, where the waiters take
// from it. A tap runs one trip; with a manager the trips follow one another on their own.

#include <array>
#include <functional>
#include <vector>

#include "economy/StationProperties.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/TaskGroup.h"
#include "engine/TextRedraw.h"
#include "managers/slot/BoostController.h"
#include "state/Database.h"
#include "state/ElevatorStation.h"

namespace engine {
class LoopTime;
class TaskScheduler;
}  // namespace engine
namespace managers {
class ManagerController;
}
namespace state {
class GameManager;
}

namespace production {

class ElevatorController : public state::ElevatorStation, public engine::TextRedraw {
public:
    explicit ElevatorController(engine::TaskScheduler& tasks);
    ~ElevatorController() override;

    // Display elements placed by the scene; labels, effects and hints may be left unwired.
    engine::Label* cashText = nullptr;
    engine::Label* cabinText = nullptr;
    engine::Label* levelText = nullptr;
    // Shown while the elevator holds the chain back (BottleneckMarks shows it).
    engine::Node* bottleneckMark = nullptr;
    engine::Picture* processFill = nullptr;
    engine::Node* progress = nullptr;
    engine::Node* productFX = nullptr;
    std::array<engine::Node*, 3> levelUp{};
    // The cabin's fill bar: its height shows how full the cabin is.
    engine::Node* productFill = nullptr;
    engine::Node* tutorial_3 = nullptr;
    engine::Node* tutorial_4 = nullptr;

    // Required: the cabin's home at the top and the cabin itself, in the shaft's world units
    // (the cabin's parent space); a floor's height is its view's pivot seen from that space.
    engine::Node* cabinPoint = nullptr;
    engine::Node* targetCabin = nullptr;
    managers::ManagerController* managerController = nullptr;

    // What a tap on the upgrade button and on the manager seat opens (wired by the scene).
    std::function<void()> openElevatorPopup;
    std::function<void()> openManagerPopup;

    managers::BoostController boostController;
    state::ElevatorData* elevatorData = nullptr;
    economy::ElevatorProperties elevatorProperties;
    // The game manager's floor list, not a copy.
    const std::vector<state::KitchenStation*>* kitchenController = nullptr;
    int processCount = 0;
    bool transporting = false;
    float movementSpeed = 0.0f;
    float transferDuration = 0.0f;
    double cashBeforeTransfer = 0.0;
    double cashAfterTransfer = 0.0;
    double totalCashTransport = 0.0;

    // ElevatorStation
    void Initialize(state::ElevatorData& data,
                    const std::vector<state::KitchenStation*>& floors) override;
    double Transportation() const override { return elevatorProperties.transportation; }
    double InTransit() const override { return totalCashTransport; }
    state::ManagerSlot& Manager() override;
    void StartTransport() override;
    void Tutorial_3() override;

    // The stock at the top (elevatorData->cash); waiters take from it with a negative amount.
    double Stock() const { return elevatorData->cash; }
    void SetCash(double cash);
    void Process(int value);
    void Upgrade();
    // The stock, the cabin's load and the level caption, in the language and notation
    // chosen now.
    void RedrawTexts() override;
    void OnCashChange(double cash);
    void RefreshTransportData();
    void FillProduct(float value);
    void ShowManagerProfile();
    void ShowElevatorProperties();

private:
    engine::Task Transporting();

    engine::TaskGroup tasks_;
    const engine::LoopTime* time_;
    // Kept from Initialize: the game manager is gone from the running scene by teardown.
    state::GameManager* game_ = nullptr;
    engine::ListenerId cashListener_ = 0;
};

}  // namespace production

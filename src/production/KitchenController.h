#pragma once
// One kitchen floor: derives the floor's properties from its level, keeps the right number of
// cooks, starts them on a tap or when a manager runs the floor, and shows the floor's stock,
// level and affordable upgrades. It also drives the floor-tap and manager steps of the
// tutorial.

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
#include "state/KitchenStation.h"

namespace managers {
class ManagerController;
}
namespace state {
class GameManager;
}

namespace production {

class TransporterController;

class KitchenController : public state::KitchenStation, public engine::TextRedraw {
public:
    KitchenController() = default;
    ~KitchenController() override;

    // Display elements placed by the floor's template; labels and hints may be left unwired.
    engine::Label* cashText = nullptr;
    engine::Label* levelText = nullptr;
    // Shown while the kitchens together hold the chain back (BottleneckMarks shows it).
    engine::Node* bottleneckMark = nullptr;
    engine::Label* floorText = nullptr;
    std::array<engine::Node*, 3> levelUp{};
    engine::Node* tutorial_2 = nullptr;
    engine::Node* tutorial_5 = nullptr;

    // Required: the cook template (its root carries a TransporterController), where cooks go,
    // the stove and the pick-up point. Positions are in the floor's world units.
    engine::Template transporterPrefab;
    engine::Node* kitchenGroup = nullptr;
    engine::Node* exploitedPoint = nullptr;
    engine::Node* gatheringPoint = nullptr;
    managers::ManagerController* managerController = nullptr;

    // What a tap on the upgrade button and on the manager seat opens (wired by the scene).
    std::function<void(KitchenController&)> openKitchenPopup;
    std::function<void(KitchenController&)> openManagerPopup;

    managers::BoostController boostController;
    state::KitchenData* kitchenData = nullptr;
    economy::KitchenProperties kitchenProperties;
    float distance = 0.0f;
    std::vector<TransporterController*> transporterController;

    // KitchenStation
    void Initialize(state::KitchenData& data) override;
    double TotalExtraction() const override { return kitchenProperties.totalExtraction; }
    int32_t Level() const override { return kitchenData ? kitchenData->level : 0; }
    state::ManagerSlot& Manager() override;
    double Stock() const override { return kitchenData->cash; }
    void SetCash(double cash) override;
    double InTransit() const override;
    void Tutorial_5() override;

    // The stock and the level caption, in the language and notation chosen now.
    void RedrawTexts() override;

    void StartWorking();
    void SetTransporter(int count);
    // After the upgrade panel has raised kitchenData->level.
    void Upgrade();
    void OnCashChange(double cash);
    void ShowManagerProfile();
    void ShowKitchenProperties();

private:
    void Initialize();
    void ShowLevel();

    // Kept from Initialize: the game manager is gone from the running scene by teardown.
    state::GameManager* game_ = nullptr;
    engine::ListenerId cashListener_ = 0;
};

}  // namespace production

#pragma once
// The hub of a running game: owns the moves of cash and diamonds in the save record and shows
// them, builds the production chain at start, unlocks new kitchen floors, works out the idle
// income and keeps the tutorial progress. Every other part changes money only through
// SetCash and SetDiamond and follows cash through onCashChange.

#include <cstdint>
#include <vector>

#include "economy/Configuration.h"
#include "economy/GameProcess.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/TextRedraw.h"
#include "state/Database.h"
#include "state/ElevatorStation.h"
#include "state/FloorBarrier.h"
#include "state/IncomeBoosts.h"
#include "state/KitchenStation.h"
#include "state/RestaurantStation.h"
#include "state/Singleton.h"

namespace state {

class GameManager : public Singleton<GameManager>, public engine::TextRedraw {
public:
    // Spacing of two floors in world units.
    static constexpr float floorDistance = 2.0f;

    // Shows the currencies and the saved idle income, builds the floors, the elevator, the
    // restaurant and the saved managers, then the barrier and the boosts, and announces the
    // cash. Runs once, after the scene has wired every reference below.
    void Start();

    // The currencies and the idle income, written again in the player's notation.
    void RedrawTexts() override;

    // Adds the signed amount; there is no lower bound, callers check what they can afford.
    void SetCash(double cash);
    // Adds the signed amount, held within the int32 limits.
    void SetDiamond(int32_t diamond);

    // The idle income per second: the slowest of the managed floors together, the elevator
    // and the restaurant, times the configured percentage; 0 unless the elevator and the
    // restaurant both have a manager. Stored in the save record for offline earnings.
    void IdleCashCompute();

    // Appends a new floor at level 1 to the save record and to the chain.
    void UnlockKitchen();

    // Counts the food the workers carry right now into `stored`, a copy of the save record
    // about to be written: a cook's load on its floor's stock, the cabin's and the waiters'
    // loads on the stock at the top. The live record is left alone, so play that goes on
    // after the save still counts them once.
    void AddFoodInTransit(Database& stored) const;

    // Instance operations (reach them through Instance()), so a test's game manager reads
    // its own record. Neither saves by itself.
    bool IsDoneTutorial(int32_t index) const;
    // Appends without looking for the step first: every caller asks IsDoneTutorial before.
    void TutorialDone(int32_t index);

    // Labels may be left unwired; a missing one is skipped.
    engine::Label* idleCashText = nullptr;
    engine::Label* mainScreenCash = nullptr;
    engine::Label* shopScreenCash = nullptr;
    engine::Label* mainScreenDiamond = nullptr;
    engine::Label* shopScreenDiamond = nullptr;

    // Floor views go into kitchenContent (required before Start) directly after the
    // container's first child. The template carries a KitchenStation.
    engine::Node* kitchenContent = nullptr;
    // A scene may leave these out (a tool's scene, or one built before the stations exist):
    // a station that is not there has no manager and earns nothing idle, and without a floor
    // template the saved floors stay in the record, unshown, until a scene that has one.
    engine::Template kitchenPrefab;
    FloorBarrier* barrier = nullptr;
    IncomeBoosts* boostManager = nullptr;
    ElevatorStation* elevator = nullptr;
    RestaurantStation* restaurant = nullptr;
    const economy::Configuration* configuration = nullptr;
    // Not used here: the stations and panels reach the formulas through the hub.
    const economy::GameProcess* process = nullptr;
    // The loaded save record. Start takes DataManager's when the scene has not wired one;
    // tests wire their own.
    Database* database = nullptr;
    // Set when the save was mended on load: the saved idle income may no longer match the
    // stations, so Start works it out again once the managers are seated.
    bool recomputeIdleCash = false;

    // One entry per floor, index = floor number. The elevator holds this very list.
    std::vector<KitchenStation*> kitchenController;

    // Raised with the new cash total; anyone may raise it with the current cash to make the
    // listeners re-evaluate what is affordable.
    engine::Event<double> onCashChange;
    // Raised with the new idle income per second.
    engine::Event<double> onIdleCashChange;
    // Raised when a floor has been added, once the barrier shows what comes next.
    engine::Event<> onKitchenUnlocked;

private:
    Restaurant& CurrentRestaurant();
    const Restaurant& CurrentRestaurant() const;

    void InitKitchen();
    void InitElevator();
    void InitRestaurant();
    void InitManager();

    // A new floor view at child position 1 of kitchenContent, or null (and no view) when the
    // template carries no station.
    KitchenStation* CreateFloorView();
    ManagerSlot* SlotOf(const ManagerProfile& profile);
    double ManagedKitchenExtraction() const;
    bool HasManagedElevator() const;

    void ShowCash();
    void ShowDiamond();
    void ShowIdleCash(double idle);
};

}  // namespace state

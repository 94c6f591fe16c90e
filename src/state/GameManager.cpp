#include "state/GameManager.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "economy/GameUtilities.h"
#include "economy/Rounding.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "state/DataManager.h"
#include "state/SaveRepair.h"

namespace state {

namespace {

using economy::GameUtilities;

}  // namespace

void GameManager::Start() {
    if (!database) {
        database = &DataManager::Instance().database;
    }
    ShowDiamond();
    ShowCash();
    // The saved value: it is recomputed only when a station or a manager changes.
    ShowIdleCash(CurrentRestaurant().idleCash);

    InitKitchen();
    InitElevator();
    InitRestaurant();
    InitManager();
    if (recomputeIdleCash && configuration) {
        IdleCashCompute();
    }

    if (barrier) {
        barrier->Initialize();
    }
    if (boostManager) {
        boostManager->Initialize();
    }

    if (onCashChange.HasListeners()) {
        onCashChange.Raise(database->cash);
    }
}

// A negative amount spends. The record holds the new total before listeners run, so they get that
// total and not the change.
void GameManager::SetCash(double cash) {
    database->cash += cash;
    ShowCash();
    if (onCashChange.HasListeners()) {
        onCashChange.Raise(database->cash);
    }
}

void GameManager::SetDiamond(int32_t diamond) {
    // Adding in 64 bits keeps the sum from overflowing before it is clamped: 2147483647 plus 1
    // gives 2147483648, which is stored as 2147483647.
    const int64_t sum = int64_t{database->diamond} + diamond;
    database->diamond = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    ShowDiamond();
}

void GameManager::IdleCashCompute() {
    double idle = 0.0;
    // A stage without a manager waits for a tap, and so does everything behind it.
    if (HasManagedElevator() && restaurant && restaurant->Manager().HasManager()) {
        // With managed floors giving 30 and 20, an elevator at 40 and a restaurant at 60, the
        // bottleneck is min(50, 40, 60) = 40. A rate of 50 then yields 40 / 100 * 50 = 20 per
        // second. If no floor is managed the sum is 0, and so is the result.
        double bottleneck = std::min(ManagedKitchenExtraction(), elevator->Transportation());
        bottleneck = std::min(bottleneck, restaurant->Transportation());
        idle = economy::Rounding::RoundEven((bottleneck / 100.0) *
                                            configuration->general.idleCashRate);
    }
    // A result of 0 is stored too, so an earlier income does not linger in the record once a stage
    // has no manager.
    CurrentRestaurant().idleCash = idle;
    onIdleCashChange.Raise(idle);
    ShowIdleCash(idle);
}

void GameManager::UnlockKitchen() {
    KitchenStation* station = CreateFloorView();
    if (!station) {
        return;
    }
    KitchenData data;
    data.level = 1;
    data.floor = static_cast<int32_t>(kitchenController.size());
    data.cash = 0.0;
    // Into the save record first: the floor keeps a reference to the saved entry.
    Restaurant& current = CurrentRestaurant();
    KitchenData& saved = current.kitchen.push_back(data);
    station->Initialize(saved);
    kitchenController.push_back(station);

    if (barrier) {
        barrier->Refresh();
    }

    // A managed elevator idles with nothing to serve until the first floor comes.
    if (current.kitchen.size() == 1 && HasManagedElevator()) {
        elevator->StartTransport();
    }
    onKitchenUnlocked.Raise();
}

void GameManager::AddFoodInTransit(Database& stored) const {
    const auto target = static_cast<std::size_t>(stored.targetRestaurant);
    if (stored.targetRestaurant < 0 || target >= stored.restaurant.size()) {
        return;
    }
    Restaurant& saved = stored.restaurant[target];
    // The floor list runs parallel to the record's kitchen list.
    const std::size_t floors = std::min(kitchenController.size(), saved.kitchen.size());
    for (std::size_t i = 0; i < floors; ++i) {
        saved.kitchen[i].cash += kitchenController[i]->InTransit();
    }
    // The waiters' loads go back where they were taken from: they become money only at the
    // counter, with the income multiplier of that moment.
    const double cabin = elevator ? elevator->InTransit() : 0.0;
    const double waiters = restaurant ? restaurant->InTransit() : 0.0;
    saved.elevator.cash += cabin + waiters;
}

bool GameManager::IsDoneTutorial(int32_t index) const {
    const std::vector<int32_t>& done = database->tutorialCompleted;
    return std::find(done.begin(), done.end(), index) != done.end();
}

void GameManager::TutorialDone(int32_t index) {
    database->tutorialCompleted.push_back(index);
}

// The saved target must be a valid index into the restaurant list. A negative one would turn into
// a huge index through the cast.
Restaurant& GameManager::CurrentRestaurant() {
    return database->restaurant[static_cast<std::size_t>(database->targetRestaurant)];
}

const Restaurant& GameManager::CurrentRestaurant() const {
    return database->restaurant[static_cast<std::size_t>(database->targetRestaurant)];
}

void GameManager::InitKitchen() {
    // Clearing keeps the same vector object, so a reference to the list held elsewhere stays good.
    kitchenController.clear();
    for (KitchenData& data : CurrentRestaurant().kitchen) {
        KitchenStation* station = CreateFloorView();
        if (!station) {
            continue;
        }
        station->Initialize(data);
        kitchenController.push_back(station);
    }
}

void GameManager::InitElevator() {
    if (elevator) {
        elevator->Initialize(CurrentRestaurant().elevator, kitchenController);
    }
}

void GameManager::InitRestaurant() {
    if (restaurant) {
        restaurant->Initialize(CurrentRestaurant().restaurant);
    }
}

bool GameManager::HasManagedElevator() const {
    return elevator && elevator->Manager().HasManager();
}

void GameManager::InitManager() {
    // A damaged save may seat a manager on a floor it does not have, or two on one seat;
    // such a manager goes back to the waiting list, where it can be seated or sold again.
    // A save that went through SaveRepair on load has none left.
    if (SaveRepair::UnseatWithoutSeat(CurrentRestaurant()) > 0) {
        engine::Log::Current().Warning(
            "Save: a manager was seated where no free seat is; it waits to be seated again");
    }
    for (ManagerProfile& profile : CurrentRestaurant().profile) {
        if (!profile.assign) {
            continue;
        }
        if (ManagerSlot* slot = SlotOf(profile)) {
            slot->Assign(profile);
        }
    }
}

KitchenStation* GameManager::CreateFloorView() {
    // Each view goes in at position 1 and pushes the earlier ones back, so floors 0, 1 and 2 end
    // up in the order 2, 1, 0 after the first child.
    engine::Node& view = kitchenPrefab.Instantiate(*kitchenContent, 1);
    KitchenStation* station = view.GetComponentInChildren<KitchenStation>();
    if (!station) {
        if (engine::Scene* scene = view.GetScene()) {
            scene->Destroy(view);
        }
    }
    return station;
}

ManagerSlot* GameManager::SlotOf(const ManagerProfile& profile) {
    switch (profile.location) {
        case economy::Location::Restaurant:
            return restaurant ? &restaurant->Manager() : nullptr;
        case economy::Location::Elevator:
            return elevator ? &elevator->Manager() : nullptr;
        case economy::Location::Kitchen:
            // This checks against the live floors, which can be fewer than the saved ones, so the
            // index below stays in range.
            if (profile.kitchenFloor < 0 ||
                static_cast<std::size_t>(profile.kitchenFloor) >= kitchenController.size()) {
                return nullptr;
            }
            return &kitchenController[static_cast<std::size_t>(profile.kitchenFloor)]->Manager();
    }
    return nullptr;
}

// Floors work side by side, so their outputs add up, while the elevator and the restaurant are
// stages in series and are compared by minimum.
double GameManager::ManagedKitchenExtraction() const {
    double total = 0.0;
    for (KitchenStation* station : kitchenController) {
        if (station->Manager().HasManager()) {
            total += station->TotalExtraction();
        }
    }
    return total;
}

void GameManager::RedrawTexts() {
    // Before the start there is no record to show.
    if (!database) {
        return;
    }
    ShowCash();
    ShowDiamond();
    ShowIdleCash(CurrentRestaurant().idleCash);
}

void GameManager::ShowCash() {
    const std::string text = GameUtilities::Currencies::Convert(database->cash);
    GameUtilities::String::ToText(mainScreenCash, text);
    GameUtilities::String::ToText(shopScreenCash, text);
}

void GameManager::ShowDiamond() {
    const std::string text = std::to_string(database->diamond);
    GameUtilities::String::ToText(mainScreenDiamond, text);
    GameUtilities::String::ToText(shopScreenDiamond, text);
}

void GameManager::ShowIdleCash(double idle) {
    GameUtilities::String::ToText(idleCashText, GameUtilities::Currencies::Convert(idle) + "/s");
}

}  // namespace state

/*
 * Carries floor stock to the top through one coroutine, Transporting, which StartTransport
 * launches and the transporting flag keeps single. Initialize must run first: it binds the saved
 * data and the live floor list, and Upgrade derives speed and load from them. On a trip, cash
 * leaves a floor's stock, rides in totalCashTransport and enters elevatorData->cash through
 * SetCash. Cash changes separately drive the upgrade markers.
 */
#include "production/ElevatorController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"
#include "engine/LoopTime.h"
#include "engine/Movement.h"
#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/ManagerController.h"
#include "production/Walk.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"
#include "state/TutorialSteps.h"

namespace production {

namespace {

using economy::GameUtilities;
using state::TutorialSteps;

// Heights of the cabin's fill bar: empty, and the least that still shows content.
constexpr float kFullFill = 116.0f;
constexpr float kLeastFill = 30.0f;

// A floor's height as the cabin sees it: the floor view's pivot in the cabin's parent space.
float FloorHeight(const engine::Node& cabin, const state::KitchenStation& floor) {
    // Going through world space lets floor and cabin sit under different parents; the cabin itself
    // must have one.
    return cabin.Parent()->PointToLocal(floor.GetNode().WorldPosition()).y;
}

// Loading or unloading: the progress display counts up for `duration` seconds of game time.
engine::Task TransferWait(float duration, engine::Node* progress, engine::Picture* fill,
                          const engine::LoopTime* time) {
    // The duration is fixed at the start, so a loading skill that changes during the wait has no
    // effect on it. A wait of 0.05 s at 0.02 s frames takes three frames; a duration of 0 or less
    // takes none.
    float elapsed = 0.0f;
    engine::Node::SetShownIfPresent(progress, true);
    while (elapsed < duration) {
        if (fill) {
            fill->SetFillAmount(elapsed / duration);
        }
        elapsed += static_cast<float>(time->DeltaTime());
        co_await engine::NextFrame{};
    }
    engine::Node::SetShownIfPresent(progress, false);
}

// What the cabin holds at most, with the load skill of the moment.
double Cap(const economy::ElevatorProperties& properties, const managers::BoostController& boost) {
    return properties.load * static_cast<double>(boost.loadExpansionBoost);
}

}  // namespace

ElevatorController::ElevatorController(engine::TaskScheduler& tasks)
    : tasks_(tasks), time_(&tasks.Time()) {}

ElevatorController::~ElevatorController() {
    if (game_ && cashListener_ != 0) {
        game_->onCashChange.Remove(cashListener_);
    }
}

void ElevatorController::Initialize(state::ElevatorData& data,
                                    const std::vector<state::KitchenStation*>& floors) {
    elevatorData = &data;
    kitchenController = &floors;
    game_ = &state::GameManager::Instance();
    if (managerController) {
        // If a trip is already under way when this is called, StartTransport returns and the
        // running loop finds the manager at the end of its trip.
        managerController->managerAssign = [this] { StartTransport(); };
    }
    // A repeated Initialize must drop the earlier listener, or OnCashChange would run twice for
    // one change.
    if (cashListener_ != 0) {
        game_->onCashChange.Remove(cashListener_);
    }
    cashListener_ = game_->onCashChange.Add([this](double cash) { OnCashChange(cash); });

    // Needs elevatorData, kitchenController and game_ from above, and fills the properties that
    // Transporting reads.
    Upgrade();
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));

    boostController.Refresh();
    FillProduct(0.0f);
    engine::Node::SetShownIfPresent(tutorial_3,
                                    game_->IsDoneTutorial(TutorialSteps::kTap) &&
                                        !game_->IsDoneTutorial(TutorialSteps::kElevator));
}

state::ManagerSlot& ElevatorController::Manager() {
    // Needs managerController wired, whereas Initialize and Transporting accept a null one.
    return *managerController;
}

void ElevatorController::StartTransport() {
    if (!kitchenController || kitchenController->empty() || transporting) {
        return;
    }
    // Set before Start: if the task ran to its end at once, setting the flag afterwards would
    // overwrite the false it leaves.
    transporting = true;
    tasks_.Start(Transporting());
    if (!game_->IsDoneTutorial(TutorialSteps::kElevator) &&
        game_->IsDoneTutorial(TutorialSteps::kTap)) {
        game_->TutorialDone(TutorialSteps::kElevator);
        engine::Node::SetShownIfPresent(tutorial_3, false);
        shell::Tracking::Instance().Tutorial_Done("Step3");
    }
}

void ElevatorController::Tutorial_3() {
    engine::Node::SetShownIfPresent(tutorial_3, true);
    shell::Tracking::Instance().Tutorial_Start("Step3");
}

void ElevatorController::SetCash(double cash) {
    // Adds to the stock rather than replacing it. A withdrawal must stay within Stock(), as the
    // sum is not clamped.
    elevatorData->cash += cash;
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));
    if (cash > 0.0 && !game_->IsDoneTutorial(TutorialSteps::kCounter)) {
        engine::Node::SetShownIfPresent(tutorial_4, true);
        shell::Tracking::Instance().Tutorial_Start("Step4");
    }
}

void ElevatorController::Process(int value) {
    // Added in 64 bits so the sum cannot overflow before the clamp. A count of 1 with a value of
    // -3 ends at 0.
    const int64_t count =
        std::clamp<int64_t>(int64_t{processCount} + value, 0, std::numeric_limits<int32_t>::max());
    processCount = static_cast<int>(count);
    engine::Node::SetShownIfPresent(productFX, processCount > 0);
}

void ElevatorController::RedrawTexts() {
    // Without data from Initialize there is nothing to draw yet.
    if (!elevatorData) {
        return;
    }
    GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));
    GameUtilities::String::ToText(cabinText,
                                  GameUtilities::Currencies::Convert(totalCashTransport));
    GameUtilities::String::ToText(levelText, Nolt::NOLTLocalization::getString("level") + "\n" +
                                                 std::to_string(elevatorData->level));
}

// Reads the level but does not raise it, so it must run again after the level or the floor count
// changes. Three floors give a travel of 3 * floorDistance.
void ElevatorController::Upgrade() {
    // The whole shaft, floor 0's spacing even before the first floor exists.
    const std::size_t floors = std::max<std::size_t>(kitchenController->size(), 1);
    const float travel = state::GameManager::floorDistance * static_cast<float>(floors);
    elevatorProperties = game_->process->GetElevatorProperties(travel, elevatorData->level);
    GameUtilities::String::ToText(levelText, Nolt::NOLTLocalization::getString("level") + "\n" +
                                                 std::to_string(elevatorData->level));
}

void ElevatorController::OnCashChange(double cash) {
    const int32_t levels =
        game_->process->GetMaxUpgradeLevel(cash, boostController.upgradeCostReduced,
                                           elevatorData->level, economy::Location::Elevator, 0);
    // The markers add up: 12 levels show the first two, 50 show all three, and 0 hides them all.
    engine::Node::SetShownIfPresent(levelUp[0], levels > 0);
    engine::Node::SetShownIfPresent(levelUp[1], levels > 9);
    engine::Node::SetShownIfPresent(levelUp[2], levels > 49);
}

// Drops the cabin's load without crediting it, so the load must already be empty or paid in.
void ElevatorController::RefreshTransportData() {
    cashBeforeTransfer = 0.0;
    totalCashTransport = 0.0;
    cashAfterTransfer = 0.0;
    FillProduct(0.0f);
    GameUtilities::String::ToText(cabinText, "0");
}

void ElevatorController::FillProduct(float value) {
    // With a full height of 116, a value of 0.5 gives 58, while 0.1 gives 11.6 and is raised to
    // 30.
    float height = value * kFullFill;
    // Any content shows at least a sliver; nothing (or a cap of 0) shows nothing.
    height = height > 0.0f ? std::clamp(height, kLeastFill, kFullFill) : 0.0f;
    if (productFill) {
        productFill->size.y = height;
    }
}

void ElevatorController::ShowManagerProfile() {
    if (openManagerPopup) {
        openManagerPopup();
    }
}

void ElevatorController::ShowElevatorProperties() {
    if (openElevatorPopup) {
        openElevatorPopup();
    }
}

engine::Task ElevatorController::Transporting() {
    // Read where they are used: a skill may start or end during the trip.
    const managers::BoostController& boost = boostController;
    for (;;) {
        const uint64_t tripStart = time_->Frame();
        RefreshTransportData();
        // Set here for the way down and again before the way home, so a speed skill that starts
        // between floors counts from the return.
        movementSpeed = elevatorProperties.movementSpeed * boost.movementSpeedBoost;

        // Floors unlocked during the trip are visited too.
        for (std::size_t i = 0; i < kitchenController->size(); ++i) {
            state::KitchenStation& floor = *(*kitchenController)[i];
            for (;;) {
                // Measured anew each frame, so the cabin still arrives if the floor moves
                // meanwhile.
                const float height = FloorHeight(*targetCabin, floor);
                const engine::Vec3 at = targetCabin->position;
                // The exact comparison relies on MoveTowards landing on the height itself, not
                // just near it. Testing before moving means a floor already level costs no frame.
                if (at.y == height) {
                    break;
                }
                const auto step =
                    static_cast<float>(time_->DeltaTime() * static_cast<double>(movementSpeed));
                targetCabin->position =
                    engine::Movement::MoveTowards(at, engine::Vec3{at.x, height, at.z}, step);
                co_await engine::NextFrame{};
            }

            cashBeforeTransfer = floor.Stock();
            // Nothing to take: pass by without stopping (a stock is never below 0).
            if (cashBeforeTransfer <= 0.0) {
                continue;
            }
            // With a cap of 100, 80 aboard and 50 in stock, 20 is loaded. If a load skill ended on
            // the way and 150 is aboard under a cap of 100, the amount is -50: there is no wait,
            // and the excess goes back to the floor below.
            const double amount =
                cashBeforeTransfer + totalCashTransport > Cap(elevatorProperties, boost)
                    ? Cap(elevatorProperties, boost) - totalCashTransport
                    : cashBeforeTransfer;
            transferDuration =
                static_cast<float>(amount / (elevatorProperties.loadingSpeed *
                                             static_cast<double>(boost.loadingSpeedBoost)));
            co_await TransferWait(transferDuration, progress, processFill, time_);

            // Cooks may have added to the stock during the wait.
            cashAfterTransfer = floor.Stock();
            if (cashAfterTransfer + totalCashTransport > Cap(elevatorProperties, boost)) {
                // The load is worked out again from the fresh stock, though the wait was timed on
                // the old one. With 80 of 100 aboard and a stock grown from 10 to 30, 20 is taken
                // and 10 stays.
                floor.SetCash(-(Cap(elevatorProperties, boost) - totalCashTransport));
            } else {
                floor.SetCash(-cashAfterTransfer);
            }
            // Must follow the floor's debit, which still needs the load from before this stop.
            totalCashTransport =
                std::min(cashAfterTransfer + totalCashTransport, Cap(elevatorProperties, boost));
            FillProduct(static_cast<float>(totalCashTransport / Cap(elevatorProperties, boost)));
            GameUtilities::String::ToText(cabinText,
                                          GameUtilities::Currencies::Convert(totalCashTransport));
            // Exact equality works because min returns the cap itself when full, and no wait lies
            // between the two reads of the cap. A full cabin skips the remaining floors.
            if (totalCashTransport == Cap(elevatorProperties, boost)) {
                break;
            }
        }

        movementSpeed = elevatorProperties.movementSpeed * boost.movementSpeedBoost;
        co_await Walk::To(targetCabin, cabinPoint->position, &movementSpeed, time_);

        if (totalCashTransport > 0.0) {
            transferDuration = static_cast<float>(
                totalCashTransport /
                (elevatorProperties.loadingSpeed * static_cast<double>(boost.loadingSpeedBoost)));
            co_await TransferWait(transferDuration, progress, processFill, time_);
            // Credit comes first, because RefreshTransportData zeroes the amount. With no wait
            // between the two, no frame sees the load both in the cabin and at the top.
            SetCash(totalCashTransport);
            RefreshTransportData();
        }

        // Tested only once the cabin is home and unloaded, so a manager removed during a trip
        // still lets that trip finish.
        if (!managerController || !managerController->hasManager) {
            break;
        }
        // A trip that took no time at all (every floor at the cabin's home) must not spin.
        if (time_->Frame() == tripStart) {
            co_await engine::NextFrame{};
        }
    }
    // Lets the next StartTransport begin a new trip.
    transporting = false;
}

}  // namespace production

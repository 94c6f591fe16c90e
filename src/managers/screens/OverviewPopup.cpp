/*
 * Builds the overview from the live stations at each opening and leaves starting a skill to its
 * row. Show clears old rows, adds the elevator, the restaurant and the floors through AddRow, and
 * sums what AddRow returns to choose the activate-all face. A row gets its station's seated
 * profile, null for an empty seat, and, where the station has a screen to open, an action that
 * closes the overview first. overviewItem holds the rows between Show and Close, and RemoveRows
 * empties it.
 */
#include "managers/screens/OverviewPopup.h"

#include <string>
#include <utility>

#include "economy/GameUtilities.h"
#include "economy/NumberText.h"
#include "engine/Scene.h"
#include "localization/NOLTLocalization.h"
#include "localization/StationName.h"
#include "managers/screens/OverviewItem.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "shell/Popup.h"
#include "shell/Tracking.h"

namespace managers {

namespace {

using economy::GameUtilities;
using economy::Location;

state::ManagerProfile* SeatedIn(const state::ManagerSlot* seat) {
    return seat ? seat->Seated() : nullptr;
}

}  // namespace

OverviewPopup::OverviewPopup(state::GameManager& game) : game_(game) {}

void OverviewPopup::Show() {
    if (!overviewContent) {
        return;
    }
    // Opened again while up: the old rows go, or every station would show twice.
    RemoveRows();
    // Counts the rows whose skill is ready: a true from AddRow adds 1.
    int ready = 0;
    if (elevator && elevator->elevatorData) {
        ready += AddRow(SeatedIn(elevator->managerController), Location::Elevator,
                        elevator->elevatorProperties.transportation, elevator->elevatorData->level,
                        OpenSeatOf(*elevator));
    }
    if (restaurant && restaurant->restaurantData) {
        ready += AddRow(SeatedIn(restaurant->managerController), Location::Restaurant,
                        restaurant->restaurantProperties.transportation,
                        restaurant->restaurantData->level, OpenSeatOf(*restaurant));
    }
    // Null floors are skipped, so a position in this list need not be the floor's number. With
    // floors {A, null, C} it holds A and C, while the loop below still gives C the number 2.
    kitchen.clear();
    for (state::KitchenStation* floor : game_.kitchenController) {
        if (floor) {
            kitchen.push_back(floor);
        }
    }
    double total = 0.0;
    for (size_t index = 0; index < game_.kitchenController.size(); ++index) {
        state::KitchenStation* floor = game_.kitchenController[index];
        if (!floor) {
            continue;
        }
        // The hub's list runs in floor order: a floor's index is its number.
        const double output = floor->TotalExtraction();
        // A floor that is not a KitchenController gets an empty action, and a tap on its empty
        // seat then does nothing.
        auto* controller = dynamic_cast<production::KitchenController*>(floor);
        ready += AddRow(floor->Manager().Seated(), Location::Kitchen, output, floor->Level(),
                        controller ? OpenSeatOf(*controller) : std::function<void()>(),
                        static_cast<int32_t>(index));
        // Sums the floors only; the rates passed for the elevator and the restaurant stay out of
        // the total.
        total += output;
    }
    GameUtilities::String::ToText(totalExtractionText,
                                  GameUtilities::Currencies::Convert(total) + "/s");
    ShowButton(ready > 0);
    ShowBottleneck();
    shell::Popup::Open(overviewPopup, [this] { Close(); });
}

// A tap on an empty seat here does what a tap on the station's seat in the tower does. The
// manager screen lies under the overview, so the overview goes first.
template <class Station>
std::function<void()> OverviewPopup::OpenSeatOf(Station& station) {
    // Holds the popup and the station by reference, so both must outlive the row. Close destroys
    // the row that owns this action, which is why the row runs a copy of it.
    return [this, &station] {
        Close();
        station.ShowManagerProfile();
    };
}

bool OverviewPopup::AddRow(state::ManagerProfile* seated, Location location, double totalExtraction,
                           int32_t level, std::function<void()> openSeat, int32_t floor) {
    engine::Node& view = overviewItemPrefab.Instantiate(*overviewContent);
    auto* row = view.GetComponent<OverviewItem>();
    if (!row) {
        row = &view.AddComponent<OverviewItem>();
    }
    // Set before Initialize, which needs the game's process to describe the manager.
    row->game = &game_;
    row->openSeat = std::move(openSeat);
    row->Initialize(seated, location, totalExtraction, level, floor);
    overviewItem.push_back(row);
    return seated && seated->state == economy::ManagerState::Ready;
}

void OverviewPopup::ActiveAllManager() {
    ShowButton(false);
    // A copy: a row's activation raises the cash change, which must not meet a list in flux.
    const std::vector<OverviewItem*> rows = overviewItem;
    // No filter is needed here: a row without a seated manager whose skill is ready returns at
    // once.
    for (OverviewItem* row : rows) {
        row->ManagerActivate();
    }
    shell::Tracking::Instance().UI_Interaction("OverviewPopup", "ActiveAllManager");
}

void OverviewPopup::Close() {
    RemoveRows();
    if (overviewPopup) {
        overviewPopup->Hide();
    }
    shell::Tracking::Instance().UI_Interaction("OverviewPopup", "ClosePopup");
}

void OverviewPopup::RemoveRows() {
    for (OverviewItem* row : overviewItem) {
        engine::Node& node = row->GetNode();
        if (engine::Scene* scene = node.GetScene()) {
            scene->Destroy(node);
        }
    }
    overviewItem.clear();
}

void OverviewPopup::ShowBottleneck() {
    if (!bottleneckText) {
        return;
    }
    using Stage = state::ChainBottleneck::Stage;
    const state::ChainBottleneck chain = state::ChainBottleneck::Of(game_);
    const auto name = [](Stage stage) {
        switch (stage) {
            case Stage::Elevator:
                return localization::StationName::Of(Location::Elevator, 0);
            case Stage::Restaurant:
                return localization::StationName::Of(Location::Restaurant, 0);
            case Stage::Kitchens:
            case Stage::None:
                break;
        }
        return localization::StationName::Kitchens();
    };
    // A rate under a few a second keeps its decimals: a gap of 0.4/s is not "0/s".
    const auto rate = [](double perSecond) {
        // Zero fails the first test and goes through Convert like the larger rates.
        if (perSecond > 0.0 && perSecond < economy::NumberText::kSmallRate) {
            return economy::NumberText::SmallRate(perSecond);
        }
        return GameUtilities::Currencies::Convert(perSecond) + "/s";
    };
    std::string text;
    // With no stage to name, the empty text wipes what an earlier opening left in the label.
    if (chain.stage == Stage::None) {
        text.clear();
    } else if (!chain.managed) {
        text = Nolt::NOLTLocalization::getFormatted("bottlenecknomanager", {name(chain.stage)});
    } else if (chain.nextRate > chain.rate) {
        // With a rate of 10 and a next rate of 12, the text is given the stage, 10, the gap of 2
        // and the next stage.
        text = Nolt::NOLTLocalization::getFormatted(
            "bottleneckgap", {name(chain.stage), rate(chain.rate),
                              rate(chain.nextRate - chain.rate), name(chain.next)});
    } else {
        // Reached when nextRate does not exceed rate, so there is no gap to show and one rate
        // serves both stages.
        text = Nolt::NOLTLocalization::getFormatted(
            "bottleneckeven", {name(chain.stage), name(chain.next), rate(chain.rate)});
    }
    GameUtilities::String::ToText(*bottleneckText, text);
}

void OverviewPopup::ShowButton(bool enabled) {
    if (activateButton) {
        const Sprite& face = enabled ? enableSprite : disableSprite;
        activateButton->SetSprite(face.name, face.size);
    }
}

}  // namespace managers

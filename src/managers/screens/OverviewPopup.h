#pragma once
// The manager overview: one row per station (the elevator, the restaurant, then every floor)
// with its level, its output and its manager's skill, the kitchens' total output, and a
// button that activates every ready skill at once. It shows the moment it was opened: the
// rows are made at every opening and destroyed at closing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/Enumerations.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Template.h"
#include "engine/Vec2.h"
#include "state/ChainBottleneck.h"
#include "state/GameManager.h"
#include "state/KitchenStation.h"
#include "state/Singleton.h"

namespace production {
class ElevatorController;
class RestaurantController;
}  // namespace production

namespace managers {

class OverviewItem;

class OverviewPopup : public state::Singleton<OverviewPopup> {
public:
    // A picture the activate-all button can show, as the art folder names it.
    struct Sprite {
        std::string name;
        engine::Vec2 size;
    };

    // Not default-constructible on purpose: the scene builds the one overview, wired. `game`
    // must outlive it.
    explicit OverviewPopup(state::GameManager& game);

    // The game manager's floors, taken at each opening.
    std::vector<state::KitchenStation*> kitchen;
    // The rows shown, in order.
    std::vector<OverviewItem*> overviewItem;
    // The activate-all button's faces: some skill is ready, or none is.
    Sprite enableSprite;
    Sprite disableSprite;
    // Display elements placed by the scene; only `overviewPopup`, `overviewContent` and the
    // row template are required.
    engine::Picture* activateButton = nullptr;
    engine::Label* totalExtractionText = nullptr;
    // Which stage holds the chain back, and by how much (see state::ChainBottleneck).
    engine::Label* bottleneckText = nullptr;
    engine::Node* overviewContent = nullptr;
    engine::Node* overviewPopup = nullptr;
    // Its root carries an OverviewItem.
    engine::Template overviewItemPrefab;
    production::ElevatorController* elevator = nullptr;
    production::RestaurantController* restaurant = nullptr;

    void Show();
    void Close();
    void ActiveAllManager();

private:
    // Adds a row and tells whether its station has a skill ready.
    // `openSeat` opens the station's manager screen; the overview closes first.
    bool AddRow(state::ManagerProfile* seated, economy::Location location, double totalExtraction,
                int32_t level, std::function<void()> openSeat, int32_t floor = 0);
    template <class Station>
    std::function<void()> OpenSeatOf(Station& station);
    void RemoveRows();
    void ShowButton(bool enabled);
    void ShowBottleneck();

    state::GameManager& game_;
};

}  // namespace managers

#pragma once
// The manager screen of one station: the manager in its seat and every manager of the same
// kind waiting for a seat, each on a card; hiring for cash at a price that rises with every
// hire of the kind, or for a rewarded video with no Junior drawn; seating, unseating, swapping
// and selling. Every change of a seat recomputes the idle income. Cards are pooled: opening
// and closing the screen makes no new ones once the pool is big enough.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/Enumerations.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "engine/Template.h"
#include "engine/Vec2.h"
#include "state/Database.h"
#include "state/GameManager.h"
#include "state/RecordList.h"
#include "state/Singleton.h"

namespace production {
class ElevatorController;
class KitchenController;
class RestaurantController;
}  // namespace production

namespace managers {

class ManagerController;
class ManagerItem;
class SellManagerPopup;

class ManagerPopup : public state::Singleton<ManagerPopup> {
public:
    // A picture the hire button can show, as the art folder names it.
    struct Sprite {
        std::string name;
        engine::Vec2 size;
    };

    // Not default-constructible on purpose: the scene builds the one screen, wired. `game`
    // must outlive it.
    explicit ManagerPopup(state::GameManager& game);
    ~ManagerPopup() override;

    // The hire button's faces: the price is affordable, or not.
    Sprite enableSprite;
    Sprite disableSprite;
    // Display elements placed by the scene; only `targetPopup`, `managerItem` and the two
    // lists are required.
    engine::Label* managerPriceText = nullptr;
    engine::Picture* hireManagerButton = nullptr;
    engine::Node* targetPopup = nullptr;
    // The card template; its root carries a ManagerItem.
    engine::Template managerItem;
    engine::Node* hireSpecialButton = nullptr;
    engine::Node* assignContent = nullptr;
    engine::Node* unassignContent = nullptr;
    // The scroll view over unassignContent, sent back to the top whenever a card appears.
    engine::ScrollView* unassignScroll = nullptr;
    SellManagerPopup* sellManager = nullptr;
    engine::Node* tutorial_6 = nullptr;
    // The screen's title, which names the station shown ("Managers: Kitchen 3").
    engine::Label* titleText = nullptr;

    int32_t targetRestaurant = 0;
    // The station shown; exactly one while the screen is open, none after Close.
    production::KitchenController* kitchen = nullptr;
    production::ElevatorController* elevator = nullptr;
    production::RestaurantController* restaurant = nullptr;
    // The current restaurant's own list of managers, hired order.
    state::RecordList<state::ManagerProfile>* profile = nullptr;
    // Every card this screen ever made, shown or hidden.
    std::vector<ManagerItem*> profileItem;

    // The first set-up: follows the cash, takes the save record's manager list and shows the
    // tutorial pointer. The scene calls it once the game has started; Show calls it too.
    // False while there is no save record to read.
    bool Start();

    void Show(production::KitchenController& station);
    void Show(production::ElevatorController& station);
    void Show(production::RestaurantController& station);
    void Close();

    // The hire buttons: false for cash, true for a rewarded video. While the tutorial waits
    // for the hire, a press the cash does not cover says that a video hires now.
    void HireManager(bool value);
    // One hire; for cash it is refused silently when the cash does not cover the price.
    void HireManagerApply(bool noJunior);

    // The card actions. The card has already set or cleared the record's `assign`.
    void Assign(state::ManagerProfile& targetProfile);
    void Unassign(state::ManagerProfile& targetProfile);
    // Opens the sale dialog for a manager waiting for a seat; `tag` is its card.
    void SellConfirm(state::ManagerProfile& targetProfile, ManagerItem& tag);

    // Shows a card for `shown` first under `parent`, reusing a hidden one when there is one.
    ManagerItem& CreateProfileItem(engine::Node& parent, state::ManagerProfile& shown);

    // Keeps the price and the hire button's face current.
    void OnCashChange(double cash);

    // The kind of station shown, and the price of its next hire (0 while closed).
    std::optional<economy::Location> Kind() const;
    double Price() const;

    state::GameManager& Game() const { return game_; }
    const economy::GameProcess* Process() const { return game_.process; }

private:
    ManagerController* Slot() const;
    int32_t* HireCounter() const;
    int32_t Floor() const;
    double Cash() const;

    void Open();
    void ShowSeatedCard();
    void ShowWaitingCards(economy::Location kind);
    void HideCards();
    ManagerItem* SeatedCard() const;
    void Sold(state::ManagerProfile& sold, ManagerItem& card, double refund);
    void OnVideoPlayed(bool rewarded);
    // The tutorial waits for the player's first press of the hire button.
    bool HireStepDue() const;
    void CompleteHireTutorial();

    state::GameManager& game_;
    bool started_ = false;
    engine::ListenerId cashListener_ = 0;
    // Lets a video's late answer tell whether the screen is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace managers

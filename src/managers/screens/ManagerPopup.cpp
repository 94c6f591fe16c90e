/*
 * Runs the manager screen for one station at a time: it shows who is seated and who is waiting,
 * and hires, seats and sells managers. Show stores the station, and the private helpers derive its
 * kind, seat, hire counter and price from that pointer. Manager records live in the restaurant's
 * list in the save, while the seat and the cards hold their addresses. Cards come from a pool that
 * CreateProfileItem reuses, so a hidden card may still point at an old record.
 */
#include "managers/screens/ManagerPopup.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "advertisement/AdsControl.h"
#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "localization/StationName.h"
#include "managers/screens/ManagerItem.h"
#include "managers/screens/ManagerProfiles.h"
#include "managers/screens/SellManagerPopup.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/TutorialSteps.h"

namespace managers {

namespace {

using economy::GameUtilities;
using economy::Location;
using state::TutorialSteps;

void Report(std::string_view action) {
    shell::Tracking::Instance().UI_Interaction("ManagerPopup", action);
}

}  // namespace

ManagerPopup::ManagerPopup(state::GameManager& game) : game_(game) {}

ManagerPopup::~ManagerPopup() {
    // The listener captures this popup, so it must be gone before the popup is. Zero means that
    // Start never subscribed.
    if (cashListener_ != 0) {
        game_.onCashChange.Remove(cashListener_);
    }
}

// Does the one-time setup on first use. It returns false while the save is missing or its
// restaurant index is out of range, and a later Show then tries again.
bool ManagerPopup::Start() {
    if (started_) {
        return true;
    }
    state::Database* database = game_.database;
    if (!database || database->targetRestaurant < 0 ||
        static_cast<size_t>(database->targetRestaurant) >= database->restaurant.size()) {
        return false;
    }
    started_ = true;
    cashListener_ = game_.onCashChange.Add([this](double cash) { OnCashChange(cash); });
    targetRestaurant = database->targetRestaurant;
    // This address is kept for as long as the popup lives, so the restaurant entries must not move
    // in memory afterwards.
    profile = &database->restaurant[static_cast<size_t>(targetRestaurant)].profile;
    engine::Node::SetShownIfPresent(tutorial_6, game_.IsDoneTutorial(TutorialSteps::kManager) &&
                                                    !game_.IsDoneTutorial(TutorialSteps::kHire));
    // The video hire is revealed by the hire step of the tutorial.
    engine::Node::SetShownIfPresent(hireSpecialButton, game_.IsDoneTutorial(TutorialSteps::kHire));
    return true;
}

// ---- opening and closing -------------------------------------------------------------------

void ManagerPopup::Show(production::KitchenController& station) {
    if (!Start()) {
        return;
    }
    // Cards of a previous station go back to the pool first, since Show may be called without a
    // Close in between.
    HideCards();
    // At most one of the three station pointers is set at a time. Kind, Slot and HireCounter rely
    // on this and take the first one they find.
    kitchen = &station;
    elevator = nullptr;
    restaurant = nullptr;
    Open();
    const bool hintDue = game_.IsDoneTutorial(TutorialSteps::kManager) &&
                         !game_.IsDoneTutorial(TutorialSteps::kHire);
    // Start evaluates this hint just once, so it is evaluated again on each opening for a kitchen.
    engine::Node::SetShownIfPresent(tutorial_6, hintDue);
    if (hintDue) {
        shell::Tracking::Instance().Tutorial_Start("Step6");
    }
}

void ManagerPopup::Show(production::ElevatorController& station) {
    if (!Start()) {
        return;
    }
    HideCards();
    kitchen = nullptr;
    elevator = &station;
    restaurant = nullptr;
    Open();
}

void ManagerPopup::Show(production::RestaurantController& station) {
    if (!Start()) {
        return;
    }
    HideCards();
    kitchen = nullptr;
    elevator = nullptr;
    restaurant = &station;
    Open();
}

void ManagerPopup::Open() {
    ShowSeatedCard();
    if (const std::optional<Location> kind = Kind()) {
        ShowWaitingCards(*kind);
    }
    // The price depends on the station, so it has to be drawn again even when the cash has not
    // changed.
    OnCashChange(Cash());
    shell::Popup::Open(targetPopup, [this] { Close(); });
    // After the opening: the screen's captions are filled when it first shows.
    if (const std::optional<Location> kind = Kind(); kind && titleText) {
        GameUtilities::String::ToText(
            *titleText, Nolt::NOLTLocalization::getFormatted(
                            "managersof", {localization::StationName::Of(*kind, Floor())}));
    }
}

void ManagerPopup::ShowSeatedCard() {
    ManagerController* slot = Slot();
    // The seat must have both its flag and its record, because the card needs a record to show.
    if (slot && slot->hasManager && slot->managerProfile && assignContent) {
        CreateProfileItem(*assignContent, *slot->managerProfile);
    }
}

// Each card goes first, so the last one hired ends on top.
void ManagerPopup::ShowWaitingCards(Location kind) {
    if (!profile || !unassignContent) {
        return;
    }
    for (state::ManagerProfile& manager : *profile) {
        // The list holds the managers of all stations in the restaurant. Waiting ones are matched
        // by kind and not by floor, so a waiting kitchen manager is offered on every kitchen
        // floor.
        if (manager.location == kind && !manager.assign) {
            CreateProfileItem(*unassignContent, manager);
        }
    }
}

// Clearing the station leaves Kind, Slot and HireCounter with nothing to return. The cash listener
// stays registered, and Price gives 0 until the next Show.
void ManagerPopup::Close() {
    kitchen = nullptr;
    elevator = nullptr;
    restaurant = nullptr;
    HideCards();
    engine::Node::SetShownIfPresent(targetPopup, false);
    Report("ClosePopup");
}

void ManagerPopup::HideCards() {
    for (ManagerItem* card : profileItem) {
        card->GetNode().Hide();
    }
}

// Takes the first hidden card and makes a new one only when every card is in use, so the pool
// grows to the largest number shown at once.
ManagerItem& ManagerPopup::CreateProfileItem(engine::Node& parent, state::ManagerProfile& shown) {
    ManagerItem* card = nullptr;
    for (ManagerItem* pooled : profileItem) {
        if (!pooled->GetNode().IsShown()) {
            card = pooled;
            break;
        }
    }
    if (card) {
        card->GetNode().Show();
        card->GetNode().SetParent(parent);
    } else {
        engine::Node& made = managerItem.Instantiate(parent);
        card = made.GetComponent<ManagerItem>();
        if (!card) {
            // A template without a card still needs one, or the pool would grow forever.
            card = &made.AddComponent<ManagerItem>();
        }
        // Must be set before Initialize, which reaches the game process through the popup to
        // describe the manager.
        card->managerPopup = this;
        profileItem.push_back(card);
    }
    // Reused cards keep their old position among their siblings, so the index is set for them as
    // well as for new ones.
    card->GetNode().SetIndex(0);
    card->Initialize(shown);
    if (unassignScroll) {
        unassignScroll->ScrollTo({0.0f, 0.0f});
    }
    return *card;
}

// ---- hiring ---------------------------------------------------------------------------------

void ManagerPopup::HireManager(bool value) {
    // False hires for cash at once; true hires for a video, and the hire itself follows in
    // OnVideoPlayed.
    if (!value) {
        if (HireStepDue() && Cash() < Price()) {
            // The step's first hire costs more than the tutorial has earned: it hires by video
            // instead, and the player is told so rather than sent to the shop.
            shell::Notification::Instance().WarningWithSound(
                Nolt::NOLTLocalization::getString("hirebyvideo"));
        } else {
            HireManagerApply(false);
        }
        // Pressing the button completes the step, even when the cash did not cover the price.
        CompleteHireTutorial();
        Report("HireManager");
        return;
    }
    advertisement::AdsControl* ads = advertisement::AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        shell::Notification::Instance().WarningWithSound(
            Nolt::NOLTLocalization::getString("noavatm"));
        return;
    }
    // Built before the call: the answer may come after the screen has gone.
    std::function<void(bool)> played = [this, alive = std::weak_ptr<bool>(alive_)](bool rewarded) {
        // The callback holds a bare pointer to the popup, so the token must be tested before any
        // member is touched.
        if (!alive.expired()) {
            OnVideoPlayed(rewarded);
        }
    };
    ads->PlayDelegateRewardVideo(std::move(played));
    Report("HireManager");
}

void ManagerPopup::OnVideoPlayed(bool rewarded) {
    // A video closed early or failed hires nobody.
    if (!rewarded) {
        return;
    }
    HireManagerApply(true);
    shell::Tracking::Instance().Ads_Impress("reward", "HireManager");
}

bool ManagerPopup::HireStepDue() const {
    return game_.IsDoneTutorial(TutorialSteps::kManager) &&
           !game_.IsDoneTutorial(TutorialSteps::kHire);
}

// Does nothing unless the step is due, so HireManager can call it on every cash press. Once the
// step is marked done, HireStepDue turns false and later calls return early.
void ManagerPopup::CompleteHireTutorial() {
    if (!HireStepDue()) {
        return;
    }
    game_.TutorialDone(TutorialSteps::kHire);
    engine::Node::SetShownIfPresent(hireSpecialButton, true);
    engine::Node::SetShownIfPresent(tutorial_6, false);
    shell::Tracking::Instance().Tutorial_Done("Step6");
}

// Shared by cash and video hires; noJunior makes the hire free and is also passed on to the
// profile generator. With no station open it returns before anything changes.
void ManagerPopup::HireManagerApply(bool noJunior) {
    const std::optional<Location> kind = Kind();
    int32_t* counter = HireCounter();
    ManagerController* slot = Slot();
    if (!kind || !counter || !slot || !profile || !game_.process) {
        return;
    }
    // Read before the counter goes up, so the player pays the price that was shown on the button.
    const double price = noJunior ? 0.0 : Price();
    if (!noJunior && Cash() < price) {
        shell::Notification::Instance().NotEnoughCash();
        return;
    }
    // The list owns the record; the seat and the card keep its address.
    state::ManagerProfile& hired = profile->push_back(
        ManagerProfiles::GetManagerProfile(*game_.process, *kind, price, noJunior));
    *counter += 1;

    engine::Node* parent = unassignContent;
    // An empty seat is filled by the new manager directly; otherwise the manager joins the waiting
    // list.
    if (!slot->hasManager) {
        hired.assign = true;
        if (kitchen) {
            hired.kitchenFloor = Floor();
        }
        // The pointer comes first because ManagerAssign derives hasManager from it.
        slot->managerProfile = &hired;
        slot->ManagerAssign();
        parent = assignContent;
    }
    if (parent) {
        CreateProfileItem(*parent, hired);
    }
    if (price != 0.0) {
        // SetCash is given the change and not the new balance: a price of 500 is passed as -500,
        // while a sale passes its refund as a positive number.
        game_.SetCash(-price);
    }
    // The next price is higher now, also after a free hire that moved no cash.
    OnCashChange(Cash());
    shell::SoundManager::Instance().Play("Paper");
    game_.IdleCashCompute();
}

// ---- seating and selling ----------------------------------------------------------------------

void ManagerPopup::Assign(state::ManagerProfile& targetProfile) {
    ManagerController* slot = Slot();
    if (!slot || !assignContent) {
        // Without a seat the flag set by the card is taken back, so the record still counts as
        // waiting.
        targetProfile.assign = false;
        return;
    }
    if (kitchen) {
        targetProfile.kitchenFloor = Floor();
    }
    // This has to happen while the seat still holds the old record, because SeatedCard and
    // Unassign both recognise it by that address.
    if (slot->hasManager) {
        // The seated manager's own card takes it out, as its unassign button would.
        if (ManagerItem* seated = SeatedCard()) {
            seated->Unassign();
        } else if (slot->managerProfile) {
            // With no card to press, the flag that ManagerItem::Unassign would clear is cleared
            // here.
            slot->managerProfile->assign = false;
            Unassign(*slot->managerProfile);
        }
    }
    CreateProfileItem(*assignContent, targetProfile);
    slot->managerProfile = &targetProfile;
    slot->ManagerAssign();
    game_.IdleCashCompute();
}

ManagerItem* ManagerPopup::SeatedCard() const {
    const ManagerController* slot = Slot();
    for (ManagerItem* card : profileItem) {
        engine::Node& node = card->GetNode();
        // The record alone is not enough: hidden pool cards keep old record pointers, so the card
        // must also be shown and sit in the seated list.
        if (node.IsShown() && node.Parent() == assignContent && slot &&
            card->profile == slot->managerProfile) {
            return card;
        }
    }
    return nullptr;
}

// Expects the caller to have cleared the assign flag. The seat is vacated only if it holds this
// very record, so another manager's seat is left alone.
void ManagerPopup::Unassign(state::ManagerProfile& targetProfile) {
    ManagerController* slot = Slot();
    if (slot && slot->managerProfile == &targetProfile) {
        slot->ManagerUnassign();
    }
    if (unassignContent) {
        CreateProfileItem(*unassignContent, targetProfile);
    }
    game_.IdleCashCompute();
}

void ManagerPopup::SellConfirm(state::ManagerProfile& targetProfile, ManagerItem& tag) {
    // A seated manager is never sold: its seat would keep a record that is gone.
    if (!sellManager || !profile || targetProfile.assign || !profile->Contains(targetProfile)) {
        return;
    }
    state::ManagerProfile* sold = &targetProfile;
    ManagerItem* card = &tag;
    // Both refunds are fixed when the dialog opens. With the default rounding mode halves go to
    // the even number: a price of 5 gives 2.5 and refunds 2, while 7 gives 3.5 and refunds 4.
    const double half = std::nearbyint(targetProfile.price * 0.5);
    const double full = std::nearbyint(targetProfile.price);
    sellManager->Show(
        targetProfile, [this, sold, card, half] { Sold(*sold, *card, half); },
        [this, sold, card, full] { Sold(*sold, *card, full); });
}

void ManagerPopup::Sold(state::ManagerProfile& sold, ManagerItem& card, double refund) {
    // The manager may have been seated or removed while the dialog was open, so the conditions are
    // tested again before any cash moves.
    if (!profile || !profile->Contains(sold) || sold.assign) {
        return;
    }
    game_.SetCash(refund);
    // The record is gone after this, and the lines below use only its address.
    profile->Remove(sold);
    // The card may have been reused for another manager in the meantime, in which case it must
    // stay visible.
    if (card.profile == &sold) {
        card.profile = nullptr;
        card.GetNode().Hide();
    }
    shell::Notification::Instance().Warning(Nolt::NOLTLocalization::getString("smanager") +
                                            GameUtilities::Currencies::Convert(refund) +
                                            Nolt::NOLTLocalization::getString("smanagers"));
}

// ---- price ------------------------------------------------------------------------------------

void ManagerPopup::OnCashChange(double cash) {
    const double price = Price();
    GameUtilities::String::ToText(managerPriceText, GameUtilities::Currencies::Convert(price));
    if (hireManagerButton) {
        // A price equal to the cash counts as affordable, matching HireManagerApply, which refuses
        // only when the cash is lower. This changes just the button's look; a press without enough
        // cash is answered there.
        const Sprite& face = price <= cash ? enableSprite : disableSprite;
        hireManagerButton->SetSprite(face.name, face.size);
    }
}

std::optional<Location> ManagerPopup::Kind() const {
    if (kitchen) {
        return Location::Kitchen;
    }
    if (elevator) {
        return Location::Elevator;
    }
    if (restaurant) {
        return Location::Restaurant;
    }
    return std::nullopt;
}

// Zero here means that no price is known. HireManagerApply checks the same conditions before it
// asks, so it cannot mistake this for a free hire.
double ManagerPopup::Price() const {
    const std::optional<Location> kind = Kind();
    const int32_t* counter = HireCounter();
    if (!kind || !counter || !game_.process) {
        return 0.0;
    }
    return game_.process->GetManagerPrice(*counter, *kind);
}

ManagerController* ManagerPopup::Slot() const {
    if (kitchen) {
        return kitchen->managerController;
    }
    if (elevator) {
        return elevator->managerController;
    }
    if (restaurant) {
        return restaurant->managerController;
    }
    return nullptr;
}

// Points into the save itself, so an increment through it changes the stored count. The index
// needs no check here because started_ is set only after Start has tested it.
int32_t* ManagerPopup::HireCounter() const {
    if (!game_.database || !started_) {
        return nullptr;
    }
    state::Restaurant& current = game_.database->restaurant[static_cast<size_t>(targetRestaurant)];
    if (kitchen) {
        return &current.kitchenRecruitment;
    }
    if (elevator) {
        return &current.elevatorRecruitment;
    }
    if (restaurant) {
        return &current.restaurantRecruitment;
    }
    return nullptr;
}

int32_t ManagerPopup::Floor() const {
    // Elevator and restaurant give 0, which the station name ignores. Code that stores the floor
    // in a record checks for a kitchen first.
    return kitchen && kitchen->kitchenData ? kitchen->kitchenData->floor : 0;
}

double ManagerPopup::Cash() const {
    return game_.database ? game_.database->cash : 0.0;
}

}  // namespace managers

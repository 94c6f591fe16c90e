/*
 * Plays the running game by finding nodes of its screens and clicking their buttons, and reads the
 * state through the shared game manager. Each turn clears dialogs first, then decides whether to
 * change restaurant, and after that works through the barrier, free diamonds, boost, skills,
 * seats, purchases and idle stations. Purchases come from AutoplayOffers, which scores them in
 * seconds, and the lowest finite score is bought or saved for. Money spent is confirmed by the
 * balance falling, not by a click having run. The fields carried between turns are timers on play
 * seconds or turn counts, the dialog flags, the savings target and the tour of restaurants.
 */
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "advertisement/AdsControl.h"
#include "app/GameScene.h"
#include "barrier/BarrierController.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "managers/screens/ManagerItem.h"
#include "managers/screens/ManagerPopup.h"
#include "managers/slot/ManagerController.h"
#include "panels/KitchenPopup.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "rewards/GetFreeCoin.h"
#include "state/GameManager.h"

namespace app {

namespace {

using economy::Location;
using Offer = AutoplayOffers::Offer;

// While saving up, the bot weighs the offers again after this many turns at the latest.
constexpr int64_t kTurnsBetweenLooks = 10;
// Turns the tour of a session spends in each restaurant: the offline popup, a round of
// purchases, and a look at what pays back best there.
constexpr int kTourTurns = 20;
// A video that did not come is asked for again after this many seconds of play.
constexpr double kVideoRetrySeconds = 30.0;

// Maps an offer's step to its button in the upgrade panel. The offers use 1, 10, 50 and 0, and 0
// lands in the default branch as the max button, so a new step size needs a case here as well.
const char* StepButton(int32_t step) {
    switch (step) {
        case 1:
            return "Steps/x1";
        case 10:
            return "Steps/x10";
        case 50:
            return "Steps/x50";
        default:
            return "Steps/max";
    }
}

// The screen of a station's upgrade panel.
const char* PanelScreen(Location location) {
    switch (location) {
        case Location::Elevator:
            return "ElevatorPopup";
        case Location::Restaurant:
            return "RestaurantPopup";
        case Location::Kitchen:
            break;
    }
    return "KitchenPopup";
}

state::GameManager& Hub() {
    return state::GameManager::Instance();
}

// The record of the restaurant in view. The database must exist and targetRestaurant must be a
// valid index into its list.
state::Restaurant& Current() {
    state::Database& database = *Hub().database;
    return database.restaurant[static_cast<std::size_t>(database.targetRestaurant)];
}

bool Managed(const managers::ManagerController* slot) {
    return slot && slot->hasManager;
}

// A skill can be used when the slot has a manager, the manager's profile is set and its state is
// Ready. A null slot or profile simply counts as not ready.
bool SkillReady(const managers::ManagerController* slot) {
    return Managed(slot) && slot->managerProfile &&
           slot->managerProfile->state == economy::ManagerState::Ready;
}

}  // namespace

AutoplayBot::AutoplayBot(GameScene& game, Options options) : game_(&game), options_(options) {}

// Works in two stages: the screen's declaration turns the path into a scene path, then the scene
// is searched for it. Both stages can end in null, which Click and Shown accept, so callers can
// chain them without a check.
engine::Node* AutoplayBot::On(std::string_view screen, std::string_view path) {
    const std::string declared = game_->DeclaredScreens().Path(screen, path);
    if (declared.empty()) {
        engine::Log::Current().Error(
            fmt::format("Autoplay: screens/{}.json declares no \"{}\"", screen, path));
        return nullptr;
    }
    return game_->Scene().Find(declared);
}

// Walks to the child when a path is given, otherwise uses the node itself. A missing node, a
// missing child or a node without a Button gives false, the same answer as a button that refuses
// the click.
bool AutoplayBot::Click(engine::Node* node, std::string_view path) {
    if (node && !path.empty()) {
        node = node->Find(path);
    }
    auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
}

bool AutoplayBot::Shown(engine::Node* node, std::string_view path) {
    if (node && !path.empty()) {
        node = node->Find(path);
    }
    return node && node->IsShownInHierarchy();
}

// The option is tested first, so with videos switched off the bot does not query the ads at all
// and every video branch falls through to its free alternative.
bool AutoplayBot::VideoReady() {
    advertisement::AdsControl* ads = advertisement::AdsControl::Instance();
    return options_.videos && ads && ads->GetRewardAvailable();
}

// A view has to be both full-screen and open to stop the turn; one that meets just one of these
// conditions does not.
bool AutoplayBot::AdOnScreen() {
    for (const auto& view : game_->Ads().Headless().OnScreen()) {
        if (view->IsFullScreen() && view->IsOpen()) {
            return true;
        }
    }
    return false;
}

// The order matters. A dialog left open is answered before anything else is clicked, and the turn
// ends once a restaurant switch has begun, because the scene is about to be replaced. Seating
// comes before buying, so a manager already owned can take an empty seat before the bot considers
// paying for another.
void AutoplayBot::Turn(double playSeconds) {
    if (AdOnScreen()) {
        return;
    }
    AnswerDialogs();
    if (HandleRestaurants()) {
        return;
    }
    HandleBarrier(playSeconds);
    HandleFreeDiamonds(playSeconds);
    HandleBoost();
    ActivateSkills();
    SeatWaitingManagers();
    Buy();
    TapIdleStations();
}

// Queues every open restaurant for a visit and forgets the previous best. With fewer than two
// there is nothing to compare, so the tour stays empty and HandleRestaurants leaves the bot where
// it is.
void AutoplayBot::NewSession() {
    const state::Database& database = *Hub().database;
    tour_.clear();
    if (database.restaurant.size() < 2) {
        return;
    }
    for (int index = 0; index < static_cast<int>(database.restaurant.size()); ++index) {
        tour_.push_back(index);
    }
    // Zero turns left means no visit is in progress, so the next turn picks a restaurant from the
    // list. A best of -1 means none is measured yet, which lets the first score win even if it is
    // infinite.
    tourTurnsLeft_ = 0;
    tourBest_ = -1;
}

// The best score on offer in the restaurant in view: the seconds its best purchase takes to
// pay back, saving for it included.
double AutoplayBot::BestScore() {
    double best = std::numeric_limits<double>::infinity();
    for (const Offer& offer : offers_.List(Hub())) {
        best = std::min(best, offer.score);
    }
    return best;
}

// Through the restaurants screen, as a player goes: the button in the bottom bar, then the
// restaurant's card. The game starts again on it once the frame is over.
bool AutoplayBot::GoToRestaurant(int index) {
    // Returns false when the restaurant is already in view, so the caller carries on with its turn
    // instead of waiting for a switch that will not come.
    if (index == Hub().database->targetRestaurant || !Click(On("BottomBar", "Restaurants"))) {
        return false;
    }
    engine::Node* cards = On("Restaurants", "Window/List/Cards");
    const bool going = cards && index < cards->ChildCount() && Click(cards->Child(index), "Go");
    if (!going) {
        // The card could not be used, so the screen opened above is closed again and play
        // continues where it was.
        Click(On("Restaurants", "Window/Close"));
        return false;
    }
    ++counts_.switches;
    return true;
}

// Has three phases: jump to a newly opened restaurant, count down the visit in progress, or pick
// the next stop. True means a switch was started and the rest of the turn must be skipped.
bool AutoplayBot::HandleRestaurants() {
    const state::Database& database = *Hub().database;
    const std::size_t open = database.restaurant.size();
    // The count starts at 1, so going from one restaurant to two triggers a jump to index 1. It is
    // updated before the jump, so each opening is tried once, and any tour under way is dropped.
    if (open > openSeen_) {
        // A restaurant just opened: that is where the cheap purchases are.
        openSeen_ = open;
        tour_.clear();
        return GoToRestaurant(static_cast<int>(open) - 1);
    }
    if (tour_.empty()) {
        return false;
    }
    if (tourTurnsLeft_ > 0) {
        // The restaurant is scored at the end of its visit, after the purchases there, so the
        // score reflects what is still left to buy. On equal scores the earlier restaurant is
        // kept.
        if (--tourTurnsLeft_ == 0) {
            const double score = BestScore();
            if (tourBest_ < 0 || score < tourBestScore_) {
                tourBest_ = database.targetRestaurant;
                tourBestScore_ = score;
            }
            tour_.erase(std::find(tour_.begin(), tour_.end(), database.targetRestaurant));
            if (tour_.empty()) {
                // The last stop has been scored, so the bot returns to the best one. If that is
                // the restaurant in view, this gives false and the turn goes on.
                return GoToRestaurant(tourBest_);
            }
        }
        return false;
    }
    // On to the next one of the tour, starting with the one in view if it is still due.
    const auto here = std::find(tour_.begin(), tour_.end(), database.targetRestaurant);
    // Arriving starts the countdown at 20. Later turns take one off each, and the visit is scored
    // on the turn that reaches 0; the move to the next stop waits for the turn after that.
    if (here != tour_.end()) {
        tourTurnsLeft_ = kTourTurns;
        return false;
    }
    if (GoToRestaurant(tour_.front())) {
        return true;
    }
    tour_.erase(tour_.begin());  // not reachable now; the next session tries again
    return false;
}

void AutoplayBot::AnswerDialogs() {
    engine::Node* confirm = On("Confirm");
    if (Shown(confirm)) {
        // Apply is pressed for a confirmation the bot itself asked for; any other dialog is
        // cancelled. The flag is cleared afterwards even if nothing was shown, so it cannot
        // approve a later, unrelated dialog.
        Click(confirm, expectingDialog_ ? "Window/Apply" : "Window/Cancel");
    }
    expectingDialog_ = false;

    if (!Shown(On("OfflinePopup"))) {
        doubledOffline_ = false;
        return;
    }
    // Doubling is tried once per appearance of the popup. If it is still open on a later turn, the
    // flag sends the bot on to the plain Collect button, and the flag resets once the popup is
    // gone.
    if (!doubledOffline_ && VideoReady() && Click(On("OfflinePopup", "Window/Double"))) {
        doubledOffline_ = true;
        ++counts_.videos;
        ++counts_.offlineCollected;
        return;
    }
    if (Click(On("OfflinePopup", "Window/Collect"))) {
        ++counts_.offlineCollected;
    }
}

void AutoplayBot::HandleBarrier(double playSeconds) {
    auto* barrier = dynamic_cast<barrier::BarrierController*>(Hub().barrier);
    if (!barrier || !barrier->barrierData) {
        return;
    }
    switch (barrier->barrierData->state) {
        case economy::BarrierState::Unlocked:
            Click(On("Barrier", "Blocked/Cleared/Continue"));
            break;
        case economy::BarrierState::Process:
            // Finishing with diamonds is tried first. If the option is off, the price is too high
            // or the button does not respond, control drops to the video below.
            if (options_.diamondsForBarriers &&
                Hub().database->diamond >= barrier->BarrierDiamondPrice() &&
                Click(On("Barrier", "Blocked/Clearing/Finish"))) {
                // The balance is read before the confirmation is answered. AnswerDialogs runs at
                // once with the flag set, and the callback fires only if the diamonds really went
                // down.
                const int32_t diamonds = Hub().database->diamond;
                expectingDialog_ = true;
                AnswerDialogs();
                if (Hub().database->diamond < diamonds && onBarrierBoughtOff) {
                    onBarrierBoughtOff();
                }
                break;
            }
            if (playSeconds >= nextBarrierVideo_ && VideoReady() &&
                Click(On("Barrier", "Blocked/Clearing/Video"))) {
                ++counts_.videos;
                // The wait starts when a video was asked for, so one requested at 100 seconds of
                // play blocks the next until 130.
                nextBarrierVideo_ = playSeconds + kVideoRetrySeconds;
            }
            break;
        case economy::BarrierState::Locked:
            break;
    }
}

void AutoplayBot::HandleFreeDiamonds(double playSeconds) {
    if (playSeconds < nextFreeDiamonds_) {
        return;
    }
    // The next look is scheduled before anything is clicked, so a panel that cannot be opened is
    // also retried after the full interval and not on every turn.
    nextFreeDiamonds_ = playSeconds + options_.freeDiamondsEvery;
    engine::Node* panel = On("FreeDiamonds");
    if (!panel || !Click(On("BottomBar", "FreeDiamonds"))) {
        return;
    }
    // The free claim goes first, and a video is considered only when that button does not run. A
    // cooldown on the panel rules the video out too.
    if (!Click(On("FreeDiamonds", "Window/Claim")) && VideoReady()) {
        const auto* free = panel->GetComponent<rewards::GetFreeCoin>();
        const bool waiting = free && free->cooldown;
        if (!waiting && Click(On("FreeDiamonds", "Window/Video"))) {
            ++counts_.videos;
        }
    }
    Click(On("FreeDiamonds", "Window/Close"));
}

// Renews the doubled income when less than one video's worth is left.
void AutoplayBot::HandleBoost() {
    const double remaining = Current().boost.boostRemaining;
    const double oneVideo = Hub().configuration->boost.boostIncomeDuration;
    // With a video worth 100 and 40 remaining, the bot asks for another; at 100 or more it waits.
    // This keeps the boost from lapsing without stacking videos far ahead.
    if (remaining >= oneVideo || !VideoReady()) {
        return;
    }
    if (!Click(On("BottomBar", "Boost/Button"))) {
        return;
    }
    if (Click(On("BoostPopup", "Window/Watch"))) {
        ++counts_.videos;
    }
    Click(On("BoostPopup", "Window/Close"));
}

void AutoplayBot::ActivateSkills() {
    state::GameManager& hub = Hub();
    // Shared by all three kinds of station. The click has the last word: a ready skill whose
    // button is hidden or disabled is not counted.
    auto activate = [this](engine::Node& station, const managers::ManagerController* slot) {
        if (SkillReady(slot) && Click(&station, "Manager/Manager/Activate")) {
            ++counts_.skills;
        }
    };
    for (state::KitchenStation* station : hub.kitchenController) {
        auto* floor = dynamic_cast<production::KitchenController*>(station);
        if (floor) {
            activate(floor->GetNode(), floor->managerController);
        }
    }
    if (auto* elevator = dynamic_cast<production::ElevatorController*>(hub.elevator)) {
        activate(elevator->GetNode(), elevator->managerController);
    }
    if (auto* counter = dynamic_cast<production::RestaurantController*>(hub.restaurant)) {
        activate(counter->GetNode(), counter->managerController);
    }
}

// Starts work by hand at stations without a manager. It goes floors, elevator, counter, and each
// later stage is tapped only if the one before it holds stock to move.
void AutoplayBot::TapIdleStations() {
    state::GameManager& hub = Hub();
    bool stockOnFloors = false;
    for (state::KitchenStation* station : hub.kitchenController) {
        auto* floor = dynamic_cast<production::KitchenController*>(station);
        if (!floor) {
            continue;
        }
        // Taken before the manager check, so stock on managed floors also gives an unmanaged
        // elevator a reason to run.
        stockOnFloors = stockOnFloors || floor->Stock() > 0.0;
        if (Managed(floor->managerController)) {
            continue;
        }
        // Every cook must be idle before the floor is tapped; one still at work holds the tap back
        // for a later turn.
        const bool idle =
            std::all_of(floor->transporterController.begin(), floor->transporterController.end(),
                        [](const auto* cook) { return cook->isIdle; });
        if (idle && Click(&floor->GetNode(), "Start")) {
            ++counts_.taps;
        }
    }
    auto* elevator = dynamic_cast<production::ElevatorController*>(hub.elevator);
    if (elevator && !Managed(elevator->managerController) && !elevator->transporting &&
        stockOnFloors && Click(&elevator->GetNode(), "Tap")) {
        ++counts_.taps;
    }
    auto* counter = dynamic_cast<production::RestaurantController*>(hub.restaurant);
    if (counter && elevator && !Managed(counter->managerController) && elevator->Stock() > 0.0) {
        const bool idle =
            std::all_of(counter->waiterController.begin(), counter->waiterController.end(),
                        [](const auto* waiter) { return waiter->isIdle; });
        if (idle && Click(&counter->GetNode(), "Tap")) {
            ++counts_.taps;
        }
    }
}

// A manager hired earlier and waiting for a seat goes to the first empty seat of its kind.
void AutoplayBot::SeatWaitingManagers() {
    state::GameManager& hub = Hub();
    for (const state::ManagerProfile& profile : Current().profile) {
        if (profile.assign) {
            continue;
        }
        // The floor number matters for kitchen managers only; for the elevator and the counter
        // StationNode gives the same node on every pass.
        for (int32_t floor = 0; floor < static_cast<int32_t>(hub.kitchenController.size());
             ++floor) {
            engine::Node* station = StationNode(profile.location, floor);
            if (!station || !Shown(station, "Manager/Empty")) {
                continue;
            }
            Click(station, "Manager/Empty");
            engine::Node* cards = On("ManagerPopup", "Window/List/Cards");
            for (int i = 0; cards && i < cards->ChildCount(); ++i) {
                // Takes the first card whose Assign button responds. Cards without a working one
                // return false and are passed over.
                if (Click(cards->Child(i), "Waiting/Assign")) {
                    break;
                }
            }
            Click(On("ManagerPopup", "Window/Close"));
            return;  // one seat a turn; the records moved
        }
    }
}

void AutoplayBot::Buy() {
    const state::Database& database = *Hub().database;
    // Weighing every offer of a big tower costs more than many frames of it: while the cash
    // is still short of the offer the bot saves for, it looks again only now and then.
    ++turns_;
    // If turn 1 finds an offer of 500 with 300 in cash, turns 2 to 10 are skipped unless cash
    // reaches 500, and turn 11 looks again regardless.
    if (turns_ < nextLook_ && database.cash < savingFor_) {
        return;
    }
    nextLook_ = turns_ + kTurnsBetweenLooks;
    // With the target at zero the check above cannot hold the next turn back. It stays zero if the
    // purchase limit is reached or a purchase fails, so the bot then looks again on the very next
    // turn.
    savingFor_ = 0.0;
    for (int bought = 0; bought < options_.purchasesPerTurn; ++bought) {
        // The list is rebuilt after each purchase, since every one changes the cash, the levels
        // and what limits the income.
        const std::vector<Offer> offers = offers_.List(Hub());
        cheapest_ = std::numeric_limits<double>::infinity();
        const Offer* best = nullptr;
        for (const Offer& offer : offers) {
            cheapest_ = std::min(cheapest_, offer.cost);
            // Offers that gain nothing score infinity and are skipped here, though their cost
            // still counts towards cheapest_.
            if (std::isfinite(offer.score) && (!best || offer.score < best->score)) {
                best = &offer;
            }
        }
        // Saves up for the best offer rather than spending on a worse one.
        if (!best || best->cost > database.cash) {
            // With no worthwhile offer the target is infinite, so no amount of cash triggers an
            // early look and the turn limit alone decides.
            savingFor_ = best ? best->cost : std::numeric_limits<double>::infinity();
            return;
        }
        const Offer chosen = *best;
        if (!Perform(chosen)) {
            return;
        }
        ++counts_.purchases;
        if (onPurchase) {
            onPurchase(chosen);
        }
    }
}

// Judges success by cash having dropped, whatever the individual clicks returned. False ends the
// buying for this turn, which keeps Buy from repeating a purchase that does not go through.
bool AutoplayBot::Perform(const Offer& offer) {
    const double before = Hub().database->cash;
    auto* barrier = dynamic_cast<barrier::BarrierController*>(Hub().barrier);
    switch (offer.kind) {
        case AutoplayOffers::Kind::Upgrade:
            Upgrade(offer);
            break;
        case AutoplayOffers::Kind::Manager:
            Hire(offer);
            break;
        case AutoplayOffers::Kind::Floor:
            Click(barrier ? barrier->general.barrierEnabled : nullptr, "Cash");
            break;
        case AutoplayOffers::Kind::Barrier:
            Click(barrier ? barrier->general.barrierDisable : nullptr, "Locked/Pay");
            break;
    }
    return Hub().database->cash < before;
}

bool AutoplayBot::Upgrade(const Offer& offer) {
    engine::Node* station = StationNode(offer.location, offer.floor);
    engine::Node* panel = On(PanelScreen(offer.location), "Window");
    if (!station || !panel || !Click(station, "Upgrade")) {
        return false;
    }
    // The step is selected before Upgrade is pressed, because the panel may still be set to
    // another amount than the one the offer was priced for.
    Click(panel, StepButton(offer.step));
    const bool upgraded = Click(panel, "Upgrade");
    Click(panel, "Close");
    return upgraded;
}

bool AutoplayBot::Hire(const Offer& offer) {
    engine::Node* station = StationNode(offer.location, offer.floor);
    if (!station || !Click(station, "Manager/Empty")) {
        return false;
    }
    const bool hired = Click(On("ManagerPopup", "Window/Hire"));
    // Closed whether or not the hire worked, so the popup does not stay over the game for the
    // steps that follow.
    Click(On("ManagerPopup", "Window/Close"));
    return hired;
}

// Gives null for an index outside the tower or a station of another type, so an outdated floor
// number leads to no click.
production::KitchenController* AutoplayBot::Floor(int32_t floor) {
    const auto& floors = Hub().kitchenController;
    if (floor < 0 || floor >= static_cast<int32_t>(floors.size())) {
        return nullptr;
    }
    return dynamic_cast<production::KitchenController*>(floors[static_cast<std::size_t>(floor)]);
}

engine::Node* AutoplayBot::StationNode(Location location, int32_t floor) {
    state::GameManager& hub = Hub();
    switch (location) {
        case Location::Elevator:
            return hub.elevator ? &hub.elevator->GetNode() : nullptr;
        case Location::Restaurant:
            return hub.restaurant ? &hub.restaurant->GetNode() : nullptr;
        case Location::Kitchen:
            break;
    }
    production::KitchenController* kitchen = Floor(floor);
    return kitchen ? &kitchen->GetNode() : nullptr;
}

}  // namespace app

/*
 * Sells the next kitchen floor, or puts a barrier in its place once the floor count reaches
 * nextBarrierFloor. A barrier goes from Locked to Process when paid in cash, to Unlocked when its
 * countdown, a reward video or diamonds bring it to an end, and back to Locked when the player
 * dismisses it. Refresh picks the panel from the floor count and that state, and starts the
 * countdown if it is due. Cash and idle cash listeners keep prices and button faces current in
 * between. Initialize has to run first: it finds the barrier data without which the player's
 * actions do nothing.
 */
#include "barrier/BarrierController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "advertisement/AdsControl.h"
#include "economy/GameProcess.h"
#include "economy/GameUtilities.h"
#include "engine/Log.h"
#include "localization/NOLTLocalization.h"
#include "shell/Notification.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"
#include "state/TutorialSteps.h"

namespace barrier {

namespace {

using economy::BarrierState;
using economy::GameUtilities;
using state::GameManager;
using state::TutorialSteps;

// Names the tutorial in both the start and the done event, so the two can be matched.
constexpr const char* kTutorialName = "Step1";

bool IsShown(const engine::Node* node) {
    return node && node->IsShown();
}

}  // namespace

BarrierController::BarrierController(engine::TaskScheduler& tasks, const engine::Clock& clock)
    : clock_(clock), tasks_(tasks) {}

BarrierController::~BarrierController() {
    // The listeners stay with the game manager, which may already be gone; they find this
    // control gone and do nothing.
    tasks_.StopAll();
}

// May run again, for instance after the target restaurant changed: the restaurant and its barrier
// are looked up anew, while the listeners are added once.
void BarrierController::Initialize() {
    GameManager& game = GameManager::Instance();
    // A configuration set beforehand is kept.
    if (!config) {
        config = game.configuration;
    }
    // hub_ doubles as the mark that the listeners are in place. Adding them twice would run the
    // handlers twice for one change.
    if (!hub_) {
        hub_ = &game;
        std::weak_ptr<bool> alive = alive_;
        game.onCashChange.Add([this, alive](double cash) {
            if (!alive.expired()) {
                OnCashChange(cash);
            }
        });
        game.onIdleCashChange.Add([this, alive](double idleCash) {
            if (!alive.expired()) {
                OnIdleCashChange(idleCash);
            }
        });
    }
    targetRestaurant = game.database->targetRestaurant;
    // Points into the database's own restaurant entry, so changes to the barrier are made there
    // directly. The pointer holds only while that entry stays where it is.
    barrierData = &CurrentRestaurant().barrier;

    // Time away comes off before Refresh, which may start the countdown from what remains.
    OfflineTimeCalculate();
    Refresh();

    const bool tutorialDone = game.IsDoneTutorial(TutorialSteps::kBarrier);
    engine::Node::SetShownIfPresent(tutorial_1, !tutorialDone);
    if (!tutorialDone) {
        shell::Tracking::Instance().Tutorial_Start(kTutorialName);
    }
}

// At the top floor both panels are hidden. Below it exactly one shows, since a purchase is offered
// only below the top.
void BarrierController::Refresh() {
    if (!barrierData) {
        return;
    }
    const bool purchase = OffersPurchase();
    const bool belowTop = FloorCount() < Config().kitchen.maxFloor;
    engine::Node::SetShownIfPresent(general.barrierEnabled, purchase);
    engine::Node::SetShownIfPresent(general.barrierDisable, belowTop && !purchase);
    if (!belowTop) {
        return;
    }
    if (purchase) {
        ShowPurchase();
    } else {
        ShowBarrier();
    }
}

void BarrierController::SendToBackground() {
    inBackground_ = true;
}

// Nothing is redrawn here: a running countdown reads the lowered remainder on its next turn, and
// finishes the barrier if that is zero. The flag keeps a return without a preceding departure from
// taking the time off again.
void BarrierController::ReturnToForeground() {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    OfflineTimeCalculate();
}

void BarrierController::UnlockKitchenWithCoin() {
    if (!OffersPurchase()) {
        return;
    }
    // Read before the floor is added, because the price follows from the floor count and would
    // afterwards be that of the next floor.
    const double price = FloorCashPrice();
    if (Cash() < price) {
        shell::Notification::Instance().NotEnoughCash();
        return;
    }
    GameManager& game = Hub();
    const int32_t before = FloorCount();
    game.UnlockKitchen();
    // A scene that cannot make the floor adds none; then nothing is charged either.
    if (FloorCount() == before) {
        return;
    }
    // SetCash takes a change to the balance, hence the minus sign; SetDiamond is used the same
    // way.
    game.SetCash(-price);

    if (!game.IsDoneTutorial(TutorialSteps::kBarrier)) {
        game.TutorialDone(TutorialSteps::kBarrier);
        engine::Node::SetShownIfPresent(tutorial_1, false);
        shell::Tracking::Instance().Tutorial_Done(kTutorialName);
    }
}

void BarrierController::UnlockKitchenWithDiamond() {
    if (!OffersPurchase()) {
        return;
    }
    GameManager& game = Hub();
    // The price depends on the idle cash at this moment. The dialog names it and the purchase
    // charges that same amount, even if idle cash moves on while the dialog is open.
    const int32_t price = FloorDiamondPrice(CurrentRestaurant().idleCash);
    if (game.database->diamond < price) {
        Warn("noenoughd");
        return;
    }
    const int32_t floors = FloorCount();
    std::weak_ptr<bool> alive = alive_;
    auto buy = [this, alive, price, floors] {
        // The dialog may be answered after the offer changed; then it buys nothing.
        if (alive.expired() || FloorCount() != floors || !OffersPurchase()) {
            return;
        }
        GameManager& hub = Hub();
        // The diamonds may have been spent elsewhere since the dialog opened, so the balance is
        // checked again.
        if (hub.database->diamond < price) {
            return;
        }
        hub.UnlockKitchen();
        if (FloorCount() != floors) {
            hub.SetDiamond(-price);
        }
    };
    shell::Notification::Instance().Confirm(
        std::move(buy), Nolt::NOLTLocalization::getFormatted("dywtuk", {std::to_string(price)}) +
                            Nolt::NOLTLocalization::getString("dywtuks"));
}

// Pays for a locked barrier and starts its wait. The row is checked before the cash is taken, so a
// barrier without a configuration row costs nothing.
void BarrierController::StartProcess() {
    const economy::Configuration::Barrier* row = BarrierRow();
    if (!ShowsUnpaidBarrier() || !row) {
        return;
    }
    const double price = BarrierCashPrice();
    if (Cash() < price) {
        shell::Notification::Instance().NotEnoughCash();
        return;
    }
    Hub().SetCash(-price);
    // The remainder and the state must both be set before Refresh, which starts the countdown:
    // with a remainder of 0 it would end the barrier at once.
    barrierData->unlockRemaining = row->unlockDuration;
    barrierData->state = BarrierState::Process;
    Refresh();
}

void BarrierController::ReduceProcess() {
    if (!barrierData || barrierData->state != BarrierState::Process) {
        return;
    }
    advertisement::AdsControl* ads = advertisement::AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        Warn("noavatm");
        return;
    }
    // The video may outlast this control, so the callback checks that it still exists before
    // touching it.
    std::weak_ptr<bool> alive = alive_;
    auto played = [this, alive](bool rewarded) {
        if (!alive.expired()) {
            OnVideoPlayed(rewarded);
        }
    };
    ads->PlayDelegateRewardVideo(std::move(played));
}

void BarrierController::OnVideoPlayed(bool rewarded) {
    // A video closed early or failed takes nothing off, and neither does one that ends after
    // the barrier cleared while it played.
    const economy::Configuration::Barrier* row = BarrierRow();
    if (!rewarded || !row || barrierData->state != BarrierState::Process) {
        return;
    }
    // Clamped at zero: with 500 seconds left and a reduction of 1800, the result is 0 and the
    // barrier ends below.
    barrierData->unlockRemaining =
        std::max(barrierData->unlockRemaining - row->reduceProcessTime, 0);
    ShowProcess(row->unlockDuration, row->diamondToUnlock);
    if (barrierData->unlockRemaining == 0) {
        // The countdown is stopped first. Left running, it would wake to a remainder of 0 and call
        // ProcessDone a second time, moving the next barrier up by two steps.
        StopCountdown();
        ProcessDone();
    }
    shell::Tracking::Instance().Ads_Impress("reward", "ReduceBarrierProcess");
}

void BarrierController::UnlockBarrierWithDiamond() {
    if (!barrierData || barrierData->state != BarrierState::Process || !BarrierRow()) {
        return;
    }
    // Fixed when the player taps, so the amount confirmed is the amount charged although the
    // countdown goes on lowering the current price.
    const int32_t price = BarrierDiamondPrice();
    if (Hub().database->diamond < price) {
        Warn("noenoughd");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto finish = [this, alive, price] {
        // The countdown runs on while the dialog is open: a barrier that cleared meanwhile
        // is not paid for again.
        if (alive.expired() || barrierData->state != BarrierState::Process) {
            return;
        }
        GameManager& hub = Hub();
        if (hub.database->diamond < price) {
            return;
        }
        hub.SetDiamond(-price);
        StopCountdown();
        ProcessDone();
    };
    shell::Notification::Instance().Confirm(
        std::move(finish), Nolt::NOLTLocalization::getFormatted("dywtrb", {std::to_string(price)}) +
                               Nolt::NOLTLocalization::getString("dywtrbs"));
}

// Dismisses a cleared barrier. ProcessDone has already moved nextBarrierFloor, so going back to
// Locked lets Refresh offer the next floor: at 5 floors with the next barrier at 10, the purchase
// panel shows.
void BarrierController::UnlockBarrierFinal() {
    if (!barrierData || barrierData->state != BarrierState::Unlocked) {
        return;
    }
    barrierData->state = BarrierState::Locked;
    // Hidden here because the purchase panel, which Refresh turns to next, leaves the barrier's
    // contents alone.
    engine::Node::SetShownIfPresent(unlocked, false);
    Refresh();
    if (onBarrierCleared) {
        onBarrierCleared();
    }
}

void BarrierController::ProcessDone() {
    if (!barrierData) {
        return;
    }
    // With a step of 5, the barrier at 5 floors moves the next one to 10. The Unlocked state holds
    // back the purchase until the player dismisses the barrier, though the floor count no longer
    // matches.
    barrierData->nextBarrierFloor += Config().kitchen.barrierStep;
    barrierData->state = BarrierState::Unlocked;
    processRunning = false;
    Refresh();
}

// Takes the seconds away off a running barrier, down to zero at the lowest. It doesn't finish the
// barrier itself; the countdown does that when it finds nothing left.
void BarrierController::OfflineTimeCalculate() {
    if (!barrierData || barrierData->state != BarrierState::Process) {
        return;
    }
    const int32_t away = GameUtilities::DateTime::SecondsAway(CurrentRestaurant().dateTime, clock_);
    barrierData->unlockRemaining = std::max(barrierData->unlockRemaining - away, 0);
}

// Repaints the one cash button on show. A barrier in Process or Unlocked has no cash price, so it
// is passed over.
void BarrierController::OnCashChange(double cash) {
    if (IsShown(general.barrierEnabled)) {
        SetButtonFace(enable.unlockCashButton, FloorCashPrice() <= cash);
    } else if (IsShown(general.barrierDisable) && barrierData &&
               barrierData->state == BarrierState::Locked) {
        SetButtonFace(locked.unlockButtonImage, BarrierCashPrice() <= cash);
    }
}

void BarrierController::OnIdleCashChange(double idleCash) {
    if (IsShown(general.barrierEnabled)) {
        ShowDiamondOffer(idleCash);
    }
}

double BarrierController::FloorCashPrice() const {
    return Hub().process->GetFloorPrice(FloorCount());
}

// The idle cash argument selects the overload that gives a price in diamonds; without it
// GetFloorPrice gives cash.
int32_t BarrierController::FloorDiamondPrice(double idleCash) const {
    return Hub().process->GetFloorPrice(FloorCount(), idleCash);
}

// A fraction of the next floor's price: a floor at 1000 with a factor of 4 makes the barrier cost
// 250.
double BarrierController::BarrierCashPrice() const {
    return FloorCashPrice() / static_cast<double>(Config().kitchen.unlockBarrierFactor);
}

// Proportional to the time left and rounded up: 450 of 1800 seconds left at a full price of 10
// gives 2.5, so 3 diamonds.
int32_t BarrierController::BarrierDiamondPrice() const {
    const economy::Configuration::Barrier* row = BarrierRow();
    if (!row || !barrierData) {
        return 0;
    }
    const float fraction =
        static_cast<float>(barrierData->unlockRemaining) / static_cast<float>(row->unlockDuration);
    return static_cast<int32_t>(std::ceil(fraction * static_cast<float>(row->diamondToUnlock)));
}

// Counts the barrier down, one unit per wait. A remainder of 3 is shown as 3, 2 and 1 with a wait
// after each, then the barrier is done. The remainder is read afresh on each turn, so cuts from a
// video or time away take effect here.
engine::Task BarrierController::Processing() {
    processRunning = true;
    const economy::Configuration::Barrier* row = BarrierRow();
    if (!row) {
        processRunning = false;
        co_return;
    }
    const int32_t total = row->unlockDuration;
    const int32_t diamondToUnlock = row->diamondToUnlock;
    while (true) {
        if (barrierData->unlockRemaining < 1) {
            ProcessDone();
            co_return;
        }
        ShowProcess(total, diamondToUnlock);
        if (barrierData->unlockRemaining > 0) {
            --barrierData->unlockRemaining;
        }
        co_await waiting;
    }
}

void BarrierController::StartCountdown() {
    processing = tasks_.Start(Processing());
}

// Clears the flag by hand, since a stopped coroutine doesn't reach the code that would; a flag
// left set would keep ShowBarrier from starting the next countdown.
void BarrierController::StopCountdown() {
    processing.Stop();
    processRunning = false;
}

void BarrierController::ShowPurchase() {
    const double price = FloorCashPrice();
    GameUtilities::String::ToText(enable.kitchenPriceCashText,
                                  GameUtilities::Currencies::Convert(price));
    SetButtonFace(enable.unlockCashButton, price <= Cash());
    ShowDiamondOffer(CurrentRestaurant().idleCash);
}

// Without idle cash there is no diamond offer, and the button is hidden instead of priced.
void BarrierController::ShowDiamondOffer(double idleCash) {
    const bool offered = idleCash > 0.0;
    engine::Node::SetShownIfPresent(enable.unlockButtonDiamond, offered);
    if (offered) {
        GameUtilities::String::ToText(enable.kitchenPriceDiamondText,
                                      std::to_string(FloorDiamondPrice(idleCash)));
    }
}

void BarrierController::ShowBarrier() {
    const economy::Configuration::Barrier* row = BarrierRow();
    if (!row) {
        engine::Log::Current().Error("BarrierController: no barrier row for " +
                                     std::to_string(FloorCount()) + " floors");
        return;
    }
    // Exactly one of the three contents shows, whatever the panel showed before.
    const BarrierState state = barrierData->state;
    engine::Node::SetShownIfPresent(locked.lockedContent, state == BarrierState::Locked);
    engine::Node::SetShownIfPresent(process.processContent, state == BarrierState::Process);
    engine::Node::SetShownIfPresent(unlocked, state == BarrierState::Unlocked);
    switch (state) {
        case BarrierState::Locked: {
            const double price = BarrierCashPrice();
            GameUtilities::String::ToText(locked.barrierPriceText,
                                          GameUtilities::Currencies::Convert(price));
            GameUtilities::String::ToText(locked.processTimeText,
                                          Nolt::NOLTLocalization::getDuration(row->unlockDuration));
            SetButtonFace(locked.unlockButtonImage, price <= Cash());
            break;
        }
        case BarrierState::Process:
            GameUtilities::String::ToText(
                process.reduceTimeText,
                "-" + Nolt::NOLTLocalization::getDuration(row->reduceProcessTime));
            // Refresh can come while a countdown runs; a second one would take time off twice as
            // fast.
            if (!processRunning) {
                StartCountdown();
            }
            break;
        case BarrierState::Unlocked:
            break;
    }
}

// Rounds the diamond price up just as BarrierDiamondPrice does, so keep the two formulas in step.
void BarrierController::ShowProcess(int32_t total, int32_t diamondToUnlock) {
    const int32_t remaining = barrierData->unlockRemaining;
    const float fraction = static_cast<float>(remaining) / static_cast<float>(total);
    GameUtilities::String::ToText(process.remainingText,
                                  Nolt::NOLTLocalization::getDuration(remaining));
    GameUtilities::String::ToText(process.diamondText,
                                  std::to_string(static_cast<int32_t>(
                                      std::ceil(fraction * static_cast<float>(diamondToUnlock)))));
    if (process.processFillBar) {
        process.processFillBar->SetFillAmount(fraction);
    }
}

// With the next barrier at 10, floors are sold at 6 to 9 and held back at 10.
bool BarrierController::OffersPurchase() const {
    if (!barrierData) {
        return false;
    }
    const int32_t floors = FloorCount();
    return barrierData->state != BarrierState::Unlocked && floors < Config().kitchen.maxFloor &&
           floors != barrierData->nextBarrierFloor;
}

bool BarrierController::ShowsUnpaidBarrier() const {
    return barrierData && barrierData->state == BarrierState::Locked &&
           FloorCount() < Config().kitchen.maxFloor && !OffersPurchase();
}

int32_t BarrierController::FloorCount() const {
    return static_cast<int32_t>(Hub().kitchenController.size());
}

double BarrierController::Cash() const {
    return Hub().database->cash;
}

// Barrier k stands at k * barrierStep floors and is row k - 1.
const economy::Configuration::Barrier* BarrierController::BarrierRow() const {
    const economy::Configuration& configuration = Config();
    const int32_t step = configuration.kitchen.barrierStep;
    // Whole division: with a step of 5, 4 floors give 0 and no row, 5 to 9 give barrier 1, and 10
    // gives barrier 2. It rests on the floor count, not nextBarrierFloor, so a cleared barrier
    // still finds its own row.
    const int32_t k = step > 0 ? FloorCount() / step : 0;
    if (k < 1 || static_cast<std::size_t>(k) > configuration.barrier.size()) {
        return nullptr;
    }
    return &configuration.barrier[static_cast<std::size_t>(k - 1)];
}

// Falls back to the global instance until Initialize has stored the hub.
GameManager& BarrierController::Hub() const {
    return hub_ ? *hub_ : GameManager::Instance();
}

const economy::Configuration& BarrierController::Config() const {
    return config ? *config : *Hub().configuration;
}

state::Restaurant& BarrierController::CurrentRestaurant() const {
    return Hub().database->restaurant[static_cast<std::size_t>(targetRestaurant)];
}

void BarrierController::SetButtonFace(engine::Picture* face, bool affordable) const {
    if (!face) {
        return;
    }
    const Sprite& sprite = affordable ? general.buttonEnableSprite : general.buttonDisableSprite;
    // Cash changes call this repeatedly, so a face that already has the right sprite is left
    // alone.
    if (face->Sprite() != sprite.name) {
        face->SetSprite(sprite.name, sprite.size);
    }
}

void BarrierController::Warn(const char* id) {
    shell::Notification::Instance().WarningWithSound(Nolt::NOLTLocalization::getString(id));
}

}  // namespace barrier

#pragma once
// Offers the next kitchen floor: most of the time a plain purchase for cash or diamonds, but
// every few floors a barrier blocks the way down. A barrier is paid for with cash and then
// clears on the wall clock, also while the game is closed; a rewarded video takes time off it
// and diamonds finish it at once. A cleared barrier waits for the player's acknowledgement.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/TaskHandle.h"
#include "engine/TaskWaits.h"
#include "engine/TextRedraw.h"
#include "engine/Vec2.h"
#include "state/Database.h"
#include "state/FloorBarrier.h"

namespace engine {
class TaskScheduler;
}
namespace state {
class GameManager;
}

namespace barrier {

class BarrierController : public engine::Component,
                          public state::FloorBarrier,
                          public engine::Lifecycle,
                          public engine::TextRedraw {
public:
    // A button face as the art folder names it.
    struct Sprite {
        std::string name;
        engine::Vec2 size;
    };

    struct General {
        engine::Node* barrierEnabled = nullptr;  // the purchase panel
        engine::Node* barrierDisable = nullptr;  // the barrier panel
        Sprite buttonEnableSprite;               // affordable
        Sprite buttonDisableSprite;              // not affordable
    };

    // Inside the purchase panel.
    struct Enable {
        engine::Picture* unlockCashButton = nullptr;
        engine::Label* kitchenPriceCashText = nullptr;
        engine::Label* kitchenPriceDiamondText = nullptr;
        engine::Node* unlockButtonDiamond = nullptr;
    };

    // Inside the barrier panel, while the barrier is unpaid.
    struct Locked {
        engine::Label* processTimeText = nullptr;
        engine::Label* barrierPriceText = nullptr;
        engine::Picture* unlockButtonImage = nullptr;
        engine::Node* lockedContent = nullptr;
    };

    // Inside the barrier panel, while the barrier clears.
    struct Process {
        engine::Label* diamondText = nullptr;
        engine::Label* remainingText = nullptr;
        engine::Label* reduceTimeText = nullptr;
        engine::Picture* processFillBar = nullptr;
        engine::Node* processContent = nullptr;
    };

    // `tasks` runs the countdown; `clock` measures the time away. Both must outlive it.
    BarrierController(engine::TaskScheduler& tasks, const engine::Clock& clock);
    ~BarrierController() override;

    // FloorBarrier: binds the current restaurant's barrier record, takes the time away off a
    // clearing barrier and shows the right panel. Called once by the game manager's start.
    void Initialize() override;
    // Chooses and fills the visible panel.
    void Refresh() override;
    // The prices and times, in the language and notation chosen now.
    void RedrawTexts() override { Refresh(); }

    // The game's lifecycle, called by the scene after the save at the pause. Only a return
    // that follows a trip to the background takes time off, so a stray call takes nothing.
    void SendToBackground() override;
    void ReturnToForeground() override;

    // The purchase panel's buttons.
    void UnlockKitchenWithCoin();
    void UnlockKitchenWithDiamond();
    // The unpaid barrier's button.
    void StartProcess();
    // The clearing barrier's buttons: a rewarded video, or diamonds.
    void ReduceProcess();
    void UnlockBarrierWithDiamond();
    // The cleared notice's button.
    void UnlockBarrierFinal();

    // Finishes a clearing: the next barrier stands a step further down.
    void ProcessDone();
    // Takes the time since the last save off a clearing barrier. A clock set back takes
    // nothing, and neither does a time stamp that cannot be read.
    void OfflineTimeCalculate();

    void OnCashChange(double cash);
    void OnIdleCashChange(double idleCash);

    // Prices of what the panels offer right now.
    double FloorCashPrice() const;
    int32_t FloorDiamondPrice(double idleCash) const;
    double BarrierCashPrice() const;
    // Rounded up, so a clearing with a second left still costs a diamond.
    int32_t BarrierDiamondPrice() const;

    bool processRunning = false;
    int32_t targetRestaurant = 0;
    engine::TaskHandle processing;
    engine::Seconds waiting{1.0};
    // The current restaurant's record itself.
    state::BarrierData* barrierData = nullptr;

    General general;
    Enable enable;
    Locked locked;
    Process process;
    engine::Node* unlocked = nullptr;  // the cleared notice with its acknowledge button
    // Wired by the scene; the game manager's when left null.
    const economy::Configuration* config = nullptr;
    engine::Node* tutorial_1 = nullptr;
    // Runs once the player has acknowledged a cleared barrier: a moment of success the scene
    // may mark.
    std::function<void()> onBarrierCleared;

private:
    engine::Task Processing();
    void StartCountdown();
    void StopCountdown();
    void OnVideoPlayed(bool rewarded);

    void ShowPurchase();
    void ShowDiamondOffer(double idleCash);
    void ShowBarrier();
    void ShowProcess(int32_t total, int32_t diamondToUnlock);

    bool OffersPurchase() const;
    bool ShowsUnpaidBarrier() const;
    int32_t FloorCount() const;
    double Cash() const;
    const economy::Configuration::Barrier* BarrierRow() const;
    state::GameManager& Hub() const;
    const economy::Configuration& Config() const;
    state::Restaurant& CurrentRestaurant() const;
    void SetButtonFace(engine::Picture* face, bool affordable) const;
    static void Warn(const char* id);

    const engine::Clock& clock_;
    engine::TaskGroup tasks_;
    // Bound at Initialize, when the listeners go onto its notifications.
    state::GameManager* hub_ = nullptr;
    bool inBackground_ = false;
    // Lets a notification, a video callback or a dialog answer that outlives this control do
    // nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace barrier

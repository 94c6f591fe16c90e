#pragma once
// The income boosts of the current restaurant: video time, boost items from the inventory and
// the permanent online pack, combined into the one multiplier the counter applies to every
// delivery. Counts running boosts down once a second of game time and takes the time away
// off them when the game starts and when it comes back from the background.
//
// Offline earnings read the boosts that are left after the absence: the catch-up runs inside
// Initialize (GameManager::Start) and ReturnToForeground, and onTimeAwayTaken is raised right
// after, so the offline popup runs after it (or listens to it) and only boosts that outlasted
// the absence multiply what was earned meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/TextRedraw.h"
#include "engine/Vec2.h"
#include "state/Database.h"
#include "state/IncomeBoosts.h"
#include "state/Singleton.h"

namespace engine {
class TaskScheduler;
}

namespace rewards {

class BoostManager : public state::Singleton<BoostManager>,
                     public state::IncomeBoosts,
                     public engine::Lifecycle,
                     public engine::TextRedraw {
public:
    // The icon of a running boost item, by the multiplier it stands for.
    struct SpriteBoost {
        std::string sprite;
        engine::Vec2 size;
        int32_t effective = 0;
    };

    static constexpr std::string_view kOnlinePack = "onlinepack";

    // `scheduler` runs the countdown; `clock` measures the time away. Both must outlive it.
    BoostManager(engine::TaskScheduler& scheduler, const engine::Clock& clock);

    // Keeps the scene's first boost manager; a later one destroys its own node. Returns
    // whether this one stays. The scene builder calls it once the component is attached.
    bool Awake();
    // The running scene's boost manager; null when it has none.
    static BoostManager* Live();

    // Binds the current restaurant's boosts (GameManager's save record), takes the time away
    // off them and brings every display in line.
    void Initialize() override;
    int32_t TotalEffective() const override { return totalEffective; }

    // The game's lifecycle, called by the scene. Only a return that follows a trip to the
    // background catches up, so a stray call never takes the same time off twice.
    void SendToBackground() override;
    void ReturnToForeground() override;

    // Recomputes the multiplier and the time to the next boost's end, redraws the displays
    // and starts the countdown when something runs and it is stopped.
    void TotalEffectiveCompute();
    // A running item of the same multiplier gets the new time; otherwise the item starts.
    // An item with no time or no multiplier is refused.
    void AddBoostItem(state::Boost boost);
    // The popup's watch button: video time is added only when the video earned its reward.
    void WatchAdBoost();
    void ShowPopup(bool value);
    // The popup's description and bars: what one more video would add.
    void AdBoostPopupDisplay();
    // The popup's description, in the language chosen now.
    void RedrawTexts() override { AdBoostPopupDisplay(); }
    // Takes the time since the last save off every boost and drops the items that ran out.
    void OfflineTimeCalculate();

    // Raised after each catch-up on time away, once the displays are redrawn.
    engine::Event<> onTimeAwayTaken;

    bool boosting = false;       // the countdown runs
    int32_t totalRemaining = 0;  // s until the next boost ends; 0 when none runs
    int32_t totalEffective = 1;
    // The current restaurant's record, shared with the save record.
    state::BoostData* boostData = nullptr;
    // Wired by the scene; GameManager's when left null.
    const economy::Configuration* configuration = nullptr;
    std::vector<SpriteBoost> spriteBoost;

    // Displays; any may be left unwired.
    engine::Node* boostBorder = nullptr;  // shown while video time remains
    engine::Node* boostVFX = nullptr;     // shown while video time remains
    engine::Picture* nextBoostFill = nullptr;
    engine::Picture* currentBoostFill = nullptr;
    // Icons of the running items; each slot's second child carries the picture.
    std::vector<engine::Node*> boostItem;
    engine::Label* boostDescription = nullptr;
    engine::Label* inventoryEffective = nullptr;
    engine::Label* inventoryRemaining = nullptr;
    engine::Label* mainScreenEffective = nullptr;
    // On the main screen: the multiplier and how long it lasts ("x4 for 59m51s").
    engine::Label* mainScreenRemaining = nullptr;
    // In the popup: the time until the multiplier changes (the next boost ends), and the time
    // until every boost has ended.
    engine::Label* nextChangeText = nullptr;
    engine::Label* totalLeftText = nullptr;
    // Shown only while the multiplier is above 1; the label's own node when left null.
    engine::Node* mainScreenEffectiveHolder = nullptr;
    engine::Node* targetPopup = nullptr;
    // The boost button's two faces, and the inventory's two views of the running boost:
    // exactly one of each pair is shown.
    engine::Node* enablePanel = nullptr;
    engine::Node* disablePanel = nullptr;
    engine::Node* inventoryEnablePanel = nullptr;
    engine::Node* inventoryDisablePanel = nullptr;

private:
    engine::Task Boosting();
    void OnVideoClosed(bool rewarded);
    int32_t SecondsSinceSave() const;
    void TakeAway(int32_t seconds);
    void RemoveFinishedItems();
    bool HasFinishedItem() const;
    void ShowItemIcons();
    void ShowPanels(bool running);
    void ShowRemaining(int32_t seconds);
    void ShowPopupTimes();
    // The longest time any running boost has left: when the income is no longer boosted.
    int32_t LongestRemaining() const;
    bool OwnsOnlinePack() const;
    const economy::Configuration::Boost& Settings() const;
    state::Restaurant* CurrentRestaurant() const;

    const engine::Clock& clock_;
    engine::TaskGroup tasks_;
    // Set while the game is in the background, with the wall time it went.
    std::optional<engine::WallTime> backgroundSince_;
    // Lets a video callback that outlives this manager do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rewards

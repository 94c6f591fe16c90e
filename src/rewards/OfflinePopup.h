#pragma once
// Offline earnings: what the restaurant earned at its idle rate while the game was closed or
// in the background, shown on return and paid when the player collects it, doubled when the
// player watches a rewarded video first. The money flies to the cash display as coins.

#include <cstdint>
#include <memory>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "rewards/RewardedVideo.h"
#include "state/Database.h"

namespace production {
class CoinItemPool;
}

namespace rewards {

class BoostManager;

class OfflinePopup : public engine::Component {
public:
    // `clock` must outlive the popup.
    explicit OfflinePopup(const engine::Clock& clock);

    // Shows the popup each time the boosts have taken an absence off their time: at start
    // (inside GameManager::Start) and on every return from the background. So the boosts
    // go first, and one that ran out while the game was away multiplies nothing.
    void Follow(BoostManager& boosts);

    // Works out the absence since the last save and, when it earned something, shows the
    // popup with the amount and its double. A scene without boosts calls it itself, at
    // start and on each return.
    void Show();

    // Pays the unpaid amount times `factor` and hides the popup. Collect passes 1.
    void Close(int32_t factor);
    void Collect() { Close(1); }

    // Offers the doubled amount for a rewarded video; paid only when the video earned it.
    void DoubleReward();

    // Adds the unpaid amount to the cash of `stored`, a copy of the save record about to be
    // written: earnings the player has not collected yet are theirs even if the game closes
    // first. The popup keeps its amount, so a collect after the save still pays it once.
    void KeepUnpaid(state::Database& stored) const;

    // Earned by the qualifying absences since the last payment and not yet paid; 0 once paid.
    double offlineCashGain = 0.0;
    // The time away behind that amount, and whether the cap on counted time cut it short.
    int64_t awaySeconds = 0;
    bool awayCapped = false;

    // The hub's, taken at the first Show, when left null.
    const economy::Configuration* config = nullptr;
    state::Database* database = nullptr;
    engine::Label* offlineCash = nullptr;
    engine::Label* rewardedCash = nullptr;
    // How long the player was away and, when it applied, the cap on the counted time.
    engine::Label* awayText = nullptr;
    engine::Node* popup = nullptr;
    // The bag of cash the coins leave from.
    engine::Node* bag = nullptr;
    // The coins that show the money flying to the cash display (targetCoinLabel); the cash is
    // credited in full when paid, with or without them.
    production::CoinItemPool* coinItemPool = nullptr;
    engine::Node* targetCoinLabel = nullptr;
    RewardedVideo video = RewardedVideo::FromAdsControl();

private:
    // Takes what was left unwired from the hub; false when something is still missing.
    bool Bind();
    // Whole seconds since the last save, never negative: a save stamped in the future (the
    // clock was set back) counts as no time away.
    int32_t SecondsAway() const;
    // What `seconds` away earned with the boosts as they are now, the cap applied.
    double GainFor(int32_t seconds) const;
    state::Restaurant& CurrentRestaurant() const;
    void ShowAway();
    void Pay(double amount);

    const engine::Clock& clock_;
    // Lets a boost event or a video callback that outlives this popup do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rewards

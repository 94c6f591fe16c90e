#pragma once
// A simulated AdMob rewarded video for one unit id: load it, ask whether it is loaded, show it
// once. Shown, it covers the screen (OnAdOpening) and pays OnUserEarnedReward at its reward
// moment (settings: rewardAtSeconds, or its end) unless the player closed it before.
//
// OnAdClosed comes when the player closes it. A shown ad is used up. Showing one that is not
// loaded, while another full-screen ad is up, or a show that fails, raises OnAdFailedToShow; a
// failed show uses the ad up too. Events come on the game thread in a later frame than their
// cause. The destructor drops a pending load; a show already on screen plays out and still
// reports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "advertisement/networks/AdRequest.h"
#include "advertisement/networks/Reward.h"
#include "engine/Event.h"

namespace Nolt::advertisement::networks {

class MobileAds;

class RewardedAd {
public:
    // On the AdMob of the run context's AdNetworks.
    explicit RewardedAd(std::string unitId);
    RewardedAd(MobileAds& network, std::string unitId);
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;
    ~RewardedAd();

    // Loads (again); an answer still pending from an earlier load is dropped.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

    const std::string& UnitId() const;

    engine::Event<>& OnAdLoaded();
    engine::Event<const std::string&>& OnAdFailedToLoad();  // the failure message
    engine::Event<>& OnAdOpening();
    engine::Event<const std::string&>& OnAdFailedToShow();  // the failure message
    engine::Event<const Reward&>& OnUserEarnedReward();
    engine::Event<>& OnAdClosed();

private:
    struct State;
    static void Answer(const std::shared_ptr<State>& state, uint64_t generation,
                       std::optional<std::string> failure);
    void FailToShow(std::string_view message);

    std::shared_ptr<State> state_;
};

}  // namespace Nolt::advertisement::networks

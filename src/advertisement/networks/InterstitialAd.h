#pragma once
// A simulated AdMob interstitial for one unit id: load it, ask whether it is loaded, show it
// once. Shown, it covers the screen (OnAdOpening) until the player closes it (OnAdClosed).
//
// A tap on it raises OnAdLeavingApplication. A shown ad is used up: load again for the next
// one. Showing one that is not loaded, or while another full-screen ad is up, does nothing, and
// a show that fails uses the ad up without opening it: this ad object has no show-failure
// event. Events come on the game thread in a later frame than their cause. Destroy (or the
// destructor) drops any pending load; a show already on screen plays out and still reports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "advertisement/networks/AdRequest.h"
#include "engine/Event.h"

namespace Nolt::advertisement::networks {

class MobileAds;

class InterstitialAd {
public:
    // On the AdMob of the run context's AdNetworks.
    explicit InterstitialAd(std::string unitId);
    InterstitialAd(MobileAds& network, std::string unitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    ~InterstitialAd();

    // Loads (again); an answer still pending from an earlier load is dropped.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    const std::string& UnitId() const;

    engine::Event<>& OnAdLoaded();
    engine::Event<const std::string&>& OnAdFailedToLoad();  // the failure message
    engine::Event<>& OnAdOpening();
    engine::Event<>& OnAdClosed();
    engine::Event<>& OnAdLeavingApplication();

private:
    struct State;
    static void Answer(const std::shared_ptr<State>& state, uint64_t generation,
                       std::optional<std::string> failure);

    std::shared_ptr<State> state_;
};

}  // namespace Nolt::advertisement::networks

#pragma once
// A simulated AdMob banner: one strip along the top or bottom of the screen for one unit id.
// It shows itself as soon as its first load fills and stays until destroyed.
//
// While shown it refreshes itself every refreshSeconds of the settings (0: never), raising
// OnAdLoaded or OnAdFailedToLoad again. A tap on it opens the advertiser's page: OnAdOpening,
// OnAdLeavingApplication, then OnAdClosed when the player is back. Every event is raised on
// the game thread in a later frame than its cause. After Destroy (or the destructor) nothing
// more is raised and the strip is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "advertisement/networks/AdPosition.h"
#include "advertisement/networks/AdRequest.h"
#include "advertisement/networks/AdSize.h"
#include "engine/Event.h"

namespace Nolt::advertisement::networks {

class MobileAds;

class BannerView {
public:
    // The text OnAdClosed carries.
    static constexpr std::string_view kClosedText = "AdClosed";

    // On the AdMob of the run context's AdNetworks.
    BannerView(std::string unitId, AdSize size, AdPosition position);
    BannerView(MobileAds& network, std::string unitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    // Loads (again); an answer still pending from an earlier load is dropped.
    void LoadAd(const AdRequest& request);
    // Removes the strip; the view is dead from here on.
    void Destroy();

    const std::string& UnitId() const;

    engine::Event<>& OnAdLoaded();
    engine::Event<const std::string&>& OnAdFailedToLoad();  // the failure message
    engine::Event<>& OnAdOpening();
    engine::Event<const std::string&>& OnAdClosed();  // kClosedText
    engine::Event<>& OnAdLeavingApplication();

private:
    struct State;
    static void Answer(const std::shared_ptr<State>& state, uint64_t generation,
                       std::optional<std::string> failure);
    static void Refresh(const std::shared_ptr<State>& state, uint64_t generation);
    static void Clicked(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace Nolt::advertisement::networks

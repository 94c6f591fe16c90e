#pragma once
// The simulated AdMob SDK: initialisation and what its ad objects (BannerView,
// InterstitialAd, RewardedAd) share. Ads load only once Initialize was called; a load made
// before then fails with kNotInitialised, and one made while the SDK is still starting waits
// for it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "advertisement/networks/AdKind.h"
#include "advertisement/networks/NetworkSettings.h"

namespace Nolt::advertisement::networks {

class NetworkSimulation;

class MobileAds {
public:
    static constexpr std::string_view kSource = "Admob";

    // The status text the initialisation completes with.
    static constexpr std::string_view kReadyStatus = "Ready";
    // The failure messages its ads report.
    static constexpr std::string_view kNoFill = "No fill.";
    static constexpr std::string_view kInternalError = "Internal error.";
    static constexpr std::string_view kInvalidUnitId = "Invalid ad unit id.";
    static constexpr std::string_view kNotInitialised = "Mobile Ads is not initialised.";
    static constexpr std::string_view kNotReady = "The ad is not ready to be shown.";
    static constexpr std::string_view kShowFailed = "The ad failed to show.";
    static constexpr std::string_view kAnotherAdShowing = "Another full-screen ad is showing.";

    explicit MobileAds(NetworkSimulation& simulation) : simulation_(simulation) {}
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // Starts the SDK; `completed` gets kReadyStatus in a later frame, once ads can load.
    // Calling it again changes nothing and completes again.
    void Initialize(std::function<void(const std::string& status)> completed);
    bool IsInitialized() const { return readyAt_.has_value(); }

    // For the ad objects.
    NetworkSimulation& Simulation() const { return simulation_; }
    const NetworkSettings::Kind& Behaviour(AdKind kind) const;

    // How one load goes: when the answer comes and, unless it fills, its failure message.
    struct LoadAnswer {
        double seconds = 0.0;
        std::optional<std::string> failure;
    };
    LoadAnswer DrawLoad(AdKind kind, std::string_view unitId) const;

private:
    NetworkSimulation& simulation_;
    std::optional<double> readyAt_;  // game time from which ads load
};

}  // namespace Nolt::advertisement::networks

#pragma once
// The simulated TopOn SDK: set-up (channel, debug logging, Init with the app id and key) and
// its three per-kind APIs. Each API keeps ONE listener, so every callback of a kind goes to the
// listener set last, whatever unit id it carries.
//
// Ads load only once Init was called with an app id and a key; loads before then fail with
// kNotInitialised. A unit loads its next ad by itself once one has been shown. With debug
// logging on, the calls and the load answers are written to the engine log.

#include <optional>
#include <string>
#include <string_view>

#include "advertisement/networks/AdKind.h"
#include "advertisement/networks/NetworkSettings.h"
#include "advertisement/networks/TopOnBanner.h"
#include "advertisement/networks/TopOnInterstitial.h"
#include "advertisement/networks/TopOnRewardedVideo.h"

namespace Nolt::advertisement::networks {

class NetworkSimulation;

class TopOnSdk {
public:
    static constexpr std::string_view kSource = "TopOn";

    // A failure's code and message, as the callbacks carry them.
    struct Failure {
        std::string_view code;
        std::string_view message;
    };
    static constexpr Failure kNotInitialised{"1001", "SDK is not initialised"};
    static constexpr Failure kInvalidUnitId{"1002", "Placement id is empty"};
    static constexpr Failure kLoadError{"2002", "Network request failed"};
    static constexpr Failure kNoFill{"4001", "Return ad is empty"};
    static constexpr Failure kNotReady{"4003", "No ad is ready to show"};
    static constexpr Failure kAnotherAdShowing{"4004", "Another full-screen ad is showing"};
    static constexpr Failure kPlayFailed{"4005", "Video playback failed"};

    explicit TopOnSdk(NetworkSimulation& simulation);
    TopOnSdk(const TopOnSdk&) = delete;
    TopOnSdk& operator=(const TopOnSdk&) = delete;

    void SetChannel(std::string channel);
    const std::string& Channel() const { return channel_; }
    void SetLogDebug(bool on) { logDebug_ = on; }
    bool LogDebug() const { return logDebug_; }
    // An empty app id or key leaves the SDK uninitialised.
    void Init(std::string appId, std::string appKey);
    bool IsInitialized() const { return readyAt_.has_value(); }
    const std::string& AppId() const { return appId_; }

    TopOnBanner& Banner() { return banner_; }
    TopOnInterstitial& Interstitial() { return interstitial_; }
    TopOnRewardedVideo& RewardedVideo() { return rewardedVideo_; }

    // For the per-kind APIs.
    NetworkSimulation& Simulation() const { return simulation_; }
    const NetworkSettings::Kind& Behaviour(AdKind kind) const;
    struct LoadAnswer {
        double seconds = 0.0;
        std::optional<Failure> failure;
    };
    LoadAnswer DrawLoad(AdKind kind, std::string_view unitId) const;
    // A line in the engine log when debug logging is on.
    void Trace(std::string_view text) const;

private:
    NetworkSimulation& simulation_;
    std::string channel_;
    bool logDebug_ = false;
    std::string appId_;
    std::optional<double> readyAt_;
    TopOnBanner banner_;
    TopOnInterstitial interstitial_;
    TopOnRewardedVideo rewardedVideo_;
};

}  // namespace Nolt::advertisement::networks

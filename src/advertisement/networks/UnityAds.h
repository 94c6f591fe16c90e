#pragma once
// The simulated Unity Ads SDK: initialisation (game id, test mode), the listeners of
// full-screen placements, and the banner API (Banner()). Every listener gets every callback.
//
// Unity loads full-screen ads by itself: once initialised it preloads the placements of its
// dashboard (the settings' "placements"), an id it does not know yet starts loading the first
// time IsReady or Show names it, and a placement loads its next ad as soon as one has been
// shown. In test mode every load fills and every show works, unless the id says otherwise.
//
// A placement's kind comes from the settings, else from its id: one with "banner" in it is a
// banner, one with "reward" in it a rewarded video, any other an interstitial. A rewarded one
// finishes Finished when the player stayed until its reward moment, an interstitial when the
// video played to its end, both Skipped otherwise. Show with nothing ready, before
// initialisation, or while another full-screen ad is up finishes Failed in the next frame.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advertisement/networks/AdKind.h"
#include "advertisement/networks/NetworkSettings.h"
#include "advertisement/networks/UnityAdsListener.h"
#include "advertisement/networks/UnityBanner.h"

namespace Nolt::advertisement::networks {

class NetworkSimulation;

class UnityAds {
public:
    static constexpr std::string_view kSource = "Unity";

    static constexpr std::string_view kNotInitialised = "Unity Ads is not initialised";
    static constexpr std::string_view kEmptyGameId =
        "Unity Ads could not initialise: the game id is empty";

    explicit UnityAds(NetworkSimulation& simulation);
    UnityAds(const UnityAds&) = delete;
    UnityAds& operator=(const UnityAds&) = delete;

    // The first call with a game id counts; later ones change nothing.
    void Initialize(std::string gameId, bool testMode);
    bool IsInitialized() const { return readyAt_.has_value(); }
    bool TestMode() const { return testMode_; }
    const std::string& GameId() const { return gameId_; }

    // Not owned; a listener removes itself before it goes. Adding one twice adds it once.
    void AddListener(UnityAdsListener* listener);
    void RemoveListener(UnityAdsListener* listener);

    // Whether the placement has an ad ready; a loaded banner counts too. A full-screen
    // placement with nothing ready or loading starts loading here.
    bool IsReady(const std::string& placementId);
    void Show(const std::string& placementId);

    UnityBanner& Banner() { return banner_; }

    // For the banner API.
    NetworkSimulation& Simulation() const { return simulation_; }
    const NetworkSettings::Kind& Behaviour(AdKind kind) const;
    // How one load goes: when the answer comes and, unless it fills, its failure message.
    struct LoadAnswer {
        double seconds = 0.0;
        std::optional<std::string> failure;
    };
    LoadAnswer DrawLoad(AdKind kind, const std::string& placementId) const;
    AdKind KindOf(std::string_view placementId) const;

private:
    enum class Status { Idle, Loading, Ready, Showing };
    struct Placement {
        AdKind kind = AdKind::Interstitial;
        Status status = Status::Idle;
        uint64_t generation = 0;
    };

    Placement& PlacementFor(const std::string& placementId);
    void Preload(const std::string& placementId, Placement& placement);
    void Answer(const std::string& placementId, uint64_t generation,
                std::optional<std::string> failure);
    void Closed(const std::string& placementId, bool completed, bool rewarded);
    void FinishFailed(const std::string& placementId);
    // Calls every listener still registered when its turn comes.
    void TellEveryone(const std::function<void(UnityAdsListener&)>& call);
    void TellEveryoneLater(std::function<void(UnityAdsListener&)> call);

    NetworkSimulation& simulation_;
    std::string gameId_;
    bool testMode_ = false;
    std::optional<double> readyAt_;
    std::vector<UnityAdsListener*> listeners_;
    std::map<std::string, Placement, std::less<>> placements_;
    UnityBanner banner_;
};

}  // namespace Nolt::advertisement::networks

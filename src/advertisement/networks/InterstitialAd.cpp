/*
 * Runs one interstitial through load, show and close on top of MobileAds and NetworkSimulation.
 * LoadAd draws the outcome at once and has it delivered later to Answer, which marks the ad loaded
 * or raises the failure. Show spends the loaded ad and passes callbacks that raise the events.
 * Everything lives in a shared State, which the delayed callbacks hold instead of the ad object.
 */
#include "advertisement/networks/InterstitialAd.h"

#include <fmt/format.h>

#include <utility>

#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/MobileAds.h"
#include "advertisement/networks/NetworkSimulation.h"
#include "engine/Log.h"

namespace Nolt::advertisement::networks {

// Owned jointly by the ad and by each callback in flight, so an answer or event arriving after the
// ad object is gone still finds valid memory.
struct InterstitialAd::State {
    State(MobileAds& network, std::string unitId) : network(network), unitId(std::move(unitId)) {}

    MobileAds& network;
    std::string unitId;
    // Number of the latest load; an answer carrying an older number is stale.
    uint64_t generation = 0;
    bool loaded = false;
    bool destroyed = false;

    engine::Event<> onLoaded;
    engine::Event<const std::string&> onFailedToLoad;
    engine::Event<> onOpening;
    engine::Event<> onClosed;
    engine::Event<> onLeavingApplication;
};

InterstitialAd::InterstitialAd(std::string unitId)
    : InterstitialAd(AdNetworks::Current().AdMob(), std::move(unitId)) {}

InterstitialAd::InterstitialAd(MobileAds& network, std::string unitId)
    : state_(std::make_shared<State>(network, std::move(unitId))) {}

InterstitialAd::~InterstitialAd() {
    Destroy();
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (state_->destroyed) {
        return;
    }
    // A new load gives up an ad that was already loaded, so IsLoaded is false until the new answer
    // comes.
    state_->loaded = false;
    // With two quick calls the first answer carries 1 and the second 2; when the first arrives,
    // generation is already 2 and Answer drops it.
    const uint64_t generation = ++state_->generation;
    MobileAds::LoadAnswer answer = state_->network.DrawLoad(AdKind::Interstitial, state_->unitId);
    state_->network.Simulation().Deliver(
        answer.seconds, [state = state_, generation, failure = std::move(answer.failure)] {
            Answer(state, generation, failure);
        });
}

void InterstitialAd::Answer(const std::shared_ptr<State>& state, uint64_t generation,
                            std::optional<std::string> failure) {
    if (state->destroyed || generation != state->generation) {
        return;
    }
    if (failure) {
        state->onFailedToLoad.Raise(*failure);
        return;
    }
    state->loaded = true;
    state->onLoaded.Raise();
}

bool InterstitialAd::IsLoaded() const {
    return state_->loaded && !state_->destroyed;
}

void InterstitialAd::Show() {
    NetworkSimulation& simulation = state_->network.Simulation();
    if (!IsLoaded() || simulation.FullScreenBusy()) {
        engine::Log::Current().Info(
            fmt::format("Admob interstitial {}: not shown, {}", state_->unitId,
                        IsLoaded() ? MobileAds::kAnotherAdShowing : MobileAds::kNotReady));
        return;
    }
    // Spent before the failure draw below, so a show that fails costs the ad as well.
    state_->loaded = false;
    const NetworkSettings::Kind& behaviour = state_->network.Behaviour(AdKind::Interstitial);
    if (simulation.DrawShowError(behaviour, state_->unitId)) {
        engine::Log::Current().Info(
            fmt::format("Admob interstitial {}: {}", state_->unitId, MobileAds::kShowFailed));
        return;
    }
    // The callbacks capture the state and not this, and do not look at destroyed, so a show under
    // way reports to its end even after Destroy.
    const std::shared_ptr<State> state = state_;
    NetworkSimulation::FullScreenCallbacks callbacks;
    callbacks.opened = [state] { state->onOpening.Raise(); };
    callbacks.clicked = [state] { state->onLeavingApplication.Raise(); };
    callbacks.closed = [state](bool, bool) { state->onClosed.Raise(); };
    simulation.ShowFullScreen(
        NetworkSimulation::FullScreenDescription(MobileAds::kSource, AdKind::Interstitial,
                                                 behaviour, state_->unitId),
        std::move(callbacks));
}

void InterstitialAd::Destroy() {
    // Only sets flags: Answer sees destroyed and returns, and LoadAd and Show do nothing from then
    // on. Calling it twice is harmless.
    state_->destroyed = true;
    state_->loaded = false;
}

const std::string& InterstitialAd::UnitId() const {
    return state_->unitId;
}

engine::Event<>& InterstitialAd::OnAdLoaded() {
    return state_->onLoaded;
}
engine::Event<const std::string&>& InterstitialAd::OnAdFailedToLoad() {
    return state_->onFailedToLoad;
}
engine::Event<>& InterstitialAd::OnAdOpening() {
    return state_->onOpening;
}
engine::Event<>& InterstitialAd::OnAdClosed() {
    return state_->onClosed;
}
engine::Event<>& InterstitialAd::OnAdLeavingApplication() {
    return state_->onLeavingApplication;
}

}  // namespace Nolt::advertisement::networks

/*
 * Turns one unit id into a rewarded video that can be loaded and shown through NetworkSimulation.
 * LoadAd draws the outcome at once and queues Answer, which sets the loaded flag; Show spends that
 * flag and ties the simulation's callbacks to the ad's events. Everything lives in a shared State
 * that the queued callbacks hold, so they can still run after the RewardedAd object is destroyed.
 */
#include "advertisement/networks/RewardedAd.h"

#include <utility>

#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/MobileAds.h"
#include "advertisement/networks/NetworkSimulation.h"

namespace Nolt::advertisement::networks {

struct RewardedAd::State {
    State(MobileAds& network, std::string unitId) : network(network), unitId(std::move(unitId)) {}

    MobileAds& network;
    std::string unitId;
    // Number of the latest LoadAd call; an answer carrying an older number is ignored.
    uint64_t generation = 0;
    bool loaded = false;
    bool gone = false;  // the ad object was destroyed

    engine::Event<> onLoaded;
    engine::Event<const std::string&> onFailedToLoad;
    engine::Event<> onOpening;
    engine::Event<const std::string&> onFailedToShow;
    engine::Event<const Reward&> onEarnedReward;
    engine::Event<> onClosed;
};

RewardedAd::RewardedAd(std::string unitId)
    : RewardedAd(AdNetworks::Current().AdMob(), std::move(unitId)) {}

RewardedAd::RewardedAd(MobileAds& network, std::string unitId)
    : state_(std::make_shared<State>(network, std::move(unitId))) {}

RewardedAd::~RewardedAd() {
    state_->gone = true;
}

// Loading again gives up an ad that was already loaded. If a second call comes while the first
// answer is pending, generation goes from 1 to 2 and Answer drops the one carrying 1.
void RewardedAd::LoadAd(const AdRequest&) {
    state_->loaded = false;
    const uint64_t generation = ++state_->generation;
    MobileAds::LoadAnswer answer = state_->network.DrawLoad(AdKind::RewardedVideo, state_->unitId);
    state_->network.Simulation().Deliver(
        answer.seconds, [state = state_, generation, failure = std::move(answer.failure)] {
            Answer(state, generation, failure);
        });
}

void RewardedAd::Answer(const std::shared_ptr<State>& state, uint64_t generation,
                        std::optional<std::string> failure) {
    if (state->gone || generation != state->generation) {
        return;
    }
    if (failure) {
        state->onFailedToLoad.Raise(*failure);
        return;
    }
    state->loaded = true;
    state->onLoaded.Raise();
}

bool RewardedAd::IsLoaded() const {
    return state_->loaded;
}

void RewardedAd::Show() {
    NetworkSimulation& simulation = state_->network.Simulation();
    if (!state_->loaded) {
        FailToShow(MobileAds::kNotReady);
        return;
    }
    // Checked before the loaded flag is cleared, so an ad refused because another is up stays
    // loaded and can be shown later.
    if (simulation.FullScreenBusy()) {
        FailToShow(MobileAds::kAnotherAdShowing);
        return;
    }
    state_->loaded = false;
    const NetworkSettings::Kind& behaviour = state_->network.Behaviour(AdKind::RewardedVideo);
    if (simulation.DrawShowError(behaviour, state_->unitId)) {
        FailToShow(MobileAds::kShowFailed);
        return;
    }
    // These callbacks do not look at gone, unlike Answer and FailToShow, so a show that has
    // started keeps reporting after the ad object is destroyed.
    const std::shared_ptr<State> state = state_;
    NetworkSimulation::FullScreenCallbacks callbacks;
    callbacks.opened = [state] { state->onOpening.Raise(); };
    callbacks.rewarded = [state] { state->onEarnedReward.Raise(Reward{}); };
    // Both arguments are ignored because the reward has its own event, which the simulation
    // delivers before the close.
    callbacks.closed = [state](bool, bool) { state->onClosed.Raise(); };
    simulation.ShowFullScreen(
        NetworkSimulation::FullScreenDescription(MobileAds::kSource, AdKind::RewardedVideo,
                                                 behaviour, state_->unitId),
        std::move(callbacks));
}

// The message is copied into a string because the delivery runs after this call has returned.
void RewardedAd::FailToShow(std::string_view message) {
    state_->network.Simulation().Deliver(0.0, [state = state_, text = std::string(message)] {
        if (!state->gone) {
            state->onFailedToShow.Raise(text);
        }
    });
}

const std::string& RewardedAd::UnitId() const {
    return state_->unitId;
}

engine::Event<>& RewardedAd::OnAdLoaded() {
    return state_->onLoaded;
}
engine::Event<const std::string&>& RewardedAd::OnAdFailedToLoad() {
    return state_->onFailedToLoad;
}
engine::Event<>& RewardedAd::OnAdOpening() {
    return state_->onOpening;
}
engine::Event<const std::string&>& RewardedAd::OnAdFailedToShow() {
    return state_->onFailedToShow;
}
engine::Event<const Reward&>& RewardedAd::OnUserEarnedReward() {
    return state_->onEarnedReward;
}
engine::Event<>& RewardedAd::OnAdClosed() {
    return state_->onClosed;
}

}  // namespace Nolt::advertisement::networks

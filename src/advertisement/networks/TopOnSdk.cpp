/*
 * Holds the set-up state that the three ad APIs share and turns the simulation's raw load draws
 * into TopOn delays and failure codes. Init fixes the moment the SDK becomes ready, and DrawLoad
 * stretches earlier loads to that moment.
 */
#include "advertisement/networks/TopOnSdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "advertisement/networks/NetworkSimulation.h"
#include "engine/Log.h"

namespace Nolt::advertisement::networks {

TopOnSdk::TopOnSdk(NetworkSimulation& simulation)
    : simulation_(simulation), banner_(*this), interstitial_(*this), rewardedVideo_(*this) {}

void TopOnSdk::SetChannel(std::string channel) {
    channel_ = std::move(channel);
    Trace(fmt::format("channel {}", channel_));
}

void TopOnSdk::Init(std::string appId, std::string appKey) {
    if (appId.empty() || appKey.empty()) {
        Trace("init refused: the app id and the key are both needed");
        return;
    }
    appId_ = std::move(appId);
    // A repeated Init replaces the app id but keeps the first ready time.
    if (!readyAt_) {
        readyAt_ = simulation_.Now() + simulation_.Settings().topOn.initSeconds;
    }
    // The key is a secret of the app: never written to the log.
    Trace(fmt::format("init app id {}", appId_));
}

const NetworkSettings::Kind& TopOnSdk::Behaviour(AdKind kind) const {
    return simulation_.Settings().topOn.For(kind);
}

TopOnSdk::LoadAnswer TopOnSdk::DrawLoad(AdKind kind, std::string_view unitId) const {
    const NetworkSimulation::LoadOutcome outcome = simulation_.DrawLoad(Behaviour(kind), unitId);
    LoadAnswer answer;
    // Without an accepted Init the load still takes its drawn time, then fails.
    if (!readyAt_) {
        answer.seconds = outcome.seconds;
        answer.failure = kNotInitialised;
        return answer;
    }
    // Adds what is left of the set-up: ready at 12, a load at 11 drawn as 0.5 seconds takes 1.5,
    // and at 15 just 0.5.
    answer.seconds = std::max(0.0, *readyAt_ - simulation_.Now()) + outcome.seconds;
    // An empty unit id outranks the drawn result.
    if (unitId.empty()) {
        answer.failure = kInvalidUnitId;
    } else if (outcome.result == NetworkSimulation::LoadResult::Error) {
        answer.failure = kLoadError;
    } else if (outcome.result == NetworkSimulation::LoadResult::NoFill) {
        answer.failure = kNoFill;
    }
    return answer;
}

void TopOnSdk::Trace(std::string_view text) const {
    if (logDebug_) {
        engine::Log::Current().Info(fmt::format("TopOn: {}", text));
    }
}

}  // namespace Nolt::advertisement::networks

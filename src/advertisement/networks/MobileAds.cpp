/*
 * Works out when the simulated SDK is ready and how each load ends. Initialize fixes the ready
 * time, and DrawLoad adds whatever is left of that wait to the latency drawn by the simulation.
 */
#include "advertisement/networks/MobileAds.h"

#include <algorithm>
#include <utility>

#include "advertisement/networks/NetworkSimulation.h"

namespace Nolt::advertisement::networks {

void MobileAds::Initialize(std::function<void(const std::string& status)> completed) {
    // Only the first call sets the ready time; later ones wait out the remainder, or 0 once it has
    // passed.
    if (!readyAt_) {
        readyAt_ = simulation_.Now() + simulation_.Settings().admob.initSeconds;
    }
    const double delay = std::max(0.0, *readyAt_ - simulation_.Now());
    simulation_.Deliver(delay, [completed = std::move(completed)] {
        if (completed) {
            completed(std::string(kReadyStatus));
        }
    });
}

const NetworkSettings::Kind& MobileAds::Behaviour(AdKind kind) const {
    return simulation_.Settings().admob.For(kind);
}

MobileAds::LoadAnswer MobileAds::DrawLoad(AdKind kind, std::string_view unitId) const {
    const NetworkSimulation::LoadOutcome outcome = simulation_.DrawLoad(Behaviour(kind), unitId);
    LoadAnswer answer;
    if (!readyAt_) {
        answer.seconds = outcome.seconds;
        answer.failure = std::string(kNotInitialised);
        return answer;
    }
    // Ready at 10.5 and asked at 10.2 with a drawn latency of 1.5, the answer comes after 0.3 +
    // 1.5 = 1.8 seconds.
    answer.seconds = std::max(0.0, *readyAt_ - simulation_.Now()) + outcome.seconds;
    if (unitId.empty()) {
        answer.failure = std::string(kInvalidUnitId);
    } else if (outcome.result == NetworkSimulation::LoadResult::Error) {
        answer.failure = std::string(kInternalError);
    } else if (outcome.result == NetworkSimulation::LoadResult::NoFill) {
        answer.failure = std::string(kNoFill);
    }
    return answer;
}

}  // namespace Nolt::advertisement::networks

/*
 * Runs the life of full-screen ad placements on top of NetworkSimulation, which supplies the
 * clock, the settings, the drawn outcomes and the delayed calls. A placement goes from Idle to
 * Loading in Preload, to Ready in Answer, to Showing in Show and back to Loading in Closed; a
 * failed load returns it to Idle. Initialize comes first, since readyAt_ decides whether anything
 * loads or shows.
 */
#include "advertisement/networks/UnityAds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "advertisement/networks/NetworkSimulation.h"
#include "engine/Log.h"

namespace Nolt::advertisement::networks {

namespace {

// Only the text is lowered, so the word must come in lower case. It matches anywhere:
// "MainBanner2" contains "banner".
bool ContainsWord(std::string_view text, std::string_view word) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

UnityAds::UnityAds(NetworkSimulation& simulation) : simulation_(simulation), banner_(*this) {}

// readyAt_ doubles as the initialised flag. An empty id leaves it unset, so a later call can still
// succeed.
void UnityAds::Initialize(std::string gameId, bool testMode) {
    if (readyAt_) {
        return;
    }
    if (gameId.empty()) {
        TellEveryoneLater(
            [](UnityAdsListener& l) { l.OnUnityAdsDidError(std::string(kEmptyGameId)); });
        return;
    }
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    // Must be set before the preloads below: DrawLoad answers with kNotInitialised while it is
    // empty.
    readyAt_ = simulation_.Now() + simulation_.Settings().unity.initSeconds;
    for (const auto& [placementId, kind] : simulation_.Settings().unity.placements) {
        if (kind != AdKind::Banner) {
            Preload(placementId, PlacementFor(placementId));
        }
    }
}

void UnityAds::AddListener(UnityAdsListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void UnityAds::RemoveListener(UnityAdsListener* listener) {
    std::erase(listeners_, listener);
}

const NetworkSettings::Kind& UnityAds::Behaviour(AdKind kind) const {
    return simulation_.Settings().unity.For(kind);
}

// The banner test comes before the reward test, so an unlisted "reward_banner" is a banner.
AdKind UnityAds::KindOf(std::string_view placementId) const {
    const auto& listed = simulation_.Settings().unity.placements;
    if (const auto it = listed.find(placementId); it != listed.end()) {
        return it->second;
    }
    if (ContainsWord(placementId, "banner")) {
        return AdKind::Banner;
    }
    return ContainsWord(placementId, "reward") ? AdKind::RewardedVideo : AdKind::Interstitial;
}

UnityAds::LoadAnswer UnityAds::DrawLoad(AdKind kind, const std::string& placementId) const {
    const NetworkSimulation::LoadOutcome outcome =
        simulation_.DrawLoad(Behaviour(kind), placementId, testMode_);
    LoadAnswer answer;
    if (!readyAt_) {
        answer.seconds = 0.0;
        answer.failure = std::string(kNotInitialised);
        return answer;
    }
    // A load waits for initialisation to end. With readyAt_ 12 and a drawn 1.5 seconds, asking at
    // 10 gives 2 + 1.5 = 3.5; asking at 20 gives 1.5, because max drops the negative wait.
    answer.seconds = std::max(0.0, *readyAt_ - simulation_.Now()) + outcome.seconds;
    if (outcome.result == NetworkSimulation::LoadResult::Error) {
        answer.failure = fmt::format("Could not load placement '{}'", placementId);
    } else if (outcome.result == NetworkSimulation::LoadResult::NoFill) {
        answer.failure = fmt::format("No fill for placement '{}'", placementId);
    }
    return answer;
}

// std::map keeps references valid when it grows, so callers may hold the result while other
// placements are created.
UnityAds::Placement& UnityAds::PlacementFor(const std::string& placementId) {
    auto it = placements_.find(placementId);
    if (it == placements_.end()) {
        it = placements_.emplace(placementId, Placement{KindOf(placementId)}).first;
    }
    return it->second;
}

void UnityAds::Preload(const std::string& placementId, Placement& placement) {
    placement.status = Status::Loading;
    const uint64_t generation = ++placement.generation;
    LoadAnswer answer = DrawLoad(placement.kind, placementId);
    simulation_.Deliver(answer.seconds,
                        [this, placementId, generation, failure = std::move(answer.failure)] {
                            Answer(placementId, generation, failure);
                        });
}

void UnityAds::Answer(const std::string& placementId, uint64_t generation,
                      std::optional<std::string> failure) {
    Placement& placement = PlacementFor(placementId);
    // Drops the answer of an earlier load, say generation 1 after Preload moved on to 2. Below,
    // the status changes before the listeners are told, so one that calls IsReady or Show from its
    // callback meets the new state.
    if (generation != placement.generation || placement.status != Status::Loading) {
        return;
    }
    if (failure) {
        // Asked about again, it tries again.
        placement.status = Status::Idle;
        TellEveryone([&failure](UnityAdsListener& l) { l.OnUnityAdsDidError(*failure); });
        return;
    }
    placement.status = Status::Ready;
    TellEveryone([&placementId](UnityAdsListener& l) { l.OnUnityAdsReady(placementId); });
}

bool UnityAds::IsReady(const std::string& placementId) {
    if (!readyAt_) {
        return false;
    }
    // A banner's readiness lives in banner_; its Placement entry stays Idle.
    if (banner_.IsLoaded(placementId)) {
        return true;
    }
    Placement& placement = PlacementFor(placementId);
    if (placement.kind == AdKind::Banner) {
        return false;
    }
    if (placement.status == Status::Idle) {
        Preload(placementId, placement);
    }
    return placement.status == Status::Ready;
}

void UnityAds::Show(const std::string& placementId) {
    if (!readyAt_) {
        FinishFailed(placementId);
        return;
    }
    Placement& placement = PlacementFor(placementId);
    // A Ready ad refused because another is on screen stays Ready for the next Show. Only an Idle
    // placement starts loading here, as a Loading one already awaits its answer.
    if (placement.kind == AdKind::Banner || placement.status != Status::Ready ||
        simulation_.FullScreenBusy()) {
        if (placement.kind != AdKind::Banner && placement.status == Status::Idle) {
            Preload(placementId, placement);
        }
        FinishFailed(placementId);
        return;
    }
    const NetworkSettings::Kind& behaviour = Behaviour(placement.kind);
    // A show error uses up the ad, so the placement loads another.
    if (simulation_.DrawShowError(behaviour, placementId, testMode_)) {
        Preload(placementId, placement);
        FinishFailed(placementId);
        return;
    }
    placement.status = Status::Showing;
    NetworkSimulation::FullScreenCallbacks callbacks;
    callbacks.opened = [this, placementId] {
        TellEveryone([&placementId](UnityAdsListener& l) { l.OnUnityAdsDidStart(placementId); });
    };
    callbacks.closed = [this, placementId](bool completed, bool rewarded) {
        Closed(placementId, completed, rewarded);
    };
    simulation_.ShowFullScreen(
        NetworkSimulation::FullScreenDescription(kSource, placement.kind, behaviour, placementId),
        std::move(callbacks));
}

void UnityAds::Closed(const std::string& placementId, bool completed, bool rewarded) {
    Placement& placement = PlacementFor(placementId);
    // For a rewarded video only the reward moment counts: rewarded true with completed false is
    // Finished.
    const bool watched = placement.kind == AdKind::RewardedVideo ? rewarded : completed;
    const ShowResult result = watched ? ShowResult::Finished : ShowResult::Skipped;
    // The placement is still Showing while listeners hear of the end, so an IsReady call from a
    // callback starts no second load; the reload follows below.
    TellEveryone([&placementId, result](UnityAdsListener& l) {
        l.OnUnityAdsDidFinish(placementId, result);
    });
    if (placement.status == Status::Showing) {
        Preload(placementId, placement);
    }
}

void UnityAds::FinishFailed(const std::string& placementId) {
    engine::Log::Current().Info(fmt::format("Unity Ads: placement {} is not ready", placementId));
    TellEveryoneLater([placementId](UnityAdsListener& l) {
        l.OnUnityAdsDidFinish(placementId, ShowResult::Failed);
    });
}

void UnityAds::TellEveryone(const std::function<void(UnityAdsListener&)>& call) {
    // A listener may add or remove listeners while it is told.
    const std::vector<UnityAdsListener*> listeners = listeners_;
    for (UnityAdsListener* listener : listeners) {
        // The copy is checked against the live list by pointer alone. If A removes B during its
        // call, B is skipped, even if already destroyed; a listener added meanwhile waits for the
        // next event.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
            call(*listener);
        }
    }
}

// Listeners are looked up on delivery, not now: one added in between is told, one removed is not.
void UnityAds::TellEveryoneLater(std::function<void(UnityAdsListener&)> call) {
    simulation_.Deliver(0.0, [this, call = std::move(call)] { TellEveryone(call); });
}

}  // namespace Nolt::advertisement::networks

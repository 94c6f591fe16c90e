/*
 * Plays out ad loads and shows on game time, with one queue ordered by due time that moves only
 * when Poll runs. A full-screen ad takes the single slot in ShowFullScreen, is put on screen by
 * Open, and gets its reward and video end from timed deliveries. A close tap settles what the
 * player had reached and queues Finish, which takes the view down and frees the slot. Banners skip
 * the slot and the timeline: they appear at once, and only their taps are queued. All random
 * outcomes come from one generator, so for a given seed the order of calls decides them.
 */
#include "advertisement/networks/NetworkSimulation.h"

#include <algorithm>
#include <string>

#include "engine/TaskWaits.h"

namespace Nolt::advertisement::networks {

// State of one full-screen ad, shared by the slot and the deliveries queued for it. The flags only
// ever go from false to true: rewardCame and endCame keep each callback to one call, and closing
// shuts out whatever the timeline still has queued.
struct NetworkSimulation::FullScreenShow {
    AdView::Description description;
    FullScreenCallbacks callbacks;
    std::shared_ptr<AdView> view;
    bool rewardCame = false;
    bool endCame = false;
    bool closing = false;

    // Calling an empty std::function throws, and any of these callbacks may be empty.
    static void Call(const std::function<void()>& callback) {
        if (callback) {
            callback();
        }
    }
};

NetworkSimulation::Options NetworkSimulation::Options::Live() {
    return Options{engine::Random::FreshSeed(), false};
}

NetworkSimulation::Options NetworkSimulation::Options::Deterministic(uint64_t seed) {
    return Options{seed, true};
}

// The clock is kept by reference and must outlive the simulation.
NetworkSimulation::NetworkSimulation(const engine::LoopTime& time, NetworkSettings settings,
                                     Options options)
    : time_(time), settings_(std::move(settings)), options_(options), random_(options.seed) {}

// The queue goes first, unrun: its deliveries point back at this object. Views that have already
// expired are skipped.
NetworkSimulation::~NetworkSimulation() {
    queue_.clear();
    for (const std::weak_ptr<AdView>& weak : onScreen_) {
        if (const std::shared_ptr<AdView> view = weak.lock()) {
            view->End();
        }
    }
}

// A negative delay counts as zero. The serial keeps keys unique and equal due times in queueing
// order: two calls at time 10 with no delay might get (10, 4) and (10, 5). The frame number is
// stored so Poll can hold the entry back until a later frame.
void NetworkSimulation::Deliver(double delaySeconds, std::function<void()> delivery) {
    const double due = Now() + std::max(0.0, delaySeconds);
    queue_.emplace(std::pair{due, nextSerial_++}, Entry{time_.Frame(), std::move(delivery)});
}

void NetworkSimulation::Poll() {
    // Take out what is due first: a delivery may queue more, and that waits for a later frame.
    std::vector<Entry> due;
    for (auto it = queue_.begin(); it != queue_.end() && it->first.first <= Now();) {
        // Being due is not enough: an entry queued in frame 7 with no delay stays put if Poll runs
        // in frame 7, and is taken in frame 8.
        if (it->second.frame < time_.Frame()) {
            due.push_back(std::move(it->second));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // These entries have already left the queue, so a delivery may call Deliver without disturbing
    // this loop.
    for (Entry& entry : due) {
        if (entry.delivery) {
            entry.delivery();
        }
    }
}

// Waits before the first poll and loops without end, so the simulation must outlive the task.
engine::Task NetworkSimulation::Run() {
    for (;;) {
        co_await engine::NextFrame{};
        Poll();
    }
}

// Rates of 0 and 1 are certain and use up no random number.
bool NetworkSimulation::Happens(double rate) {
    if (rate <= 0.0) {
        return false;
    }
    if (rate >= 1.0) {
        return true;
    }
    return random_.Value() < rate;
}

// Fixed mode, or a range with no width, also leaves the generator untouched.
double NetworkSimulation::Latency(const NetworkSettings::Kind& kind) {
    if (options_.fixedLatency || kind.loadSecondsMax <= kind.loadSecondsMin) {
        return kind.loadSecondsMin;
    }
    return random_.Range(static_cast<float>(kind.loadSecondsMin),
                         static_cast<float>(kind.loadSecondsMax));
}

// The latency is settled first, so failures take time to answer too. Unit id markers come before
// test mode, and "error" before "nofill". The fill rate applies only to loads that escaped the
// error rate: with 0.02 errors and 0.9 fill, 0.98 * 0.9 = 88.2% fill, 9.8% get no fill and 2%
// fail.
NetworkSimulation::LoadOutcome NetworkSimulation::DrawLoad(const NetworkSettings::Kind& kind,
                                                           std::string_view unitId, bool testMode) {
    LoadOutcome outcome;
    outcome.seconds = Latency(kind);
    if (unitId.empty() || unitId.find(kErrorMarker) != std::string_view::npos) {
        outcome.result = LoadResult::Error;
    } else if (unitId.find(kNoFillMarker) != std::string_view::npos) {
        outcome.result = LoadResult::NoFill;
    } else if (testMode) {
        outcome.result = LoadResult::Filled;
    } else if (Happens(kind.loadErrorRate)) {
        outcome.result = LoadResult::Error;
    } else {
        outcome.result = Happens(kind.fillRate) ? LoadResult::Filled : LoadResult::NoFill;
    }
    return outcome;
}

// The marker beats test mode; otherwise a test ad always shows.
bool NetworkSimulation::DrawShowError(const NetworkSettings::Kind& kind, std::string_view unitId,
                                      bool testMode) {
    if (unitId.find(kShowFailMarker) != std::string_view::npos) {
        return true;
    }
    return !testMode && Happens(kind.showErrorRate);
}

AdView::Description NetworkSimulation::FullScreenDescription(std::string_view network, AdKind kind,
                                                             const NetworkSettings::Kind& behaviour,
                                                             std::string_view unitId) {
    AdView::Description description;
    description.kind = kind;
    description.network = std::string(network);
    description.unitId = std::string(unitId);
    description.videoSeconds = behaviour.videoSeconds;
    description.closeButtonSeconds = behaviour.CloseButtonAt();
    // For other kinds rewardSeconds is not set here, and Open and CloseTapped check for it before
    // acting on a reward.
    if (kind == AdKind::RewardedVideo) {
        description.rewardSeconds = behaviour.RewardAt();
    }
    description.size = {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
    return description;
}

AdView::Description NetworkSimulation::BannerDescription(std::string_view network,
                                                         std::string_view unitId,
                                                         AdView::ScreenEdge edge, engine::Vec2 size,
                                                         bool closeButton) {
    AdView::Description description;
    description.kind = AdKind::Banner;
    description.network = std::string(network);
    description.unitId = std::string(unitId);
    if (closeButton) {
        description.closeButtonSeconds = 0.0;
    }
    description.edge = edge;
    description.size = size;
    return description;
}

// The slot is taken now, not when the view opens, so a second call in the same frame already gets
// false.
bool NetworkSimulation::ShowFullScreen(AdView::Description description,
                                       FullScreenCallbacks callbacks) {
    if (fullScreen_) {
        return false;
    }
    auto show = std::make_shared<FullScreenShow>();
    show->description = std::move(description);
    show->callbacks = std::move(callbacks);
    fullScreen_ = show;
    Deliver(0.0, [this, show] { Open(show); });
    return true;
}

void NetworkSimulation::Open(const std::shared_ptr<FullScreenShow>& show) {
    // The show owns its view and the view is given these handlers; a strong pointer in them would
    // be a cycle that keeps both alive.
    const std::weak_ptr<FullScreenShow> weak = show;
    AdView::Handlers handlers;
    handlers.closed = [this, weak] {
        if (const auto live = weak.lock()) {
            CloseTapped(live);
        }
    };
    handlers.clicked = [this, weak] {
        if (const auto live = weak.lock()) {
            Deliver(0.0, [live] { live->Call(live->callbacks.clicked); });
        }
    };
    // The view is stored before it is presented, because CloseTapped reads it if the presenter
    // reports a close.
    show->view = std::make_shared<AdView>(show->description, time_, std::move(handlers));
    onScreen_.push_back(show->view);
    if (presenter_) {
        presenter_->Present(show->view);
    }
    // Called directly, since Open itself already runs as a delivery in a later frame.
    show->Call(show->callbacks.opened);
    if (show->description.kind == AdKind::RewardedVideo && show->description.rewardSeconds) {
        // Queued before the video's end, so a reward due at the very end still arrives ahead of
        // videoEnded. Both deliveries hold the show until they are due: after a close at 5 seconds
        // of a 30-second video, the end still comes round and is ignored because of `closing`.
        Deliver(*show->description.rewardSeconds, [this, show] { ReachReward(show); });
    }
    Deliver(show->description.videoSeconds, [this, show] { ReachEnd(show); });
}

// Once the player has closed the ad, the close decides what came; these only run before it.
void NetworkSimulation::ReachReward(const std::shared_ptr<FullScreenShow>& show) {
    if (show->rewardCame || show->closing) {
        return;
    }
    // Set before the callback, so a close made from inside it does not queue a second reward.
    show->rewardCame = true;
    show->Call(show->callbacks.rewarded);
}

// The ad stays open and the slot taken after this; only a close ends the show.
void NetworkSimulation::ReachEnd(const std::shared_ptr<FullScreenShow>& show) {
    if (show->endCame || show->closing) {
        return;
    }
    show->endCame = true;
    show->Call(show->callbacks.videoEnded);
}

// Runs inside the presenter's call: everything it causes is delivered later, the reward and the
// video's end first when the player got that far before their delivery came round.
void NetworkSimulation::CloseTapped(const std::shared_ptr<FullScreenShow>& show) {
    if (show->closing) {
        return;
    }
    show->closing = true;
    // Measured at the tap, not when Finish runs. With the reward at 25 of 30 seconds and a tap at
    // 25.1 before Poll handed the reward over, the reward is queued here and Finish gets completed
    // false, rewarded true.
    const double watched = show->view->Elapsed();
    const AdView::Description& description = show->description;
    if (description.kind == AdKind::RewardedVideo && description.rewardSeconds &&
        !show->rewardCame && watched >= *description.rewardSeconds) {
        show->rewardCame = true;
        Deliver(0.0, [show] { show->Call(show->callbacks.rewarded); });
    }
    const bool completed = watched >= description.videoSeconds;
    if (completed && !show->endCame) {
        show->endCame = true;
        Deliver(0.0, [show] { show->Call(show->callbacks.videoEnded); });
    }
    const bool rewarded = show->rewardCame;
    // Queued last with the same due time as the deliveries above, so `closed` follows the reward
    // and the video's end.
    Deliver(0.0, [this, show, completed, rewarded] { Finish(show, completed, rewarded); });
}

// The view is ended and forgotten before the presenter is told to drop it, and the game hears of
// the close last.
void NetworkSimulation::Finish(const std::shared_ptr<FullScreenShow>& show, bool completed,
                               bool rewarded) {
    show->view->End();
    Forget(*show->view);
    if (presenter_) {
        presenter_->Dismiss(*show->view);
    }
    // Free before the callback: the game may show the next ad from it.
    if (fullScreen_ == show) {
        fullScreen_.reset();
    }
    if (show->callbacks.closed) {
        show->callbacks.closed(completed, rewarded);
    }
}

// The simulation keeps only a weak pointer, so the caller must hold the returned view for as long
// as the banner is up. A close tap does not remove the banner; it only queues closeTapped, and
// removal takes a call to DismissBanner.
std::shared_ptr<AdView> NetworkSimulation::PresentBanner(AdView::Description description,
                                                         BannerCallbacks callbacks) {
    AdView::Handlers handlers;
    if (callbacks.clicked) {
        handlers.clicked = [this, clicked = callbacks.clicked] { Deliver(0.0, clicked); };
    }
    if (callbacks.closeTapped) {
        handlers.closed = [this, closeTapped = callbacks.closeTapped] {
            Deliver(0.0, closeTapped);
        };
    }
    auto view = std::make_shared<AdView>(std::move(description), time_, std::move(handlers));
    onScreen_.push_back(view);
    if (presenter_) {
        presenter_->Present(view);
    }
    return view;
}

// A null view or one no longer open is ignored, so the presenter is not told twice.
void NetworkSimulation::DismissBanner(const std::shared_ptr<AdView>& view) {
    if (!view || !view->IsOpen()) {
        return;
    }
    view->End();
    Forget(*view);
    if (presenter_) {
        presenter_->Dismiss(*view);
    }
}

// Also sweeps out entries whose views have expired, which keeps the list from growing.
void NetworkSimulation::Forget(const AdView& view) {
    std::erase_if(onScreen_, [&view](const std::weak_ptr<AdView>& weak) {
        const std::shared_ptr<AdView> live = weak.lock();
        return !live || live.get() == &view;
    });
}

}  // namespace Nolt::advertisement::networks

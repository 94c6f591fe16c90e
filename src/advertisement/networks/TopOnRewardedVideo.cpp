/*
 * Runs rewarded units through the same load, show and reload cycle for each unit id, and reports
 * the reward separately from the close. Load results arrive through Answer after the drawn delay,
 * while refused shows go through FailToPlay, which queues its report. An accepted show marks the
 * unit idle and wires the simulation's callbacks to whichever listener is set when they fire.
 * Closed passes on whether the reward came, then starts the next load if the unit is still idle.
 */
#include "advertisement/networks/TopOnRewardedVideo.h"

#include <fmt/format.h>

#include <utility>

#include "advertisement/networks/NetworkSimulation.h"
#include "advertisement/networks/TopOnSdk.h"

namespace Nolt::advertisement::networks {

void TopOnRewardedVideo::Load(const std::string& unitId) {
    sdk_.Trace(fmt::format("rewarded video load {}", unitId));
    Unit& unit = units_[unitId];
    if (unit.status == Status::Loading) {
        return;
    }
    // No new load starts for a ready unit, so repeated calls leave its waiting ad untouched and
    // only repeat the loaded event.
    if (unit.status == Status::Ready) {
        TellLater([unitId](TopOnRewardedVideoListener& l) { l.onRewardedVideoAdLoaded(unitId); });
        return;
    }
    StartLoad(unitId, unit);
}

void TopOnRewardedVideo::StartLoad(const std::string& unitId, Unit& unit) {
    unit.status = Status::Loading;
    const uint64_t generation = ++unit.generation;
    const TopOnSdk::LoadAnswer answer = sdk_.DrawLoad(AdKind::RewardedVideo, unitId);
    // Holds views of the SDK's constant texts, so it can be captured by value and read when the
    // delivery comes.
    const TopOnSdk::Failure failure = answer.failure.value_or(TopOnSdk::Failure{});
    sdk_.Simulation().Deliver(answer.seconds,
                              [this, unitId, generation, filled = !answer.failure, failure] {
                                  Answer(unitId, generation, filled, failure.code, failure.message);
                              });
}

void TopOnRewardedVideo::Answer(const std::string& unitId, uint64_t generation, bool filled,
                                std::string_view code, std::string_view message) {
    Unit& unit = units_[unitId];
    // Only the answer to the load in progress may change the status.
    if (generation != unit.generation || unit.status != Status::Loading) {
        return;
    }
    unit.status = filled ? Status::Ready : Status::Idle;
    sdk_.Trace(fmt::format("rewarded video {} {}", unitId, filled ? "loaded" : message));
    if (!listener_) {
        return;
    }
    if (filled) {
        listener_->onRewardedVideoAdLoaded(unitId);
    } else {
        listener_->onRewardedVideoAdLoadFail(unitId, std::string(code), std::string(message));
    }
}

void TopOnRewardedVideo::Show(const std::string& unitId) {
    sdk_.Trace(fmt::format("rewarded video show {}", unitId));
    NetworkSimulation& simulation = sdk_.Simulation();
    Unit& unit = units_[unitId];
    // Checked before the busy test, so a unit with no ad reports code 4003 even while another ad
    // is up; a ready one then reports 4004.
    if (unit.status != Status::Ready) {
        FailToPlay(unitId, TopOnSdk::kNotReady.code, TopOnSdk::kNotReady.message);
        return;
    }
    if (simulation.FullScreenBusy()) {
        FailToPlay(unitId, TopOnSdk::kAnotherAdShowing.code, TopOnSdk::kAnotherAdShowing.message);
        return;
    }
    const NetworkSettings::Kind& behaviour = sdk_.Behaviour(AdKind::RewardedVideo);
    // Returning before the status changes is what keeps the ad ready for another show.
    if (simulation.DrawShowError(behaviour, unitId)) {
        FailToPlay(unitId, TopOnSdk::kPlayFailed.code, TopOnSdk::kPlayFailed.message);
        return;
    }
    unit.status = Status::Idle;
    NetworkSimulation::FullScreenCallbacks callbacks;
    callbacks.opened = [this, unitId] {
        if (listener_) {
            listener_->onRewardedVideoAdPlayStart(unitId);
        }
    };
    // Fires apart from the close event, so a listener hears of the reward while the ad may still
    // be on screen.
    callbacks.rewarded = [this, unitId] {
        if (listener_) {
            listener_->onReward(unitId);
        }
    };
    callbacks.videoEnded = [this, unitId] {
        if (listener_) {
            listener_->onRewardedVideoAdPlayEnd(unitId);
        }
    };
    callbacks.clicked = [this, unitId] {
        if (listener_) {
            listener_->onRewardedVideoAdPlayClicked(unitId);
        }
    };
    // The first flag is ignored; the second, whether the reward was earned, becomes the listener's
    // `isReward`.
    callbacks.closed = [this, unitId](bool, bool rewarded) { Closed(unitId, rewarded); };
    simulation.ShowFullScreen(NetworkSimulation::FullScreenDescription(
                                  TopOnSdk::kSource, AdKind::RewardedVideo, behaviour, unitId),
                              std::move(callbacks));
}

void TopOnRewardedVideo::FailToPlay(const std::string& unitId, std::string_view code,
                                    std::string_view message) {
    // The views are copied into strings because the queued call outlives this one.
    TellLater([unitId, code = std::string(code),
               message = std::string(message)](TopOnRewardedVideoListener& l) {
        l.onRewardedVideoAdPlayFail(unitId, code, message);
    });
}

void TopOnRewardedVideo::Closed(const std::string& unitId, bool rewarded) {
    if (listener_) {
        listener_->onRewardedVideoAdPlayClosed(unitId, rewarded);
    }
    // The next ad of the unit, unless the game already asked for one.
    Unit& unit = units_[unitId];
    if (unit.status == Status::Idle) {
        StartLoad(unitId, unit);
    }
}

// Takes the call by value and moves it into the delivery, which must own it until it runs.
void TopOnRewardedVideo::TellLater(std::function<void(TopOnRewardedVideoListener&)> call) {
    sdk_.Simulation().Deliver(0.0, [this, call = std::move(call)] {
        if (listener_) {
            call(*listener_);
        }
    });
}

}  // namespace Nolt::advertisement::networks

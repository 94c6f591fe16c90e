/*
 * Runs each interstitial unit through a cycle of idle, loading, ready and shown, where closing the
 * ad starts the next load. Load and Closed both go through StartLoad, whose delayed Answer settles
 * the unit as ready, or as idle after a failure. Show consumes the ready state only once nothing
 * can refuse the ad any more, then hands callbacks to the simulation. Each callback looks up the
 * current listener when it fires, so replacing the listener redirects events of an ad already on
 * screen.
 */
#include "advertisement/networks/TopOnInterstitial.h"

#include <fmt/format.h>

#include <utility>

#include "advertisement/networks/NetworkSimulation.h"
#include "advertisement/networks/TopOnSdk.h"

namespace Nolt::advertisement::networks {

void TopOnInterstitial::Load(const std::string& unitId) {
    sdk_.Trace(fmt::format("interstitial load {}", unitId));
    Unit& unit = units_[unitId];
    if (unit.status == Status::Loading) {
        return;
    }
    // A ready ad is kept rather than replaced; the caller still gets its loaded event, through a
    // later delivery instead of from inside this call.
    if (unit.status == Status::Ready) {
        TellLater([unitId](TopOnInterstitialListener& l) { l.onInterstitialAdLoad(unitId); });
        return;
    }
    StartLoad(unitId, unit);
}

void TopOnInterstitial::StartLoad(const std::string& unitId, Unit& unit) {
    // Set before the delivery is queued, so further Load calls return early until Answer runs.
    unit.status = Status::Loading;
    const uint64_t generation = ++unit.generation;
    const TopOnSdk::LoadAnswer answer = sdk_.DrawLoad(AdKind::Interstitial, unitId);
    const TopOnSdk::Failure failure = answer.failure.value_or(TopOnSdk::Failure{});
    sdk_.Simulation().Deliver(answer.seconds,
                              [this, unitId, generation, filled = !answer.failure, failure] {
                                  Answer(unitId, generation, filled, failure.code, failure.message);
                              });
}

void TopOnInterstitial::Answer(const std::string& unitId, uint64_t generation, bool filled,
                               std::string_view code, std::string_view message) {
    Unit& unit = units_[unitId];
    if (generation != unit.generation || unit.status != Status::Loading) {
        return;
    }
    // A failed load goes back to idle and is not retried here; the next try needs another Load.
    unit.status = filled ? Status::Ready : Status::Idle;
    sdk_.Trace(fmt::format("interstitial {} {}", unitId, filled ? "loaded" : message));
    if (!listener_) {
        return;
    }
    if (filled) {
        listener_->onInterstitialAdLoad(unitId);
    } else {
        listener_->onInterstitialAdLoadFail(unitId, std::string(code), std::string(message));
    }
}

void TopOnInterstitial::Show(const std::string& unitId) {
    sdk_.Trace(fmt::format("interstitial show {}", unitId));
    NetworkSimulation& simulation = sdk_.Simulation();
    Unit& unit = units_[unitId];
    if (unit.status != Status::Ready || simulation.FullScreenBusy()) {
        TellLater(
            [unitId](TopOnInterstitialListener& l) { l.onInterstitialAdFailedToShow(unitId); });
        return;
    }
    // The play error is drawn only after the ready and busy checks, so a refused show never
    // reaches it.
    const NetworkSettings::Kind& behaviour = sdk_.Behaviour(AdKind::Interstitial);
    if (simulation.DrawShowError(behaviour, unitId)) {
        TellLater([unitId](TopOnInterstitialListener& l) {
            l.onInterstitialAdFailedToPlayVideo(unitId, std::string(TopOnSdk::kPlayFailed.code),
                                                std::string(TopOnSdk::kPlayFailed.message));
        });
        return;
    }
    // From here the ad is used up. Being idle while it plays lets the game request the next one
    // before this one closes.
    unit.status = Status::Idle;
    NetworkSimulation::FullScreenCallbacks callbacks;
    callbacks.opened = [this, unitId] {
        if (listener_) {
            listener_->onInterstitialAdShow(unitId);
        }
        // Checked again because the listener may have cleared or replaced itself during the call
        // above.
        if (listener_) {
            listener_->onInterstitialAdStartPlayingVideo(unitId);
        }
    };
    callbacks.videoEnded = [this, unitId] {
        if (listener_) {
            listener_->onInterstitialAdEndPlayingVideo(unitId);
        }
    };
    callbacks.clicked = [this, unitId] {
        if (listener_) {
            listener_->onInterstitialAdClick(unitId);
        }
    };
    callbacks.closed = [this, unitId](bool, bool) { Closed(unitId); };
    simulation.ShowFullScreen(NetworkSimulation::FullScreenDescription(
                                  TopOnSdk::kSource, AdKind::Interstitial, behaviour, unitId),
                              std::move(callbacks));
}

void TopOnInterstitial::Closed(const std::string& unitId) {
    if (listener_) {
        listener_->onInterstitialAdClose(unitId);
    }
    // The next ad of the unit, unless the game already asked for one.
    Unit& unit = units_[unitId];
    // The listener runs first and may call Load itself. The unit is then loading, or already ready
    // from a load made during the show, and no second load starts.
    if (unit.status == Status::Idle) {
        StartLoad(unitId, unit);
    }
}

// The null check happens at delivery, so an event queued before the listener was cleared is
// dropped.
void TopOnInterstitial::TellLater(std::function<void(TopOnInterstitialListener&)> call) {
    sdk_.Simulation().Deliver(0.0, [this, call = std::move(call)] {
        if (listener_) {
            call(*listener_);
        }
    });
}

}  // namespace Nolt::advertisement::networks

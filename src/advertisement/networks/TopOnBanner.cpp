/*
 * Keeps one record per banner unit and moves it from idle through loading to ready, with the
 * simulation's delayed deliveries as the only clock. A load draws its outcome at once but applies
 * it later in Answer, which drops it if the unit's generation has moved on. Showing leaves the
 * status ready and holds the view until removal, while Refresh re-arms itself under the showing
 * number it started with. Records are never erased, so a late delivery always finds its unit.
 */
#include "advertisement/networks/TopOnBanner.h"

#include <fmt/format.h>

#include <utility>

#include "advertisement/networks/NetworkSimulation.h"
#include "advertisement/networks/TopOnSdk.h"

namespace Nolt::advertisement::networks {

void TopOnBanner::Load(const std::string& unitId, Size size) {
    sdk_.Trace(fmt::format("banner load {} {}x{}", unitId, size.width, size.height));
    Unit& unit = units_[unitId];
    // Leaves before the size is stored, so a repeated call during a load cannot change that load's
    // size.
    if (unit.status == Status::Loading) {
        return;
    }
    unit.status = Status::Loading;
    unit.size = size;
    // The number travels with the delivery: if load 1 is pending, Remove makes it 2 and a new load
    // 3, so the answer carrying 1 is ignored.
    const uint64_t generation = ++unit.generation;
    const TopOnSdk::LoadAnswer answer = sdk_.DrawLoad(AdKind::Banner, unitId);
    // On success this is an empty placeholder; `filled` decides whether code and message are used.
    const TopOnSdk::Failure failure = answer.failure.value_or(TopOnSdk::Failure{});
    sdk_.Simulation().Deliver(answer.seconds,
                              [this, unitId, generation, filled = !answer.failure, failure] {
                                  Answer(unitId, generation, filled, failure.code, failure.message);
                              });
}

void TopOnBanner::Answer(const std::string& unitId, uint64_t generation, bool filled,
                         std::string_view code, std::string_view message) {
    Unit& unit = units_[unitId];
    if (generation != unit.generation || unit.status != Status::Loading) {
        return;
    }
    unit.status = filled ? Status::Ready : Status::Idle;
    sdk_.Trace(fmt::format("banner {} {}", unitId, filled ? "loaded" : message));
    if (!listener_) {
        return;
    }
    if (filled) {
        listener_->onAdLoad(unitId);
    } else {
        listener_->onAdLoadFail(unitId, std::string(code), std::string(message));
    }
}

void TopOnBanner::Show(const std::string& unitId, Position position) {
    sdk_.Trace(fmt::format("banner show {}", unitId));
    Unit& unit = units_[unitId];
    // A unit already on screen ignores a second show, even at another position, and one that is
    // reloading must wait for its answer.
    if (unit.view || unit.status != Status::Ready) {
        return;
    }
    NetworkSimulation::BannerCallbacks callbacks;
    callbacks.clicked = [this, unitId] {
        if (listener_) {
            listener_->onAdClick(unitId);
        }
    };
    callbacks.closeTapped = [this, unitId] {
        if (listener_) {
            listener_->onAdCloseButtonTapped(unitId);
        }
    };
    unit.view = sdk_.Simulation().PresentBanner(
        NetworkSimulation::BannerDescription(
            TopOnSdk::kSource, unitId,
            position == Position::Top ? AdView::ScreenEdge::Top : AdView::ScreenEdge::Bottom,
            {static_cast<float>(unit.size.width), static_cast<float>(unit.size.height)}, true),
        std::move(callbacks));
    TellLater([unitId](TopOnBannerListener& l) { l.onAdImpress(unitId); });
    // A new showing number gives this view its own refresh chain, apart from any left by an
    // earlier one.
    ScheduleRefresh(unitId, ++unit.showing);
}

void TopOnBanner::Remove(const std::string& unitId) {
    sdk_.Trace(fmt::format("banner remove {}", unitId));
    Unit& unit = units_[unitId];
    ++unit.generation;  // a load still running is dropped with the banner
    unit.status = Status::Idle;
    ++unit.showing;
    if (!unit.view) {
        return;
    }
    sdk_.Simulation().DismissBanner(unit.view);
    unit.view.reset();
    TellLater([unitId](TopOnBannerListener& l) { l.onAdClose(unitId); });
}

void TopOnBanner::ScheduleRefresh(const std::string& unitId, uint64_t showing) {
    const double every = sdk_.Behaviour(AdKind::Banner).refreshSeconds;
    if (every > 0.0) {
        sdk_.Simulation().Deliver(every, [this, unitId, showing] { Refresh(unitId, showing); });
    }
}

void TopOnBanner::Refresh(const std::string& unitId, uint64_t showing) {
    Unit& unit = units_[unitId];
    // Ends the chain of a removed banner, even if the unit is on screen again under a newer
    // number.
    if (!unit.view || unit.showing != showing) {
        return;
    }
    // Only the outcome of the draw is used here, not its delay; the view and status stay as they
    // are even when the refresh fails.
    const TopOnSdk::LoadAnswer answer = sdk_.DrawLoad(AdKind::Banner, unitId);
    if (listener_ && answer.failure) {
        listener_->onAdAutoRefreshFail(unitId, std::string(answer.failure->code),
                                       std::string(answer.failure->message));
    } else if (listener_) {
        listener_->onAdAutoRefresh(unitId);
    }
    // Scheduled after the listener ran; if it removed the banner, the old number stops the next
    // refresh.
    ScheduleRefresh(unitId, showing);
}

void TopOnBanner::TellLater(std::function<void(TopOnBannerListener&)> call) {
    sdk_.Simulation().Deliver(0.0, [this, call = std::move(call)] {
        if (listener_) {
            call(*listener_);
        }
    });
}

}  // namespace Nolt::advertisement::networks

/*
 * Tracks one ad's playing time and passes the player's taps to the network's handlers. Times are
 * computed from the clock on request until Freeze stores the last value; after that the view no
 * longer needs the clock.
 */
#include "advertisement/networks/AdView.h"

#include <algorithm>
#include <utility>

namespace Nolt::advertisement::networks {

AdView::AdView(Description description, const engine::LoopTime& time, Handlers handlers)
    : description_(std::move(description)),
      time_(&time),
      handlers_(std::move(handlers)),
      openedAt_(time.Now()) {}

double AdView::Elapsed() const {
    if (!clockRuns_) {
        return frozenElapsed_;
    }
    const double elapsed = std::max(0.0, time_->Now() - openedAt_);
    // A 15 second video opened 40 seconds ago reports 15, so a close button due at 15 is still
    // reached. Banners keep counting.
    return IsFullScreen() ? std::min(elapsed, description_.videoSeconds) : elapsed;
}

double AdView::Progress() const {
    if (!IsFullScreen() || description_.videoSeconds <= 0.0) {
        return 0.0;
    }
    return std::clamp(Elapsed() / description_.videoSeconds, 0.0, 1.0);
}

bool AdView::CloseButtonShown() const {
    return description_.closeButtonSeconds && Elapsed() >= *description_.closeButtonSeconds;
}

std::optional<double> AdView::SecondsUntilCloseButton() const {
    if (!description_.closeButtonSeconds) {
        return std::nullopt;
    }
    return std::max(0.0, *description_.closeButtonSeconds - Elapsed());
}

bool AdView::RewardEarned() const {
    return description_.kind == AdKind::RewardedVideo && description_.rewardSeconds &&
           Elapsed() >= *description_.rewardSeconds;
}

bool AdView::Close() {
    if (!open_ || !CloseButtonShown()) {
        return false;
    }
    // Copy first: a full-screen close ends the view, which drops the handlers.
    const std::function<void()> closed = handlers_.closed;
    // The view is frozen and closed before the handler runs, so a second Close from inside it
    // returns false. A banner stays open.
    if (IsFullScreen()) {
        Freeze();
        open_ = false;
    }
    if (closed) {
        closed();
    }
    return true;
}

void AdView::Click() {
    if (open_ && handlers_.clicked) {
        // Copied because the handler may end the view, which clears handlers_ during the call.
        const std::function<void()> clicked = handlers_.clicked;
        clicked();
    }
}

void AdView::End() {
    Freeze();
    open_ = false;
    handlers_ = {};
}

void AdView::Freeze() {
    if (clockRuns_) {
        // Read first: Elapsed() needs the running clock, and time_ is null afterwards.
        frozenElapsed_ = Elapsed();
        clockRuns_ = false;
        time_ = nullptr;
    }
}

}  // namespace Nolt::advertisement::networks

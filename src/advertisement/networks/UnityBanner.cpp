/*
 * Runs a single banner slot on top of the network simulation: Load draws an answer from the owning
 * UnityAds, the simulation delivers it to Answer, and a Show for the same id turns it into a view.
 * What is loaded and what is on screen are separate states, so a banner can stay up while another
 * placement loads. A generation counter ties each pending answer to the load that asked for it.
 */
#include "advertisement/networks/UnityBanner.h"

#include <fmt/format.h>

#include <utility>

#include "advertisement/networks/NetworkSimulation.h"
#include "advertisement/networks/UnityAds.h"
#include "engine/Log.h"

namespace Nolt::advertisement::networks {

void UnityBanner::Load(const std::string& placementId, LoadOptions options) {
    const uint64_t generation = ++generation_;
    UnityAds::LoadAnswer answer = ads_.DrawLoad(AdKind::Banner, placementId);
    ads_.Simulation().Deliver(
        answer.seconds,
        [this, placementId, generation, failure = std::move(answer.failure),
         options = std::move(options)] { Answer(placementId, generation, failure, options); });
}

void UnityBanner::Answer(const std::string& placementId, uint64_t generation,
                         std::optional<std::string> failure, LoadOptions options) {
    // Load and Hide(true) both raise the counter: after two quick loads, the answer carrying 1
    // meets 2 and ends here without calling either callback.
    if (generation != generation_) {
        return;
    }
    if (failure) {
        if (options.errorCallback) {
            options.errorCallback(*failure);
        }
        // A failed load leaves loadedId_ alone, so a placement loaded earlier can still be shown.
        return;
    }
    loadedId_ = placementId;
    if (options.loadCallback) {
        options.loadCallback();
    }
}

bool UnityBanner::IsLoaded(std::string_view placementId) const {
    // Without the empty check, an empty id would match the state where nothing is loaded.
    return !loadedId_.empty() && loadedId_ == placementId;
}

void UnityBanner::Show(const std::string& placementId, Options options) {
    if (!IsLoaded(placementId)) {
        engine::Log::Current().Info(fmt::format("Unity Ads: banner {} is not loaded", placementId));
        return;
    }
    // The banner already on screen keeps its view and its first options.
    if (view_ && view_->UnitId() == placementId) {
        return;
    }
    if (view_) {
        ads_.Simulation().DismissBanner(view_);
    }
    const float scale = NetworkSimulation::kCanvasPerPoint;
    view_ = ads_.Simulation().PresentBanner(
        NetworkSimulation::BannerDescription(
            UnityAds::kSource, placementId,
            position_ == Position::TopCenter ? AdView::ScreenEdge::Top : AdView::ScreenEdge::Bottom,
            {kWidthPoints * scale, kHeightPoints * scale}, false),
        {});
    shownOptions_ = std::move(options);
    // The callback is copied, because a Hide before delivery resets shownOptions_.
    ads_.Simulation().Deliver(0.0, [shown = shownOptions_.showCallback] {
        if (shown) {
            shown();
        }
    });
}

void UnityBanner::Hide(bool destroy) {
    if (destroy) {
        // This comes before the early return so that a banner loaded but never shown is dropped
        // too.
        loadedId_.clear();
        ++generation_;
    }
    if (!view_) {
        return;
    }
    ads_.Simulation().DismissBanner(view_);
    view_.reset();
    ads_.Simulation().Deliver(0.0, [hidden = std::move(shownOptions_.hideCallback)] {
        if (hidden) {
            hidden();
        }
    });
    shownOptions_ = {};
}

}  // namespace Nolt::advertisement::networks

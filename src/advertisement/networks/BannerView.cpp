/*
 * Runs a banner's life on the simulated AdMob network: a load is drawn at once and answered later,
 * the first fill puts the strip on screen, and refreshes and clicks raise further events.
 * Everything lives in a shared State that the queued deliveries hold, so they can still run after
 * the BannerView has gone. Each of them checks the destroyed flag, and load answers and refreshes
 * also check the generation.
 */
#include "advertisement/networks/BannerView.h"

#include <utility>

#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/MobileAds.h"
#include "advertisement/networks/NetworkSimulation.h"

namespace Nolt::advertisement::networks {

struct BannerView::State {
    State(MobileAds& network, std::string unitId, AdSize size, AdPosition position)
        : network(network), unitId(std::move(unitId)), size(size), position(position) {}

    // A plain reference kept by queued deliveries too, so the network must outlive them as well as
    // the banner.
    MobileAds& network;
    std::string unitId;
    AdSize size;
    AdPosition position;
    uint64_t generation = 0;  // of the latest load; older answers are dropped
    bool destroyed = false;
    std::shared_ptr<AdView> view;

    engine::Event<> loaded;
    engine::Event<const std::string&> failedToLoad;
    engine::Event<> opening;
    engine::Event<const std::string&> closed;
    engine::Event<> leavingApplication;

    NetworkSimulation& Simulation() const { return network.Simulation(); }
};

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : BannerView(AdNetworks::Current().AdMob(), std::move(unitId), size, position) {}

BannerView::BannerView(MobileAds& network, std::string unitId, AdSize size, AdPosition position)
    : state_(std::make_shared<State>(network, std::move(unitId), size, position)) {}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
    if (state_->destroyed) {
        return;
    }
    // Two quick calls get generations 1 and 2. The answer carrying 1 is then dropped in Answer,
    // and any refresh cycle of generation 1 ends at its next turn.
    const uint64_t generation = ++state_->generation;
    MobileAds::LoadAnswer answer = state_->network.DrawLoad(AdKind::Banner, state_->unitId);
    state_->Simulation().Deliver(answer.seconds,
                                 [state = state_, generation, failure = std::move(answer.failure)] {
                                     Answer(state, generation, failure);
                                 });
}

void BannerView::Answer(const std::shared_ptr<State>& state, uint64_t generation,
                        std::optional<std::string> failure) {
    if (state->destroyed || generation != state->generation) {
        return;
    }
    // A failed load leaves a strip from an earlier fill on screen but starts no refresh cycle. The
    // earlier cycle has ended too, since LoadAd raised the generation.
    if (failure) {
        state->failedToLoad.Raise(*failure);
        return;
    }
    // Only the first fill presents a strip; later fills keep using the same view.
    if (!state->view) {
        // The state owns the view, so a strong reference in the view's callback could keep both
        // alive in a circle.
        const std::weak_ptr<State> weak = state;
        NetworkSimulation::BannerCallbacks callbacks;
        callbacks.clicked = [weak] {
            if (const auto live = weak.lock()) {
                Clicked(live);
            }
        };
        const float scale = NetworkSimulation::kCanvasPerPoint;
        state->view = state->Simulation().PresentBanner(
            NetworkSimulation::BannerDescription(MobileAds::kSource, state->unitId,
                                                 state->position == AdPosition::Top
                                                     ? AdView::ScreenEdge::Top
                                                     : AdView::ScreenEdge::Bottom,
                                                 {static_cast<float>(state->size.width) * scale,
                                                  static_cast<float>(state->size.height) * scale},
                                                 false),
            std::move(callbacks));
    }
    // Zero or less means no refreshing, so Refresh is reached only with a positive interval.
    const double every = state->network.Behaviour(AdKind::Banner).refreshSeconds;
    if (every > 0.0) {
        state->Simulation().Deliver(every, [state, generation] { Refresh(state, generation); });
    }
    // Raised last, so a handler may call LoadAd or Destroy: the refresh queued above then finds a
    // newer generation or the flag and stops.
    state->loaded.Raise();
}

// A refresh cycle belongs to the load that filled; a later LoadAd starts its own.
void BannerView::Refresh(const std::shared_ptr<State>& state, uint64_t generation) {
    if (state->destroyed || generation != state->generation) {
        return;
    }
    const MobileAds::LoadAnswer answer = state->network.DrawLoad(AdKind::Banner, state->unitId);
    if (answer.failure) {
        state->failedToLoad.Raise(*answer.failure);
    } else {
        state->loaded.Raise();
    }
    // The next turn is queued after a failure as well. With an interval of 30, turns come about
    // 30, 60 and 90 seconds after the fill, whatever each one draws.
    const double every = state->network.Behaviour(AdKind::Banner).refreshSeconds;
    state->Simulation().Deliver(every, [state, generation] { Refresh(state, generation); });
}

void BannerView::Clicked(const std::shared_ptr<State>& state) {
    if (state->destroyed) {
        return;
    }
    // One click raises opening, then leavingApplication, then closed, the last two each in a
    // delivery of its own. The flag is checked again before each, because a handler may destroy
    // the banner in between.
    state->opening.Raise();
    // The player is away on the advertiser's page and comes back a little later.
    state->Simulation().Deliver(0.0, [state] {
        if (state->destroyed) {
            return;
        }
        state->leavingApplication.Raise();
        state->Simulation().Deliver(0.0, [state] {
            if (!state->destroyed) {
                state->closed.Raise(std::string(kClosedText));
            }
        });
    });
}

void BannerView::Destroy() {
    // Makes a second call harmless, as when the game destroys the banner and the destructor then
    // calls this again.
    if (state_->destroyed) {
        return;
    }
    // Queued deliveries are not cancelled; they see this flag when they run and return without
    // raising anything.
    state_->destroyed = true;
    if (state_->view) {
        state_->Simulation().DismissBanner(state_->view);
        state_->view.reset();
    }
}

const std::string& BannerView::UnitId() const {
    return state_->unitId;
}

// The events sit in the shared state from construction, so handlers can be added before the first
// load. No new raise starts once Destroy has run.
engine::Event<>& BannerView::OnAdLoaded() {
    return state_->loaded;
}
engine::Event<const std::string&>& BannerView::OnAdFailedToLoad() {
    return state_->failedToLoad;
}
engine::Event<>& BannerView::OnAdOpening() {
    return state_->opening;
}
engine::Event<const std::string&>& BannerView::OnAdClosed() {
    return state_->closed;
}
engine::Event<>& BannerView::OnAdLeavingApplication() {
    return state_->leavingApplication;
}

}  // namespace Nolt::advertisement::networks

/*
 * Draws the ads that the networks hand over and sends the player's taps back to them. PresentFor
 * registers the overlay, after which views arrive through Present and leave through Dismiss;
 * Update also polls them each frame, so an ad that ends without a Dismiss still disappears. One
 * full-screen view is held at a time, while banners collect in a list from which each screen edge
 * shows the newest open one.
 */
#include "app/AdOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "advertisement/networks/AdNetworks.h"
#include "engine/Panel.h"

namespace app {

namespace {

using Nolt::advertisement::networks::AdKind;

// The helpers here accept null for a part that was not bound, so the drawing code can run without
// checking each label and node.
void SetShown(engine::Node* node, bool shown) {
    if (node) {
        node->SetShown(shown);
    }
}

void SetShown(engine::Label* label, bool shown) {
    if (label) {
        label->GetNode().SetShown(shown);
    }
}

void SetText(engine::Label* label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

}  // namespace

AdOverlay& AdOverlay::Build(Screens& screens, engine::Node& root, TextLookup text) {
    engine::Node& layer = screens.Build("AdOverlay", root);
    auto& overlay = layer.AddComponent<AdOverlay>(std::move(text));
    ScreenBindings table;
    // Banner strips, sized and moved to their edge when a banner comes.
    for (const auto& [edge, at, strip] :
         {std::tuple{"top", AdView::ScreenEdge::Top, &overlay.topBanner},
          std::tuple{"bottom", AdView::ScreenEdge::Bottom, &overlay.bottomBanner}}) {
        // The edge name is the prefix of the screen's ids: "top" gives "topBanner",
        // "topSponsored", "topNetwork" and "topClose".
        const std::string name = edge;
        const AdView::ScreenEdge side = at;  // a lambda may not capture a structured binding
        table.Field(name + "Banner", strip->node)
            .Field(name + "Sponsored", strip->caption)
            .Field(name + "Network", strip->network)
            .Field(name + "Close", strip->closeButton)
            .Action(name + "Banner", [&overlay, side] { overlay.BannerTapped(side); })
            .Action(name + "Close", [&overlay, side] { overlay.BannerCloseTapped(side); });
    }
    // The full-screen ad: a darker shade than a popup's, the card in the middle, the countdown
    // where the close button will appear.
    table
        .Nodes("fullScreen",
               [&overlay](engine::Node& screen) {
                   screen.AddComponent<engine::Panel>(engine::Color{0.0f, 0.0f, 0.0f, 0.8f})
                       .blocksInput = true;
                   overlay.fullScreen = &screen;
               })
        .Field("sponsored", overlay.sponsored)
        .Field("network", overlay.network)
        .Field("reward", overlay.rewardNote)
        .Field("progressFill", overlay.progressFill)
        .Field("countdown", overlay.countdown)
        .Field("close", overlay.closeButton)
        .Action("ad", [&overlay] { overlay.AdTapped(); })
        .Action("close", [&overlay] { overlay.CloseTapped(); });
    screens.Bind(layer, table);
    return overlay;
}

// The presenter is cleared only if it is still this overlay; one that has since taken over keeps
// its place.
AdOverlay::~AdOverlay() {
    // The networks would go on presenting to an overlay that is gone.
    if (networks_ && networks_->Simulation().Presenter() == this) {
        networks_->SetPresenter(nullptr);
    }
}

// The networks are remembered for the destructor, which calls them, so they must outlive this
// overlay.
void AdOverlay::PresentFor(AdNetworks& networks) {
    networks_ = &networks;
    networks.SetPresenter(this);
}

// Null is ignored. A full-screen view takes the place of the one held before, while a banner goes
// to the end of the list, which is what makes it the newest.
void AdOverlay::Present(std::shared_ptr<AdView> view) {
    if (!view) {
        return;
    }
    if (view->IsFullScreen()) {
        fullScreenView_ = std::move(view);
        OpenFullScreen();
        return;
    }
    banners_.push_back(std::move(view));
    DrawBanners();
}

// Views are matched by address. One that is not held here removes nothing.
void AdOverlay::Dismiss(const AdView& view) {
    if (fullScreenView_.get() == &view) {
        CloseFullScreen();
        return;
    }
    std::erase_if(banners_,
                  [&view](const std::shared_ptr<AdView>& shown) { return shown.get() == &view; });
    DrawBanners();
}

void AdOverlay::Update(double) {
    if (fullScreenView_) {
        if (fullScreenView_->IsOpen()) {
            DrawFullScreen();
        } else {
            CloseFullScreen();
        }
    }
    DrawBanners();
}

// The view decides: when Close returns false, the ad stays up and nothing changes.
void AdOverlay::CloseTapped() {
    if (fullScreenView_ && fullScreenView_->Close()) {
        CloseFullScreen();
    }
}

void AdOverlay::AdTapped() {
    if (fullScreenView_) {
        fullScreenView_->Click();
    }
}

void AdOverlay::BannerTapped(AdView::ScreenEdge edge) {
    // The local pointer shares ownership, so the banner outlives its Click even if that takes it
    // out of banners_.
    if (const std::shared_ptr<AdView> banner = BannerAt(edge)) {
        banner->Click();
    }
}

void AdOverlay::BannerCloseTapped(AdView::ScreenEdge edge) {
    // The game decides whether the strip goes; until then it stays.
    if (const std::shared_ptr<AdView> banner = BannerAt(edge)) {
        banner->Close();
    }
}

// Asks for an open ad, not just a held one, so an ad that has ended but awaits the next Update
// does not use up the key.
bool AdOverlay::BackKey() {
    if (!FullScreenView()) {
        return false;
    }
    CloseTapped();
    return true;
}

std::shared_ptr<AdOverlay::AdView> AdOverlay::FullScreenView() const {
    return fullScreenView_ && fullScreenView_->IsOpen() ? fullScreenView_ : nullptr;
}

void AdOverlay::OpenFullScreen() {
    const AdView& view = *fullScreenView_;
    SetText(sponsored, Text("adsponsored"));
    SetText(network, view.Network());
    SetShown(rewardNote, view.Kind() == AdKind::RewardedVideo);
    // Filled in before the layer is shown, so the previous ad's progress and countdown do not
    // appear first.
    DrawFullScreen();
    SetShown(fullScreen, true);
}

void AdOverlay::DrawFullScreen() {
    const AdView& view = *fullScreenView_;
    if (progressFill) {
        progressFill->SetFillAmount(static_cast<float>(view.Progress()));
    }
    if (view.Kind() == AdKind::RewardedVideo) {
        SetText(rewardNote, Text(view.RewardEarned() ? "adrewarded" : "adreward"));
    }
    const bool closable = view.CloseButtonShown();
    SetShown(closeButton, closable);
    const std::optional<double> wait = view.SecondsUntilCloseButton();
    // Countdown and close button exclude each other. With no wait known, or none left, the
    // countdown is hidden even if the button is not shown yet.
    const bool counting = !closable && wait && *wait > 0.0;
    SetShown(countdown, counting);
    if (counting) {
        // Rounded up, so 4.2 seconds reads 5 and 0.3 reads 1; the text does not reach 0 while
        // counting.
        const int seconds = static_cast<int>(std::ceil(*wait));
        SetText(countdown,
                fmt::format("{} {}{}", Text("adclosein"), seconds, Text("adcloseinsec")));
    }
}

void AdOverlay::CloseFullScreen() {
    fullScreenView_.reset();
    SetShown(fullScreen, false);
}

void AdOverlay::DrawBanners() {
    // A banner whose network went without dismissing it is over too.
    std::erase_if(banners_, [](const std::shared_ptr<AdView>& shown) { return !shown->IsOpen(); });
    // When the newest banner at an edge ends, an older one still open there comes back into view.
    DrawStrip(topBanner, BannerAt(AdView::ScreenEdge::Top));
    DrawStrip(bottomBanner, BannerAt(AdView::ScreenEdge::Bottom));
}

void AdOverlay::DrawStrip(Strip& strip, const std::shared_ptr<AdView>& view) {
    if (!strip.node) {
        return;
    }
    if (!view) {
        strip.node->Hide();
        return;
    }
    // The strip takes the banner's size and hugs its edge of the canvas.
    const engine::Vec2 size = view->Describe().size;
    // Positions are measured from the middle of the canvas, with y growing downwards. On a canvas
    // 1280 high, a banner 100 high gets edgeY 590: the top strip sits at -590 and spans -640 to
    // -540.
    const float edgeY = (GetNode().size.y - size.y) / 2.0f;
    strip.node->size = size;
    strip.node->position = {0.0f, view->Describe().edge == AdView::ScreenEdge::Top ? -edgeY : edgeY,
                            0.0f};
    SetText(strip.caption, Text("adsponsored"));
    SetText(strip.network, view->Network());
    if (strip.closeButton) {
        // Puts the button 4 units inside the strip's right end: for a strip 320 wide and a button
        // 40 wide, 160 - 20 - 4 = 136.
        strip.closeButton->position.x = size.x / 2.0f - strip.closeButton->size.x / 2.0f - 4.0f;
        strip.closeButton->SetShown(view->CloseButtonShown());
    }
    strip.node->Show();
}

// Searches from the back of the list. Taps can come between two updates, before ended banners are
// erased, hence the IsOpen test.
std::shared_ptr<AdOverlay::AdView> AdOverlay::BannerAt(AdView::ScreenEdge edge) const {
    const auto newest = std::find_if(banners_.rbegin(), banners_.rend(),
                                     [edge](const std::shared_ptr<AdView>& shown) {
                                         return shown->IsOpen() && shown->Describe().edge == edge;
                                     });
    return newest == banners_.rend() ? nullptr : *newest;
}

// Without a lookup the id itself is shown.
std::string AdOverlay::Text(std::string_view id) const {
    return text ? text(id) : std::string(id);
}

}  // namespace app

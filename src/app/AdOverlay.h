#pragma once
// Puts the simulated networks' ads on the game's screen. A full-screen ad dims the whole
// canvas and swallows every tap but its own: a "sponsored" card with the network's name, a
// progress bar, a countdown and, once the network allows it, a close button. A banner is a
// strip along its edge of the screen until the game removes it.
//
// The overlay only draws what the view says each frame and reports the player's taps back to
// it; the networks decide everything else. Its nodes are those of screens/AdOverlay.json.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "advertisement/networks/AdPresenter.h"
#include "advertisement/networks/AdView.h"
#include "app/Screens.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"

namespace Nolt::advertisement::networks {
class AdNetworks;
}

namespace app {

class AdOverlay : public engine::Component, public Nolt::advertisement::networks::AdPresenter {
public:
    using AdView = Nolt::advertisement::networks::AdView;
    using AdNetworks = Nolt::advertisement::networks::AdNetworks;
    // Localized text by id; the scene passes the string table's lookup.
    using TextLookup = std::function<std::string(std::string_view)>;

    // The strip of one screen edge; it shows the newest banner at that edge.
    struct Strip {
        engine::Node* node = nullptr;
        engine::Label* caption = nullptr;
        engine::Label* network = nullptr;
        engine::Node* closeButton = nullptr;
    };

    // The layer of screens/AdOverlay.json under `root`, with the overlay bound to it.
    static AdOverlay& Build(Screens& screens, engine::Node& root, TextLookup text);

    AdOverlay() = default;
    explicit AdOverlay(TextLookup lookup) : text(std::move(lookup)) {}
    // Hands the networks back to their headless presenter.
    ~AdOverlay() override;

    // Presents the ads of `networks` from now on, until this overlay goes.
    void PresentFor(AdNetworks& networks);

    void Present(std::shared_ptr<AdView> view) override;
    void Dismiss(const AdView& view) override;

    // Follows the open ad: its progress, its countdown, its close button.
    void Update(double dt) override;

    // The player's taps. A close the network does not allow yet changes nothing.
    void CloseTapped();
    void AdTapped();
    void BannerTapped(AdView::ScreenEdge edge);
    void BannerCloseTapped(AdView::ScreenEdge edge);

    // The back key while a full-screen ad is up: it closes the ad when the close button is
    // shown and is used up either way, so nothing under the ad reacts. False when no
    // full-screen ad is up.
    bool BackKey();

    // The full-screen ad the player sees; null when there is none.
    std::shared_ptr<AdView> FullScreenView() const;

    TextLookup text;

    // The dimmed layer that carries the card, the countdown and the close button.
    engine::Node* fullScreen = nullptr;
    engine::Label* sponsored = nullptr;
    engine::Label* network = nullptr;
    engine::Label* rewardNote = nullptr;
    engine::Picture* progressFill = nullptr;
    engine::Label* countdown = nullptr;
    engine::Node* closeButton = nullptr;

    Strip topBanner;
    Strip bottomBanner;

private:
    void OpenFullScreen();
    void DrawFullScreen();
    void CloseFullScreen();
    void DrawBanners();
    void DrawStrip(Strip& strip, const std::shared_ptr<AdView>& view);
    // The newest open banner at `edge`; null when there is none.
    std::shared_ptr<AdView> BannerAt(AdView::ScreenEdge edge) const;
    std::string Text(std::string_view id) const;

    AdNetworks* networks_ = nullptr;
    std::shared_ptr<AdView> fullScreenView_;
    std::vector<std::shared_ptr<AdView>> banners_;
};

}  // namespace app

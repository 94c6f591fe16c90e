#pragma once
// Puts the simulated networks' ads on screen. The networks call Present when an ad appears
// and Dismiss when it goes; a presenter draws the view it is given (reading it every frame)
// and reports the player's close and click taps back through the view. The window's
// full-screen overlay implements it, and HeadlessPresenter does for runs without a window.

#include <memory>

#include "advertisement/networks/AdView.h"

namespace Nolt::advertisement::networks {

class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    // A full-screen ad opened or a banner appeared. At most one full-screen view is open at a
    // time; banners may be on screen beside it.
    virtual void Present(std::shared_ptr<AdView> view) = 0;

    // The view is gone for good: a full-screen ad the player closed (in a later frame than
    // the close) or a banner the game removed. The view has ended by now.
    virtual void Dismiss(const AdView& view) = 0;
};

}  // namespace Nolt::advertisement::networks

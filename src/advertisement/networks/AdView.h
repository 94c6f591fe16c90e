#pragma once
// One ad on screen as a presenter sees it: what it is, where it goes and how far it has played.
// The networks own the timing; a presenter reads the view every frame (Elapsed, Progress,
// CloseButtonShown) to draw it and reports only what the player does: Close and Click.
//
// Views are shared: the network keeps one while the ad runs and the presenter keeps it until
// Dismiss. Once the ad is over (closed, removed, or its network gone) the view stops its clock
// and Close and Click do nothing, so a presenter may hold on to it safely.

#include <functional>
#include <optional>
#include <string>

#include "advertisement/networks/AdKind.h"
#include "engine/LoopTime.h"
#include "engine/Vec2.h"

namespace Nolt::advertisement::networks {

class AdView {
public:
    enum class ScreenEdge { Top, Bottom };

    struct Description {
        AdKind kind = AdKind::Interstitial;
        std::string network;  // the source: "Admob", "TopOn" or "Unity"
        std::string unitId;
        // Full-screen ads: the video's length in seconds.
        double videoSeconds = 0.0;
        // Seconds into the ad at which the close button appears; none: it never does (most
        // banners). For a video the viewer may not leave early this is the video's length.
        std::optional<double> closeButtonSeconds;
        // Rewarded videos: seconds into the video at which the reward is earned.
        std::optional<double> rewardSeconds;
        // Banners: the screen edge and the strip's size in canvas units.
        ScreenEdge edge = ScreenEdge::Bottom;
        engine::Vec2 size;
    };

    // What the network does when the player acts; either may be empty.
    struct Handlers {
        std::function<void()> closed;
        std::function<void()> clicked;
    };

    // The clock starts now. `time` must outlive the view's open life (End detaches it).
    AdView(Description description, const engine::LoopTime& time, Handlers handlers = {});
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    const Description& Describe() const { return description_; }
    AdKind Kind() const { return description_.kind; }
    bool IsFullScreen() const { return description_.kind != AdKind::Banner; }
    const std::string& Network() const { return description_.network; }
    const std::string& UnitId() const { return description_.unitId; }

    // Until the player closed a full-screen ad, or the network took the ad away.
    bool IsOpen() const { return open_; }

    // Game seconds since the ad appeared; a video's stops at its length, and every clock stops
    // when the ad is over.
    double Elapsed() const;
    // Elapsed / video length, 0 to 1; always 0 for a banner.
    double Progress() const;
    bool CloseButtonShown() const;
    // 0 once the close button is shown; none when it never will be.
    std::optional<double> SecondsUntilCloseButton() const;
    // A rewarded video whose reward moment has passed.
    bool RewardEarned() const;

    // The player tapped the close button. False, and nothing happens, while it is not shown or
    // once the ad is over. A full-screen view ends here (its network dismisses it in a later
    // frame); a banner stays until the game removes it.
    bool Close();
    // The player tapped the ad. Nothing once it is over.
    void Click();

    // The network's side: the ad is over; the clock stops and the handlers are dropped.
    void End();

private:
    void Freeze();

    Description description_;
    const engine::LoopTime* time_;
    Handlers handlers_;
    double openedAt_;
    double frozenElapsed_ = 0.0;
    bool open_ = true;
    bool clockRuns_ = true;
};

}  // namespace Nolt::advertisement::networks

#pragma once
// The machinery the three simulated network SDKs share: game time, the random draws that decide
// how a load or a show goes, the queue of callbacks and the ads on screen.
//
// Every callback an SDK makes goes through Deliver and reaches the game on the game thread in
// a later frame than the call that caused it, never inside that call: Poll, run once a frame
// (Run is the frame task that does it), hands over what is due.
//
// Unit ids with these words in them behave the same in every mode, for tests and trials:
// "nofill" never fills, "error" always fails to load, "showfail" loads but never shows. An
// empty unit id fails to load.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "advertisement/networks/AdPresenter.h"
#include "advertisement/networks/AdView.h"
#include "advertisement/networks/NetworkSettings.h"
#include "engine/LoopTime.h"
#include "engine/Random.h"
#include "engine/Task.h"

namespace Nolt::advertisement::networks {

class NetworkSimulation {
public:
    // The screen ads are laid out on: the game's canvas.
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;
    // Banner sizes in density-independent points, in canvas units (a 360-point-wide phone).
    static constexpr float kCanvasPerPoint = 1.5f;

    static constexpr std::string_view kNoFillMarker = "nofill";
    static constexpr std::string_view kErrorMarker = "error";
    static constexpr std::string_view kShowFailMarker = "showfail";

    struct Options {
        uint64_t seed = 1;
        // Every load answers after the shortest latency of its range instead of a drawn one.
        bool fixedLatency = false;

        // The game: a fresh seed and drawn latencies.
        static Options Live();
        // Tests: a fixed seed and fixed latencies, so every run goes the same way.
        static Options Deterministic(uint64_t seed = 1);
    };

    enum class LoadResult { Filled, NoFill, Error };
    struct LoadOutcome {
        LoadResult result = LoadResult::Filled;
        double seconds = 0.0;  // when the answer comes
    };

    // What a full-screen ad tells its SDK, each in a later frame than its cause. Any may be
    // empty.
    struct FullScreenCallbacks {
        std::function<void()> opened;      // the ad is on screen
        std::function<void()> rewarded;    // rewarded videos: the reward moment was reached
        std::function<void()> videoEnded;  // the video played to its end
        std::function<void()> clicked;     // the player tapped the ad
        // The player closed the ad and it is gone; `completed` when the video had ended,
        // `rewarded` when the reward came.
        std::function<void(bool completed, bool rewarded)> closed;
    };

    struct BannerCallbacks {
        std::function<void()> clicked;
        std::function<void()> closeTapped;  // banners with a close button only
    };

    NetworkSimulation(const engine::LoopTime& time, NetworkSettings settings, Options options);
    NetworkSimulation(const NetworkSimulation&) = delete;
    NetworkSimulation& operator=(const NetworkSimulation&) = delete;
    // Ends every view still on screen and drops what is still queued.
    ~NetworkSimulation();

    const NetworkSettings& Settings() const { return settings_; }
    const engine::LoopTime& Time() const { return time_; }
    double Now() const { return time_.Now(); }

    // Queues `delivery` for the first Poll in a later frame once `delaySeconds` of game time
    // have passed. Due deliveries go in order of due time, then of queueing.
    void Deliver(double delaySeconds, std::function<void()> delivery);
    // Runs what is due. Deliveries queued during the poll wait for a later frame.
    void Poll();
    // Polls once a frame, for as long as the task runs.
    engine::Task Run();
    std::size_t PendingCount() const { return queue_.size(); }

    // How one load of `unitId` goes. `testMode` ads always fill, unless the unit id says
    // otherwise.
    LoadOutcome DrawLoad(const NetworkSettings::Kind& kind, std::string_view unitId,
                         bool testMode = false);
    // Whether one show of a loaded ad fails.
    bool DrawShowError(const NetworkSettings::Kind& kind, std::string_view unitId,
                       bool testMode = false);

    // The view of a full-screen ad of `kind` served with `behaviour`.
    static AdView::Description FullScreenDescription(std::string_view network, AdKind kind,
                                                     const NetworkSettings::Kind& behaviour,
                                                     std::string_view unitId);
    // The view of a banner strip; `closeButton` for banners the player may close.
    static AdView::Description BannerDescription(std::string_view network, std::string_view unitId,
                                                 AdView::ScreenEdge edge, engine::Vec2 size,
                                                 bool closeButton);

    // Null: ads are not drawn anywhere and full-screen ads are never closed.
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    AdPresenter* Presenter() const { return presenter_; }

    // A full-screen ad is opening or open; another cannot be shown until it is gone.
    bool FullScreenBusy() const { return static_cast<bool>(fullScreen_); }

    // Opens a full-screen view in a later frame and runs it: the reward at its moment, the
    // video's end, clicks, and the close the presenter reports. False, and nothing happens,
    // while another full-screen ad is busy.
    bool ShowFullScreen(AdView::Description description, FullScreenCallbacks callbacks);

    // Puts a banner on screen at once; it stays until DismissBanner.
    std::shared_ptr<AdView> PresentBanner(AdView::Description description,
                                          BannerCallbacks callbacks);
    void DismissBanner(const std::shared_ptr<AdView>& view);

private:
    struct Entry {
        uint64_t frame;  // the frame it was queued in
        std::function<void()> delivery;
    };
    struct FullScreenShow;

    bool Happens(double rate);
    double Latency(const NetworkSettings::Kind& kind);

    void Open(const std::shared_ptr<FullScreenShow>& show);
    void ReachReward(const std::shared_ptr<FullScreenShow>& show);
    void ReachEnd(const std::shared_ptr<FullScreenShow>& show);
    void CloseTapped(const std::shared_ptr<FullScreenShow>& show);
    void Finish(const std::shared_ptr<FullScreenShow>& show, bool completed, bool rewarded);
    void Forget(const AdView& view);

    const engine::LoopTime& time_;
    NetworkSettings settings_;
    Options options_;
    engine::Random random_;
    // Keyed by due time and queueing order.
    std::map<std::pair<double, uint64_t>, Entry> queue_;
    uint64_t nextSerial_ = 0;

    AdPresenter* presenter_ = nullptr;
    std::shared_ptr<FullScreenShow> fullScreen_;
    std::vector<std::weak_ptr<AdView>> onScreen_;
};

}  // namespace Nolt::advertisement::networks

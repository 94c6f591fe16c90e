#pragma once
// The free-diamonds panel: a daily claim that comes back on each new calendar day, as a web
// time service tells it, and a series of rewarded videos that each pay diamonds until the
// series is full, after which a cool-down counted from the last video must pass. The panel
// shows the claim button while the claim is available, else the video button with its
// caption or the cool-down time left.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/TaskHandle.h"
#include "rewards/RewardedVideo.h"
#include "state/Database.h"

namespace engine {
class TaskScheduler;
class WebClient;
class WebRequest;
}  // namespace engine

namespace rewards {

class GetFreeCoin : public engine::Component, public engine::Lifecycle {
public:
    // All three must outlive the panel.
    GetFreeCoin(engine::TaskScheduler& scheduler, const engine::Clock& clock,
                engine::WebClient& web);

    // Binds the save record's free-reward data and asks for the time. Once, after wiring.
    void Start() override;
    // Back from the background: asks for the time again, which restarts a cool-down from
    // its time stamp.
    void ReturnToForeground() override;
    // Into the background: the cool-down and a time request in flight stop; the next
    // return picks them up from the save record.
    void SendToBackground() override;

    // The daily claim button.
    void GetFreeCash();
    // The video button.
    void WatchAdsFreeCash();
    // Brings the buttons, captions and badges in line with the record, and starts the
    // cool-down once the series is full.
    void FreeCashValidate();

    // Opens (with the "Popup" sound) or closes the panel.
    void ShowPopup(bool value);

    // Whether the time request of the last Start or return is still out.
    bool AskingForTime() const { return initializing_.IsRunning(); }

    // The cool-down countdown runs.
    bool cooldown = false;
    engine::TaskHandle cooldowing;
    // The last time the time service told (or the device clock, when none is set).
    std::optional<engine::WallTime> currentTime;
    // The save record's, bound by Start.
    state::FreeCoinData* freeCoinData = nullptr;

    // The hub's, taken by Start, when left null.
    const economy::Configuration* config = nullptr;
    state::Database* database = nullptr;
    // Where the time service answers; unset, the device clock tells the day.
    std::optional<std::string> timeUrl;

    engine::Node* popup = nullptr;
    engine::Label* watchAdsRemaining = nullptr;
    engine::Node* watchAdsLabel = nullptr;
    engine::Node* freeCashButton = nullptr;
    engine::Node* watchAdsButton = nullptr;
    // Attention badges elsewhere on screen, shown while the daily claim waits.
    std::vector<engine::Node*> notification;
    RewardedVideo video = RewardedVideo::FromAdsControl();

private:
    engine::Task Initialize();
    engine::Task Cooldown();
    // The time the service answered with; nothing (with a log line) when it failed or did
    // not answer with a time.
    static std::optional<engine::WallTime> ServiceTime(const engine::WebRequest& request);
    void RenewDailyClaim(engine::WallTime now);
    void EndElapsedSeries(engine::WallTime now);
    // A stored time stamp; an empty or unreadable one is taken as `now` and written so.
    engine::WallTime Stamp(std::string& stamp, engine::WallTime now) const;
    bool SeriesFull() const;
    void OnVideoPlayed(bool rewarded);
    void GiveDiamonds();
    void Warn(std::string text);

    const engine::Clock& clock_;
    engine::WebClient& web_;
    engine::TaskGroup tasks_;
    engine::TaskHandle initializing_;
    std::shared_ptr<engine::WebRequest> request_;
    // Lets a video callback that outlives this panel do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rewards

#pragma once
// The game's one way to ads: it starts the framework when it wakes, keeps the rewarded video
// "gethint_rv" loading, and turns "play a rewarded video and tell me how it went" into
// framework calls, listening to the placements and matching their events to pending requests.
//
// Every accepted request ends exactly once: when the ad finishes (rewarded or not), or with
// no reward when the video could not be shown or failed, so a later request is never blocked.
// The player always learns how it went: the ad itself, or a notice saying there was no video
// or that it was closed before its reward.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "advertisement/AdvertListener.h"
#include "engine/Component.h"
#include "engine/TaskGroup.h"

namespace engine {
class TaskScheduler;
}

namespace advertisement {

// One pending rewarded-video request.
class AdsBlock {
public:
    explicit AdsBlock(std::function<void(bool)> onVideoPlay)
        : onVideoPlay(std::move(onVideoPlay)) {}

    void reward() { ifReward = true; }

    bool ifReward = false;
    std::function<void(bool)> onVideoPlay;
};

class AdsControl : public engine::Component, public Nolt::advertisement::AdvertListener {
public:
    static constexpr std::string_view TAG = "AdsControl adver";
    static constexpr std::string_view AD_PLACENAME_INTERSITITAL = "levelend_it";
    static constexpr std::string_view AD_PLACENAME_REWARDHINT = "gethint_rv";
    // Text ids of the notices: no video to show, and a video closed before its reward.
    static constexpr std::string_view NOTICE_NO_VIDEO = "noavatm";
    static constexpr std::string_view NOTICE_CLOSED_EARLY = "adclosedearly";

    // The framework's server refresh runs on `tasks` and ends with this object.
    explicit AdsControl(engine::TaskScheduler& tasks);
    ~AdsControl() override;

    // The live instance; null before the first one woke or after it went.
    static AdsControl* Instance();

    // Call once, right after attaching, before the scene's other components start. A second
    // AdsControl destroys its node here.
    void Awake();

    // True when a rewarded video is ready and its placement would show it; otherwise a load
    // is started, unless the placement refuses to show (switched off, or not started often
    // enough yet), which no load would change.
    bool GetRewardAvailable();
    // True when a show was accepted; otherwise a load may have been started.
    bool ShowRewardVideo(std::string_view placement);
    // Plays a rewarded video and calls `onVideoPlayed` once, with whether it earned the
    // reward. Refused, with no call, while a request for the placement is pending.
    void PlayDelegateRewardVideo(std::function<void(bool)> onVideoPlayed,
                                 std::optional<std::string> placement = std::nullopt);

    void onAdLoaded(int type, const std::string& position) override;
    void onAdShowed(int type, const std::string& position) override;
    void onAdClicked(int type, const std::string& position) override;
    void onAdRewarded(int type, const std::string& position) override;
    void onAdError(int type, const std::string& position, const std::string& error) override;
    void onAdFinished(int type, const std::string& position) override;

    // Banners, the legacy ad hooks and rating are not used by this game.
    void RequestBanner() {}
    void ShowBanner() {}
    void HideBanner() {}
    void showAds() {}
    void ShowFB() {}
    void RateMyGame() {}
    void HandleInterstialAdClosed() {}

    bool IsPending(std::string_view placement) const;

    // Shows the player a notice by its text id; the scene points it at the toast. Unset, the
    // notices are only logged.
    std::function<void(std::string_view id)> notice;

private:
    // Ends the request pending under `placement`, if any; it is gone before the callback runs,
    // so the callback may ask again. False when nothing was pending.
    bool endRequest(const std::string& placement, bool ifReward);
    // Whether the placement exists and would show an ad now.
    static bool showAllowed(std::string_view placement);
    void say(std::string_view id);
    static void log(std::string_view message);

    engine::TaskGroup m_tasks;
    std::map<std::string, AdsBlock, std::less<>> m_onVideoPlayList;
};

}  // namespace advertisement

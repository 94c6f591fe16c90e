#pragma once
// What the simulated TopOn SDK tells about rewarded videos. It keeps one rewarded-video
// listener: every rewarded callback goes to the one set last, whatever unit id it carries.

#include <string>

namespace Nolt::advertisement::networks {

class TopOnRewardedVideoListener {
public:
    virtual ~TopOnRewardedVideoListener() = default;

    virtual void onRewardedVideoAdLoaded(const std::string& unitId) = 0;
    virtual void onRewardedVideoAdLoadFail(const std::string& unitId, const std::string& code,
                                           const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayStart(const std::string& unitId) = 0;
    virtual void onRewardedVideoAdPlayEnd(const std::string& unitId) = 0;
    // Show found nothing ready, another full-screen ad was up, or the video failed to play.
    virtual void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                           const std::string& message) = 0;
    // The player closed the video; `isReward` when the reward came before.
    virtual void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& unitId) = 0;
    // The video reached its reward moment.
    virtual void onReward(const std::string& unitId) = 0;
};

}  // namespace Nolt::advertisement::networks

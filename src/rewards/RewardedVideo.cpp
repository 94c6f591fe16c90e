/*
 * Wires the two hooks to the ad bridge and guards calls through unset hooks.
 */
#include "rewards/RewardedVideo.h"

#include <utility>

#include "advertisement/AdsControl.h"

namespace rewards {

RewardedVideo RewardedVideo::FromAdsControl() {
    RewardedVideo video;
    video.available = [] {
        advertisement::AdsControl* ads = advertisement::AdsControl::Instance();
        return ads != nullptr && ads->GetRewardAvailable();
    };
    video.play = [](Played played) {
        // Without a bridge the callback is dropped uncalled, so a caller must not count on hearing
        // back after Play.
        if (advertisement::AdsControl* ads = advertisement::AdsControl::Instance()) {
            ads->PlayDelegateRewardVideo(std::move(played));
        }
    };
    return video;
}

bool RewardedVideo::Available() const {
    return available && available();
}

void RewardedVideo::Play(Played played) const {
    if (play) {
        play(std::move(played));
    }
}

}  // namespace rewards

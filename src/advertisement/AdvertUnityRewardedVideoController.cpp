/*
 * Sets up the Unity interstitial controller under the rewarded-video ad type and tag, and
 * overrides its hook for an ad watched to the end; loading, showing and Unity's callbacks run
 * through the inherited code.
 */
#include "advertisement/AdvertUnityRewardedVideoController.h"

#include <utility>

#include "advertisement/networks/UnityAds.h"

namespace Nolt::advertisement {

AdvertUnityRewardedVideoController::AdvertUnityRewardedVideoController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug)
    : AdvertUnityInterstitialController(
          entry, std::move(appName), std::move(appDesc), ifDebug,
          Identity{ADTYPE_REWARDVIDEO, networks::UnityAds::kSource, TAG, {}}) {}

void AdvertUnityRewardedVideoController::onWatched() {
    // The reward goes out before the finish, so a receiver of the finish has already been told of
    // it.
    baseOnRewarded("AdvertUnityInterstitial Finished");
    baseOnFinish("AdvertUnityInterstitial Finished");
}

}  // namespace Nolt::advertisement

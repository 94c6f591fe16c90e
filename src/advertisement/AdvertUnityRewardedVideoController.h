#pragma once
// A Unity Ads rewarded-video placement: the interstitial controller's behaviour, except that a
// video watched to the end grants the reward before it finishes.

#include <string>
#include <string_view>

#include "advertisement/AdvertUnityInterstitialController.h"

namespace Nolt::advertisement {

class AdvertUnityRewardedVideoController : public AdvertUnityInterstitialController {
public:
    static constexpr std::string_view TAG = "UnityRewardController adver";

    AdvertUnityRewardedVideoController(const nlohmann::ordered_json& entry, std::string appName,
                                       std::string appDesc, bool ifDebug);

protected:
    void onWatched() override;
};

}  // namespace Nolt::advertisement

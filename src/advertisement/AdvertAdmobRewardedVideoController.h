#pragma once
// An AdMob rewarded-video unit. Each load makes a fresh ad object; an ad of the previous one
// still on screen plays out and reports. A show that fails reports an error, so a rewarded
// request never waits on it. In debug mode it runs on AdMob's published test unit.

#include <memory>
#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"

namespace Nolt::advertisement {

namespace networks {
class MobileAds;
class RewardedAd;
}  // namespace networks

class AdvertAdmobRewardedVideoController : public AdvertBaseController {
public:
    static constexpr std::string_view TAG = "AdmobRewaredController";
    // AdMob's test interstitial unit serves the rewarded controller too.
    static constexpr std::string_view TEST_UNIT_ID = "ca-app-pub-3940256099942544/1033173712";

    AdvertAdmobRewardedVideoController(const nlohmann::ordered_json& entry, std::string appName,
                                       std::string appDesc, bool ifDebug);
    ~AdvertAdmobRewardedVideoController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;

private:
    void bindCallbacks();

    networks::MobileAds& m_network;
    std::unique_ptr<networks::RewardedAd> m_rewardedAd;
};

}  // namespace Nolt::advertisement

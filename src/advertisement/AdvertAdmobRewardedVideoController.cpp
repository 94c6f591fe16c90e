/*
 * Drives one rewarded ad object per load and reports its events to the base controller. Load
 * creates the object, binds the handlers and sends the request, and show plays that same object
 * once the base agrees. Earning the reward and closing the ad reach the base as two separate
 * calls, so a closed ad alone says nothing about a reward.
 */
#include "advertisement/AdvertAdmobRewardedVideoController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/MobileAds.h"
#include "advertisement/networks/RewardedAd.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

// The identity names the ad type, network, log tag and test unit for the base; the base is built
// first, so its m_context is ready when m_network is set.
AdvertAdmobRewardedVideoController::AdvertAdmobRewardedVideoController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug)
    : AdvertBaseController(
          entry, std::move(appName), std::move(appDesc), ifDebug,
          Identity{ADTYPE_REWARDVIDEO, networks::MobileAds::kSource, TAG, TEST_UNIT_ID}),
      m_network(m_context.Networks().AdMob()) {}

// Kept in this file, where RewardedAd is a complete type that unique_ptr can delete.
AdvertAdmobRewardedVideoController::~AdvertAdmobRewardedVideoController() = default;

bool AdvertAdmobRewardedVideoController::load(engine::Node* owner,
                                              AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    // While a load is running, further calls return true and leave its ad object alone; replacing
    // it here would drop the request in flight.
    if (m_state == STATE_LOADING) {
        return true;
    }
    m_state = STATE_LOADING;
    // The new ad is built before the assignment releases the old one, and it starts without
    // handlers, so bindCallbacks must follow.
    m_rewardedAd = std::make_unique<networks::RewardedAd>(m_network, ID());
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTAdAdmobRewardVideoController load with " + ID());
    bindCallbacks();
    m_rewardedAd->LoadAd(networks::AdRequest{});
    baseOnRequest();
    return true;
}

void AdvertAdmobRewardedVideoController::bindCallbacks() {
    m_rewardedAd->OnAdLoaded().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "RewardVideo onInteractionAdLoad");
        baseOnLoaded();
    }));
    m_rewardedAd->OnAdFailedToLoad().Add(whileAlive([this](const std::string& message) {
        logOwn(NOLTUtil::LOG_TYPE_ERROR, "RewardVideo onError message " + message);
        baseOnError(message);
    }));
    m_rewardedAd->OnAdOpening().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdShow");
        baseOnShowed();
    }));
    // A failed show ends in baseOnError just like a failed load; the log text is what tells the
    // two apart.
    m_rewardedAd->OnAdFailedToShow().Add(whileAlive([this](const std::string& message) {
        logOwn(NOLTUtil::LOG_TYPE_ERROR, "Rewardvideo onErrorShow message " + message);
        baseOnError(message);
    }));
    // The reward is passed on as text, and the ad is not finished by it: baseOnFinish waits for
    // the close event.
    m_rewardedAd->OnUserEarnedReward().Add(whileAlive([this](const networks::Reward& reward) {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdReward");
        baseOnRewarded(reward.ToString());
    }));
    m_rewardedAd->OnAdClosed().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdClosed");
        baseOnFinish("AdClosed");
    }));
}

bool AdvertAdmobRewardedVideoController::Loaded() {
    // Both sides must agree: the base's own view and the network's. The null test covers a call
    // made before the first load.
    return AdvertBaseController::Loaded() && m_rewardedAd && m_rewardedAd->IsLoaded();
}

bool AdvertAdmobRewardedVideoController::show(engine::Node* owner,
                                              AdvertControllerListener* listener) {
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    m_rewardedAd->Show();
    return true;
}

}  // namespace Nolt::advertisement

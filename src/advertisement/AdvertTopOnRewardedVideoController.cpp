/*
 * Runs one rewarded-video unit from request to reward. load and show go through the base before
 * the unit ID reaches the network, and the listener callbacks translate the network's answers into
 * baseOn events. The reward and the close are separate events: onReward reports what was earned,
 * while onRewardedVideoAdPlayClosed ends the show. m_state holds back a second request while one
 * is pending and is part of the loaded test.
 */
#include "advertisement/AdvertTopOnRewardedVideoController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/TopOnSdk.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

AdvertTopOnRewardedVideoController::AdvertTopOnRewardedVideoController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug)
    : AdvertBaseController(entry, std::move(appName), std::move(appDesc), ifDebug,
                           Identity{ADTYPE_REWARDVIDEO, networks::TopOnSdk::kSource, TAG, {}}),
      m_network(m_context.Networks().TopOn()) {
    m_network.RewardedVideo().SetListener(this);
}

// Clears the slot when it still points here, so the network keeps no pointer to a destroyed
// controller. When a newer controller has registered, its registration stays.
AdvertTopOnRewardedVideoController::~AdvertTopOnRewardedVideoController() {
    if (m_network.RewardedVideo().Listener() == this) {
        m_network.RewardedVideo().SetListener(nullptr);
    }
}

bool AdvertTopOnRewardedVideoController::load(engine::Node* owner,
                                              AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    // Checked after the base load, so a repeated call can still hand over a new owner and listener
    // while the earlier request carries on.
    if (m_state == STATE_LOADING) {
        return true;
    }
    m_state = STATE_LOADING;
    m_network.RewardedVideo().Load(ID());
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTTopOnRewardVideoController load with " + ID());
    baseOnRequest();
    return true;
}

// Logs the ID and the numeric state on each call, before testing, so a refusal can be traced to
// the state it saw. A state equal to STATE_LOADING gives false.
bool AdvertTopOnRewardedVideoController::Loaded() {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTTopOnRewardVideoController ID " + ID() +
                                         " isLoaded called state " + std::to_string(m_state));
    return AdvertBaseController::Loaded() && m_state > STATE_LOADING;
}

bool AdvertTopOnRewardedVideoController::show(engine::Node* owner,
                                              AdvertControllerListener* listener) {
    // When the base refuses, the network is never asked and the caller gets false.
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    m_network.RewardedVideo().Show(ID());
    return true;
}

void AdvertTopOnRewardedVideoController::onRewardedVideoAdLoaded(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "RewardVideo onInteractionAdLoad " + unitId);
    baseOnLoaded();
}

void AdvertTopOnRewardedVideoController::onRewardedVideoAdLoadFail(const std::string&,
                                                                   const std::string&,
                                                                   const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "RewardVideo onError message " + message);
    baseOnError(message);
}

void AdvertTopOnRewardedVideoController::onRewardedVideoAdPlayStart(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdShow " + unitId);
    baseOnShowed();
}

// Logged without a base event: playback has ended but the ad is still to be closed, and the close
// is what finishes the show.
void AdvertTopOnRewardedVideoController::onRewardedVideoAdPlayEnd(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Developer onRewardedVideoAdPlayEnd------ " + unitId);
}

// A failed playback takes the same baseOnError path as a failed load, so the base hears a message
// but not which of the two it was, nor the code.
void AdvertTopOnRewardedVideoController::onRewardedVideoAdPlayFail(const std::string&,
                                                                   const std::string&,
                                                                   const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "Rewardvideo onErrorShow message " + message);
    baseOnError(message);
}

// The reward flag is left unnamed because it changes nothing here; a skipped video and a fully
// watched one both finish with the same text.
void AdvertTopOnRewardedVideoController::onRewardedVideoAdPlayClosed(const std::string& unitId,
                                                                     bool) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdClosed " + unitId);
    // Closed with or without the reward: the reward event, when it came, said so already.
    baseOnFinish("onRewardedVideoAdPlayClosed");
}

void AdvertTopOnRewardedVideoController::onRewardedVideoAdPlayClicked(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdClicked " + unitId);
    baseOnClicked();
}

// The sole place where this controller reports a reward. The base is given the fixed text, not the
// unit ID, and the show stays open until the close callback.
void AdvertTopOnRewardedVideoController::onReward(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Rewardvideo onAdReward " + unitId);
    baseOnRewarded("onReward");
}

}  // namespace Nolt::advertisement

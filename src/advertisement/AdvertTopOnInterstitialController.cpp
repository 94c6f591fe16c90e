/*
 * Connects one interstitial unit to the base class's life cycle. Calls go downwards: load and show
 * let the base act first and then pass the unit ID to the network. Results come back up through
 * the listener callbacks, where load, failure, show, click and close each become one baseOn event
 * and the video callbacks merely log. m_state links the two directions, since load sets it and
 * Loaded reads it.
 */
#include "advertisement/AdvertTopOnInterstitialController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/TopOnSdk.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

AdvertTopOnInterstitialController::AdvertTopOnInterstitialController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug)
    : AdvertBaseController(entry, std::move(appName), std::move(appDesc), ifDebug,
                           Identity{ADTYPE_INTERSTITIAL, networks::TopOnSdk::kSource, TAG, {}}),
      m_network(m_context.Networks().TopOn()) {
    // Takes the slot at construction, before any load, so the answer to the first request finds a
    // listener in place.
    m_network.Interstitial().SetListener(this);
}

// The comparison matters when controllers overlap. If A is made, then B, the slot holds B;
// destroying A must leave it alone, while destroying B empties it so that no pointer to a dead
// object stays behind.
AdvertTopOnInterstitialController::~AdvertTopOnInterstitialController() {
    if (m_network.Interstitial().Listener() == this) {
        m_network.Interstitial().SetListener(nullptr);
    }
}

bool AdvertTopOnInterstitialController::load(engine::Node* owner,
                                             AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    // Calling load again during a request still reaches the base with the latest owner and
    // listener, yet sends nothing new to the network and still returns true.
    if (m_state == STATE_LOADING) {
        return true;
    }
    // Set before the request goes out: if the network answered from inside Load, setting it
    // afterwards would overwrite the state left by that answer.
    m_state = STATE_LOADING;
    m_network.Interstitial().Load(ID());
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTTopOnInterstitialController load with " + ID());
    baseOnRequest();
    return true;
}

// Two conditions: the base test comes first, and when it fails m_state is not looked at. A
// controller with its request still pending sits at STATE_LOADING and so counts as not loaded.
bool AdvertTopOnInterstitialController::Loaded() {
    return AdvertBaseController::Loaded() && m_state > STATE_LOADING;
}

// A true result means the base accepted and the network was asked to show; the opening itself is
// reported later by onInterstitialAdShow.
bool AdvertTopOnInterstitialController::show(engine::Node* owner,
                                             AdvertControllerListener* listener) {
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    m_network.Interstitial().Show(ID());
    return true;
}

void AdvertTopOnInterstitialController::onInterstitialAdLoad(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onInteractionAdLoad " + unitId);
    baseOnLoaded();
}

// The error code is dropped; the log and the base receive the message alone.
void AdvertTopOnInterstitialController::onInterstitialAdLoadFail(const std::string&,
                                                                 const std::string&,
                                                                 const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "Interstitial onError message " + message);
    baseOnError(message);
}

void AdvertTopOnInterstitialController::onInterstitialAdShow(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onAdShow " + unitId);
    baseOnShowed();
}

void AdvertTopOnInterstitialController::onInterstitialAdFailedToShow(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "Developer callback onInterstitialAdFailedToShow :" + unitId);
}

void AdvertTopOnInterstitialController::onInterstitialAdStartPlayingVideo(
    const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG,
           "Developer callback onInterstitialAdStartPlayingVideo :" + unitId);
}

// The end of the video is not the end of the show. onInterstitialAdClose reports the finish, and
// doing it here as well would finish the same show twice.
void AdvertTopOnInterstitialController::onInterstitialAdEndPlayingVideo(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG,
           "Developer callback onInterstitialAdEndPlayingVideo :" + unitId);
}

void AdvertTopOnInterstitialController::onInterstitialAdFailedToPlayVideo(
    const std::string& unitId, const std::string& code, const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "Developer callback onInterstitialAdFailedToPlayVideo :" +
                                         unitId + "--code:" + code + "--msg:" + message);
}

void AdvertTopOnInterstitialController::onInterstitialAdClick(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onAdLeftApplication " + unitId);
    baseOnClicked();
}

void AdvertTopOnInterstitialController::onInterstitialAdClose(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onAdClosed " + unitId);
    baseOnFinish("AdClosed");
}

}  // namespace Nolt::advertisement

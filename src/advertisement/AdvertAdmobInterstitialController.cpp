/*
 * Drives one interstitial ad object per load and passes its events to the base controller. A load
 * drops the old object, binds handlers to the new one and sends the request; Loaded and show then
 * combine the base's answer with that object. The object is kept after a show, until the next load
 * replaces it.
 */
#include "advertisement/AdvertAdmobInterstitialController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/InterstitialAd.h"
#include "advertisement/networks/MobileAds.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

AdvertAdmobInterstitialController::AdvertAdmobInterstitialController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug)
    : AdvertBaseController(
          entry, std::move(appName), std::move(appDesc), ifDebug,
          Identity{ADTYPE_INTERSTITIAL, networks::MobileAds::kSource, TAG, TEST_UNIT_ID}),
      m_network(m_context.Networks().AdMob()) {}

// Needs the full InterstitialAd type, which the header only forward-declares, so it cannot be
// defaulted there.
AdvertAdmobInterstitialController::~AdvertAdmobInterstitialController() = default;

bool AdvertAdmobInterstitialController::load(engine::Node* owner,
                                             AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    // The base has already been given this owner and listener; the running load is kept, and no
    // second ad is requested.
    if (m_state == STATE_LOADING) {
        return true;
    }
    m_state = STATE_LOADING;
    // Null before the first load, so there is nothing to destroy then.
    if (m_interstitial) {
        m_interstitial->Destroy();
    }
    m_interstitial = std::make_unique<networks::InterstitialAd>(m_network, ID());
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTAdAdmobInterstitialController load with " + ID());
    // Handlers belong to the ad object, not to this controller, so each new object needs its own
    // set, in place before LoadAd can raise an event.
    bindCallbacks();
    m_interstitial->LoadAd(networks::AdRequest{});
    baseOnRequest();
    return true;
}

void AdvertAdmobInterstitialController::bindCallbacks() {
    m_interstitial->OnAdLoaded().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onInteractionAdLoad");
        baseOnLoaded();
    }));
    m_interstitial->OnAdFailedToLoad().Add(whileAlive([this](const std::string& message) {
        logOwn(NOLTUtil::LOG_TYPE_ERROR, "Interstitial onError message " + message);
        baseOnError(message);
    }));
    m_interstitial->OnAdOpening().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onAdShow");
        baseOnShowed();
    }));
    // The event carries no text, so the base gets the fixed "AdClosed" as the reason.
    m_interstitial->OnAdClosed().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onAdClosed");
        baseOnFinish("AdClosed");
    }));
    // Reported as a click, since leaving the application is the event this controller takes for
    // one.
    m_interstitial->OnAdLeavingApplication().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Interstitial onAdLeftApplication");
        baseOnClicked();
    }));
}

bool AdvertAdmobInterstitialController::Loaded() {
    // The order matters: the pointer is tested before it is used, so asking before any load gives
    // false.
    return AdvertBaseController::Loaded() && m_interstitial && m_interstitial->IsLoaded();
}

bool AdvertAdmobInterstitialController::show(engine::Node* owner,
                                             AdvertControllerListener* listener) {
    // The base decides first; when it refuses, the network is not asked to show anything.
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    m_interstitial->Show();
    return true;
}

}  // namespace Nolt::advertisement

/*
 * Plays one Unity placement and reports its course to the base. The controller sends no load
 * request of its own: load just marks the state, and readiness is asked of the network by ID. It
 * joins Unity's listeners for its whole lifetime and picks out its own callbacks by comparing
 * placement IDs. The result of a show then decides between a finish, the onWatched step and an
 * error.
 */
#include "advertisement/AdvertUnityInterstitialController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/UnityAds.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

AdvertUnityInterstitialController::AdvertUnityInterstitialController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug)
    : AdvertUnityInterstitialController(
          entry, std::move(appName), std::move(appDesc), ifDebug,
          Identity{ADTYPE_INTERSTITIAL, networks::UnityAds::kSource, TAG, {}}) {}

// Does the real construction. Taking the Identity as a parameter lets the same load and show logic
// run under another ad type or tag.
AdvertUnityInterstitialController::AdvertUnityInterstitialController(
    const nlohmann::ordered_json& entry, std::string appName, std::string appDesc, bool ifDebug,
    const Identity& identity)
    : AdvertBaseController(entry, std::move(appName), std::move(appDesc), ifDebug, identity),
      m_network(m_context.Networks().Unity()) {
    m_network.AddListener(this);
}

// Pairs with AddListener in the constructor; without it Unity would go on calling a destroyed
// object.
AdvertUnityInterstitialController::~AdvertUnityInterstitialController() {
    m_network.RemoveListener(this);
}

bool AdvertUnityInterstitialController::load(engine::Node* owner,
                                             AdvertControllerListener* listener) {
    // Unity loads by itself; whether an ad is there is the loaded test's question.
    m_state = STATE_LOADED;
    // The state is already STATE_LOADED when the base load starts, and the base's result is
    // returned unchanged.
    return AdvertBaseController::load(owner, listener);
}

// load sets STATE_LOADED even when no ad has arrived, so IsReady is the test that tells whether
// this placement can be shown.
bool AdvertUnityInterstitialController::Loaded() {
    return AdvertBaseController::Loaded() && m_network.IsReady(ID());
}

bool AdvertUnityInterstitialController::show(engine::Node* owner,
                                             AdvertControllerListener* listener) {
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    m_network.Show(ID());
    return true;
}

void AdvertUnityInterstitialController::OnUnityAdsReady(const std::string& placementId) {
    if (placementId == ID()) {
        baseOnLoaded();
    }
}

// The message carries no placement ID, so it cannot be filtered like the other callbacks: any
// error received here is reported as this controller's own.
void AdvertUnityInterstitialController::OnUnityAdsDidError(const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, message);
    baseOnError(message);
}

void AdvertUnityInterstitialController::OnUnityAdsDidStart(const std::string& placementId) {
    if (placementId == ID()) {
        baseOnShowed();
    }
}

void AdvertUnityInterstitialController::OnUnityAdsDidFinish(const std::string& placementId,
                                                            networks::ShowResult result) {
    if (placementId != ID()) {
        return;
    }
    // Skipping still counts as a normal finish, while Failed goes to baseOnError and raises no
    // finish from here.
    switch (result) {
        case networks::ShowResult::Skipped:
            baseOnFinish("AdvertUnityInterstitial Skipped");
            break;
        case networks::ShowResult::Finished:
            onWatched();
            break;
        case networks::ShowResult::Failed:
            baseOnError("AdvertUnityInterstitial Failed");
            break;
    }
}

// Kept apart from the skipped case so that watching to the end can be handled differently; here it
// finishes the show and reports no reward.
void AdvertUnityInterstitialController::onWatched() {
    baseOnFinish("AdvertUnityInterstitial Finished");
}

}  // namespace Nolt::advertisement

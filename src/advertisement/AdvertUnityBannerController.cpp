/*
 * Runs one Unity banner placement with callbacks bound in the constructor instead of a listener
 * interface. load and show pass those stored options along with the placement ID, and Unity's
 * answers run the lambdas, which raise the base events. Whether a banner is ready is asked of the
 * network each time; m_state serves to stop a second request while one is pending.
 */
#include "advertisement/AdvertUnityBannerController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/UnityAds.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

AdvertUnityBannerController::AdvertUnityBannerController(const nlohmann::ordered_json& entry,
                                                         std::string appName, std::string appDesc,
                                                         bool ifDebug)
    : AdvertBaseController(entry, std::move(appName), std::move(appDesc), ifDebug,
                           Identity{ADTYPE_BANNER, networks::UnityAds::kSource, TAG, {}}),
      m_network(m_context.Networks().Unity()) {
    // Each lambda holds a bare this, valid only as long as the controller exists, so each goes
    // through whileAlive. A callback added later needs the same wrapping.
    m_loadOptions.loadCallback = whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "AdvertUnityBanner On Ready");
        baseOnLoaded();
    });
    m_loadOptions.errorCallback = whileAlive([this](const std::string& message) {
        logOwn(NOLTUtil::LOG_TYPE_ERROR, message);
        baseOnError(message);
    });
    m_showOptions.showCallback = whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "AdvertUnityBanner On Start");
        baseOnShowed();
    });
    // Hiding counts as the end of the show, so a banner taken down by close can report its finish
    // through here.
    m_showOptions.hideCallback = whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "AdvertUnityBanner On Finish");
        baseOnFinish("AdverUnityBanner On Finish");
    });
}

bool AdvertUnityBannerController::load(engine::Node* owner, AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    if (m_state == STATE_LOADING) {
        return true;
    }
    m_state = STATE_LOADING;
    // The position belongs to the shared banner object, not to the placement ID, so it is set
    // again ahead of each new request.
    m_network.Banner().SetPosition(networks::UnityBanner::Position::TopCenter);
    m_network.Banner().Load(ID(), m_loadOptions);
    baseOnRequest();
    return true;
}

// Reads readiness from Unity instead of m_state, so a banner dropped by Hide(true) fails the test
// without any state change here.
bool AdvertUnityBannerController::Loaded() {
    return AdvertBaseController::Loaded() && m_network.Banner().IsLoaded(ID());
}

bool AdvertUnityBannerController::show(engine::Node* owner, AdvertControllerListener* listener) {
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "AdvertUnityBanner Show called");
    m_network.Banner().Show(ID(), m_showOptions);
    return true;
}

bool AdvertUnityBannerController::close() {
    AdvertBaseController::close();
    m_network.Banner().Hide(true);
    return true;
}

}  // namespace Nolt::advertisement

/*
 * Runs one banner unit through a request and answer cycle. A load marks the controller as loading
 * and passes the unit ID to the network; the outcome comes back through the listener callbacks,
 * which turn it into the base class's baseOn events. A completed load goes straight on to show, so
 * no separate show call is needed. The base is asked first on each load, show and close, and
 * m_state is what keeps a second request from starting while one is pending.
 */
#include "advertisement/AdvertTopOnBannerController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/NetworkSimulation.h"
#include "advertisement/networks/TopOnSdk.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

AdvertTopOnBannerController::AdvertTopOnBannerController(const nlohmann::ordered_json& entry,
                                                         std::string appName, std::string appDesc,
                                                         bool ifDebug)
    : AdvertBaseController(entry, std::move(appName), std::move(appDesc), ifDebug,
                           Identity{ADTYPE_BANNER, networks::TopOnSdk::kSource, TAG, {}}),
      m_network(m_context.Networks().TopOn()) {
    // m_context comes from the base, which is built before m_network. Registering here replaces
    // whichever listener the banner object held before.
    m_network.Banner().SetListener(this);
}

// Gives up the listener slot if this controller still holds it. A controller made later may have
// taken the slot, and clearing it unconditionally would cut that one off from its callbacks.
AdvertTopOnBannerController::~AdvertTopOnBannerController() {
    if (m_network.Banner().Listener() == this) {
        m_network.Banner().SetListener(nullptr);
    }
}

bool AdvertTopOnBannerController::load(engine::Node* owner, AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    // The base load has already run with the new owner and listener, but a request still pending
    // is left to finish instead of being sent twice. Both paths return true.
    if (m_state == STATE_LOADING) {
        return true;
    }
    m_state = STATE_LOADING;
    m_network.Banner().Load(ID(), {networks::NetworkSimulation::kScreenWidth, BANNER_HEIGHT});
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTTopOnBannerController load with " + ID());
    baseOnRequest();
    return true;
}

// STATE_LOADING itself does not pass: the state must lie beyond it, and the base test must agree.
bool AdvertTopOnBannerController::Loaded() {
    return AdvertBaseController::Loaded() && m_state > STATE_LOADING;
}

bool AdvertTopOnBannerController::show(engine::Node* owner, AdvertControllerListener* listener) {
    if (!AdvertBaseController::show(owner, listener)) {
        return false;
    }
    m_network.Banner().Show(ID(), networks::TopOnBanner::Position::Bottom);
    return true;
}

bool AdvertTopOnBannerController::close() {
    AdvertBaseController::close();
    m_network.Banner().Remove(ID());
    return true;
}

void AdvertTopOnBannerController::onAdLoad(const std::string&) {
    baseOnLoaded();
    // Uses the owner and listener kept by the base, after baseOnLoaded has recorded the load. The
    // result is dropped, so a refusal by the base simply leaves the banner down.
    show(m_gameObject, m_listener);
}

void AdvertTopOnBannerController::onAdLoadFail(const std::string&, const std::string&,
                                               const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "Banner onAdFailed message " + message);
    baseOnError(message);
}

void AdvertTopOnBannerController::onAdImpress(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Developer callback onAdImpress :" + unitId);
}

void AdvertTopOnBannerController::onAdClick(const std::string&) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Banner HandleOnAdLeavingApplication message");
    baseOnClicked();
}

// A refresh leaves m_state alone and raises no base event, whether it succeeds or fails.
void AdvertTopOnBannerController::onAdAutoRefresh(const std::string& unitId) {
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Developer callback onAdAutoRefresh :" + unitId);
}

void AdvertTopOnBannerController::onAdAutoRefreshFail(const std::string& unitId,
                                                      const std::string& code,
                                                      const std::string& message) {
    logOwn(NOLTUtil::LOG_TYPE_ERROR, "Developer callback onAdAutoRefreshFail : " + unitId +
                                         "--code:" + code + "--msg:" + message);
}

// Both close callbacks end the show through baseOnFinish; the text passed on tells which one it
// was.
void AdvertTopOnBannerController::onAdClose(const std::string&) {
    baseOnFinish("onAdClose");
}

void AdvertTopOnBannerController::onAdCloseButtonTapped(const std::string&) {
    baseOnFinish("onAdCloseButtonTapped");
}

}  // namespace Nolt::advertisement

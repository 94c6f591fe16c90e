/*
 * Runs a banner through one network view at a time and turns the view's events into the base
 * controller's baseOn calls. A load replaces the view, binds the handlers and then sends the
 * request; close destroys the view, and a later load builds another.
 */
#include "advertisement/AdvertAdmobBannerController.h"

#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/BannerView.h"
#include "advertisement/networks/MobileAds.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

// m_context belongs to the base, which is constructed before m_network, so it can be read here.
AdvertAdmobBannerController::AdvertAdmobBannerController(const nlohmann::ordered_json& entry,
                                                         std::string appName, std::string appDesc,
                                                         bool ifDebug)
    : AdvertBaseController(
          entry, std::move(appName), std::move(appDesc), ifDebug,
          Identity{ADTYPE_BANNER, networks::MobileAds::kSource, TAG, TEST_UNIT_ID}),
      m_network(m_context.Networks().AdMob()) {}

// Defined here because the header only forward-declares BannerView, and unique_ptr needs the full
// type to delete it.
AdvertAdmobBannerController::~AdvertAdmobBannerController() = default;

bool AdvertAdmobBannerController::load(engine::Node* owner, AdvertControllerListener* listener) {
    AdvertBaseController::load(owner, listener);
    // A load already under way is joined: the call reports true and makes no second view.
    if (m_state == STATE_LOADING) {
        return true;
    }
    m_state = STATE_LOADING;
    destroyBanner();
    m_bannerView = std::make_unique<networks::BannerView>(
        m_network, ID(), networks::AdSize::Banner(), networks::AdPosition::Bottom);
    logOwn(NOLTUtil::LOG_TYPE_DEBUG, "NOLTAdAdmobBannerController show with " + ID());
    // Handlers go on before LoadAd, so an event raised during that call is not missed.
    bindCallbacks();
    m_bannerView->LoadAd(networks::AdRequest{});
    baseOnRequest();
    return true;
}

void AdvertAdmobBannerController::bindCallbacks() {
    m_bannerView->OnAdLoaded().Add(whileAlive([this] { baseOnLoaded(); }));
    m_bannerView->OnAdFailedToLoad().Add(whileAlive([this](const std::string& message) {
        // The prefixed text goes to both the log and the base: a message "3" is reported as
        // "errcode 3".
        const std::string error = "errcode " + message;
        logOwn(NOLTUtil::LOG_TYPE_ERROR, "Banner onAdFailed message " + error);
        baseOnError(error);
    }));
    m_bannerView->OnAdOpening().Add(whileAlive([this] { baseOnShowed(); }));
    m_bannerView->OnAdClosed().Add(
        whileAlive([this](const std::string& text) { baseOnFinish(text); }));
    // Leaving for another application is what counts as a click here.
    m_bannerView->OnAdLeavingApplication().Add(whileAlive([this] {
        logOwn(NOLTUtil::LOG_TYPE_DEBUG, "Banner HandleOnAdLeavingApplication message");
        baseOnClicked();
    }));
}

// Resetting the pointer makes a repeated call harmless, for instance a close followed by a load.
void AdvertAdmobBannerController::destroyBanner() {
    if (m_bannerView) {
        m_bannerView->Destroy();
        m_bannerView.reset();
    }
}

bool AdvertAdmobBannerController::close() {
    AdvertBaseController::close();
    destroyBanner();
    return true;
}

}  // namespace Nolt::advertisement

/*
 * Passes load and show requests down to a list of ad controllers and their events back up to one
 * listener. A request first passes the on/off flag and the run-count test; a show then picks a
 * start index by play model and walks the list until it finds a loaded controller. Two pieces of
 * state tie a request to its later events: the controllers whose accepted show has not opened yet,
 * and the one that did open. The event handlers use them to decide whether an error reaches the
 * listener. Controllers have to be added before the first load or show, since an empty list makes
 * both fail.
 */
#include "advertisement/AdvertPlacement.h"

#include <algorithm>
#include <utility>

#include "advertisement/AdvertAdmobBannerController.h"
#include "advertisement/AdvertAdmobInterstitialController.h"
#include "advertisement/AdvertAdmobRewardedVideoController.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertListener.h"
#include "advertisement/AdvertTopOnBannerController.h"
#include "advertisement/AdvertTopOnInterstitialController.h"
#include "advertisement/AdvertTopOnRewardedVideoController.h"
#include "advertisement/AdvertUnityBannerController.h"
#include "advertisement/AdvertUnityInterstitialController.h"
#include "advertisement/AdvertUnityRewardedVideoController.h"
#include "advertisement/networks/MobileAds.h"
#include "advertisement/networks/TopOnSdk.h"
#include "advertisement/networks/UnityAds.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

// Binds to the ad context that is current at construction and keeps that reference for life, so
// the context must already exist and must outlive the placement.
AdvertPlacement::AdvertPlacement(int type, std::string position, int showType, int validLaunchTimes,
                                 bool ifShow, bool ifDebug)
    : m_context(AdvertContext::Current()),
      m_type(type),
      m_position(std::move(position)),
      m_showType(showType),
      m_validLaunchTimes(validLaunchTimes),
      m_ifShow(ifShow),
      m_ifDebug(ifDebug) {}

void AdvertPlacement::log(int type, std::string_view message) const {
    NOLTUtil::NOLTLog(type, TAG, message);
}

void AdvertPlacement::logEvent(int type, std::string_view event) const {
    log(type, " placement " + m_position + " " + std::string(event));
}

// Takes ownership and silently drops null. The order of appending matters: the position in the
// list is the index that rotation stores, and index 0 is where the priority model starts.
void AdvertPlacement::appendController(std::unique_ptr<AdvertBaseController> controller) {
    if (controller) {
        m_controllerList.push_back(std::move(controller));
    }
}

int AdvertPlacement::getControllerIndex(const AdvertBaseController& controller) const {
    for (std::size_t i = 0; i < m_controllerList.size(); ++i) {
        if (m_controllerList[i]->Equals(controller)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// The three controller classes of one network: banner, interstitial (also for full-screen
// videos) and rewarded video.
template <class Banner, class Interstitial, class RewardVideo>
std::unique_ptr<AdvertBaseController> makeForType(int type, const nlohmann::ordered_json& entry,
                                                  const AdvertContext& context, bool ifDebug) {
    switch (type) {
        case AdvertBaseController::ADTYPE_BANNER:
            return std::make_unique<Banner>(entry, context.appName, context.appDesc, ifDebug);
        case AdvertBaseController::ADTYPE_INTERSTITIAL:
        case AdvertBaseController::ADTYPE_FULLVIDEO:
            return std::make_unique<Interstitial>(entry, context.appName, context.appDesc, ifDebug);
        case AdvertBaseController::ADTYPE_REWARDVIDEO:
            return std::make_unique<RewardVideo>(entry, context.appName, context.appDesc, ifDebug);
        // A type outside the four above gives null, which addAdvertController reports as an
        // unknown type.
        default:
            return nullptr;
    }
}

}  // namespace

void AdvertPlacement::addAdvertController(const nlohmann::ordered_json& entry,
                                          std::string_view source) {
    if (source.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "addAdvertController param invalid");
        return;
    }
    // The context must already know an app id for the source, so networks have to be registered
    // before placements get their entries.
    if (!m_context.getAppId(source)) {
        log(NOLTUtil::LOG_TYPE_ERROR, "addAdvertController not init");
        return;
    }
    std::unique_ptr<AdvertBaseController> controller;
    if (source == networks::TopOnSdk::kSource) {
        controller =
            makeForType<AdvertTopOnBannerController, AdvertTopOnInterstitialController,
                        AdvertTopOnRewardedVideoController>(m_type, entry, m_context, m_ifDebug);
    } else if (source == networks::MobileAds::kSource) {
        controller =
            makeForType<AdvertAdmobBannerController, AdvertAdmobInterstitialController,
                        AdvertAdmobRewardedVideoController>(m_type, entry, m_context, m_ifDebug);
    } else if (source == networks::UnityAds::kSource) {
        controller =
            makeForType<AdvertUnityBannerController, AdvertUnityInterstitialController,
                        AdvertUnityRewardedVideoController>(m_type, entry, m_context, m_ifDebug);
    } else {
        log(NOLTUtil::LOG_TYPE_ERROR, "addAdvertController unknow source " + std::string(source));
        return;
    }
    if (!controller) {
        log(NOLTUtil::LOG_TYPE_ERROR, "addAdvertController " + std::string(source) +
                                          " unknow type " + std::to_string(m_type));
        return;
    }
    appendController(std::move(controller));
}

// The switch is tested before the run count, so a switched-off placement logs an error whatever
// the count is, while one that is merely too early logs at info level.
bool AdvertPlacement::refuses(std::string_view what) const {
    const std::string head = "AdvertPlacement " + std::string(what);
    if (!m_ifShow) {
        log(NOLTUtil::LOG_TYPE_ERROR, head + " with ifShow false");
        return true;
    }
    const int32_t runCount = NOLTUtil::AppRunCount();
    if (!launchTimeReached(runCount)) {
        log(NOLTUtil::LOG_TYPE_INFO, head + " with invalid launch time, validtime " +
                                         std::to_string(m_validLaunchTimes) + " launchtimes " +
                                         std::to_string(runCount));
        return true;
    }
    return false;
}

// A limit of 0 or less means no waiting. With a limit of 3, runs 1 and 2 are refused and run 3
// goes ahead.
bool AdvertPlacement::launchTimeReached(int32_t runCount) const {
    return m_validLaunchTimes <= 0 || runCount >= m_validLaunchTimes;
}

// Makes the same two tests as refuses but writes no log line; a new condition has to go into both.
bool AdvertPlacement::showAllowed() const {
    return m_ifShow && launchTimeReached(NOLTUtil::AppRunCount());
}

bool AdvertPlacement::load(engine::Node* owner, AdvertListener* listener) {
    return internalLoad(owner, listener, false);
}

bool AdvertPlacement::loadAndShow(engine::Node* owner, AdvertListener* listener) {
    return internalLoad(owner, listener, true);
}

// True means only that the controllers were asked, not that an ad loaded or that one of them
// accepted; their own return values do not change the result.
bool AdvertPlacement::internalLoad(engine::Node* owner, AdvertListener* listener,
                                   bool loadAndShow) {
    if (refuses("loadAndShow")) {
        return false;
    }
    if (m_controllerList.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "load no controller ");
        return false;
    }
    // A null listener keeps the one from an earlier call. The pointer is not owned, so the
    // listener must stay alive while events can still arrive.
    if (listener != nullptr) {
        m_listener = listener;
    }
    // The former show is forgotten before the loop, because clearing afterwards would drop the
    // controllers the loop has just recorded. A plain load leaves a running show's state alone.
    if (loadAndShow) {
        endShow();
    }
    for (auto& controller : m_controllerList) {
        if (loadAndShow) {
            // Several controllers may accept the same request; all of them are awaited until one
            // opens.
            if (controller->loadAndShow(owner, this)) {
                awaitShow(*controller);
            }
        } else {
            controller->load(owner, this);
        }
    }
    return true;
}

bool AdvertPlacement::isLoaded() {
    if (m_controllerList.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "isLoaded no controller ");
        return false;
    }
    bool loaded = false;
    for (auto& controller : m_controllerList) {
        // No early stop: every expired ad gets to start its reload.
        loaded = controller->Loaded() || loaded;
    }
    return loaded;
}

std::string AdvertPlacement::lastShowIndexKey() const {
    return std::string(NOLTUtil::PREFERENCE_TAG_LASTSHOWINDEX) + m_position;
}

// Moves one past the last shown index, preferring this run's index to the stored one. With three
// controllers and 1 stored, the first show of a run starts at 2; if 2 is shown, the next call
// stores 2 and returns (2 + 1) % 3 = 0. An index outside the list, such as a stored 4 after the
// list shrank to three, restarts at 0.
int AdvertPlacement::rotateIndex() {
    const std::string key = lastShowIndexKey();
    int index = NOLTUtil::getPreferenceInt(key);
    // The index of this run reaches the store only now, at the show after it.
    if (m_lastIndex >= 0 && m_lastIndex != index) {
        NOLTUtil::setPreferenceInt(key, m_lastIndex);
        index = m_lastIndex;
    }
    const int count = static_cast<int>(m_controllerList.size());
    if (index >= 0 && index < count) {
        return (index + 1) % count;
    }
    return 0;
}

int AdvertPlacement::CurrentShowIndexByShowType() {
    switch (m_showType) {
        case SHOWTYPE_RANDOM:
            // The result is used directly as a list index, so it must stay below the controller
            // count.
            return m_context.random.Range(0, static_cast<int32_t>(m_controllerList.size()));
        case SHOWTYPE_ROTATE:
            return rotateIndex();
        // Priority and unknown play models start at the first controller.
        default:
            return 0;
    }
}

bool AdvertPlacement::show(engine::Node* owner, AdvertListener* listener) {
    if (refuses("show")) {
        return false;
    }
    // This also rejects an empty list, which keeps the index arithmetic below from dividing by
    // zero.
    if (!isLoaded()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "AdvertPlacement show isLoaded false");
        return false;
    }
    if (listener != nullptr) {
        m_listener = listener;
    }
    int index = CurrentShowIndexByShowType();
    log(NOLTUtil::LOG_TYPE_DEBUG, "AdvertPlacement show get show index " + std::to_string(index));
    const int count = static_cast<int>(m_controllerList.size());
    // Visits each controller at most once, wrapping at the end: with three controllers and start
    // index 2 the order is 2, 0, 1.
    for (int tries = 0; tries < count; ++tries) {
        AdvertBaseController& controller = *m_controllerList[index];
        if (controller.Loaded()) {
            // Records the controller actually reached, not the start index, and does so before the
            // outcome is known, so rotation moves on even from a show that was refused.
            m_lastIndex = index;
            endShow();
            // A refusal here is returned as it is; the remaining controllers are not tried.
            const bool shown = controller.show(owner, this);
            if (shown) {
                awaitShow(controller);
            }
            return shown;
        }
        log(NOLTUtil::LOG_TYPE_DEBUG,
            "AdvertPlacement show index " + std::to_string(index) + " Loaded false");
        // A skipped controller is asked to load so that it may be ready for a later show.
        controller.load(owner, this);
        index = (index + 1) % count;
    }
    log(NOLTUtil::LOG_TYPE_ERROR,
        "AdvertPlacement show isLoaded true but nothing isloaded, maybe some cache timeout");
    return false;
}

// Leaves the awaited and opened state untouched; that changes only through a controller's events
// or the next show request.
bool AdvertPlacement::close() {
    for (auto& controller : m_controllerList) {
        controller->close();
    }
    return true;
}

void AdvertPlacement::awaitShow(AdvertBaseController& controller) {
    if (!isAwaited(controller)) {
        m_awaitedShows.push_back(&controller);
    }
}

// Compares addresses rather than using Equals as getControllerIndex does, so two controllers that
// count as equal are still awaited separately.
bool AdvertPlacement::isAwaited(const AdvertBaseController& controller) const {
    return std::find(m_awaitedShows.begin(), m_awaitedShows.end(), &controller) !=
           m_awaitedShows.end();
}

void AdvertPlacement::endShow() {
    m_awaitedShows.clear();
    m_openedShow = nullptr;
}

void AdvertPlacement::onAdLoaded(AdvertBaseController&) {
    logEvent(NOLTUtil::LOG_TYPE_DEBUG, "onAdLoaded");
    if (m_listener != nullptr) {
        m_listener->onAdLoaded(m_type, m_position);
    }
}

// The first awaited controller to open wins. Clearing the rest means their later failures no
// longer reach the listener, while the event itself is forwarded even from a controller that was
// not awaited.
void AdvertPlacement::onAdShowed(AdvertBaseController& controller) {
    logEvent(NOLTUtil::LOG_TYPE_DEBUG, "onAdShowed");
    if (isAwaited(controller)) {
        m_awaitedShows.clear();
        m_openedShow = &controller;
    }
    if (m_listener != nullptr) {
        m_listener->onAdShowed(m_type, m_position);
    }
}

void AdvertPlacement::onAdClicked(AdvertBaseController&) {
    logEvent(NOLTUtil::LOG_TYPE_DEBUG, "onAdClicked");
    if (m_listener != nullptr) {
        m_listener->onAdClicked(m_type, m_position);
    }
}

// The controller's message is dropped; the listener gets only type and position.
void AdvertPlacement::onAdRewarded(AdvertBaseController&, const std::string&) {
    logEvent(NOLTUtil::LOG_TYPE_DEBUG, "onAdRewarded");
    if (m_listener != nullptr) {
        m_listener->onAdRewarded(m_type, m_position);
    }
}

void AdvertPlacement::onAdError(AdvertBaseController& controller, const std::string& error) {
    logEvent(NOLTUtil::LOG_TYPE_ERROR, "onAdError " + error);
    // Only an accepted show that fails before its ad opens concerns the caller: load failures
    // are for the next load, and an opened ad still ends with its finish.
    if (!isAwaited(controller)) {
        return;
    }
    // The error is held back while another controller may still open. If two accepted, the first
    // failure is only logged and the second one, which empties the list, is reported with its own
    // error text.
    std::erase(m_awaitedShows, &controller);
    if (!m_awaitedShows.empty()) {
        return;
    }
    if (m_listener != nullptr) {
        m_listener->onAdError(m_type, m_position, error);
    }
}

void AdvertPlacement::onAdFinish(AdvertBaseController& controller) {
    logEvent(NOLTUtil::LOG_TYPE_DEBUG, "onAdFinish");
    // An awaited controller may finish without having reported that it opened; that ends the show
    // too, so errors from the others stay silent afterwards. A finish from an unrelated controller
    // keeps the current show's state but is still forwarded.
    if (&controller == m_openedShow || isAwaited(controller)) {
        endShow();
    }
    if (m_listener != nullptr) {
        m_listener->onAdFinished(m_type, m_position);
    }
}

}  // namespace Nolt::advertisement

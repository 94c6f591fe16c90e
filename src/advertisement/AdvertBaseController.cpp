/*
 * Turns what a network reports into state changes, listener calls and host reports, and decides
 * when an ad unit loads again. The load and show here only log, remember the owner and listener
 * and, for show, test the age of the ad; an overriding class talks to the network and calls the
 * baseOn methods. baseOnLoaded dates the ad for the age test in Loaded, and baseOnShowed counts
 * shows towards the reload limit. m_ifLoadAndShow carries a pending loadAndShow until baseOnLoaded
 * can show the ad.
 */
#include "advertisement/AdvertBaseController.h"

#include <chrono>
#include <utility>

#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertControllerListener.h"
#include "services/NOLTReport.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

std::string_view AdvertBaseController::AdTypeName(int type) {
    switch (type) {
        case ADTYPE_SPLASH:
            return "Splash";
        case ADTYPE_BANNER:
            return "Banner";
        case ADTYPE_INTERSTITIAL:
            return "Interstitial";
        case ADTYPE_REWARDVIDEO:
            return "RewardVideo";
        case ADTYPE_FULLVIDEO:
            return "FullVideo";
        default:
            return "UnknowType";
    }
}

AdvertBaseController::AdvertBaseController(const nlohmann::ordered_json& entry, std::string appName,
                                           std::string appDesc, bool ifDebug,
                                           const Identity& identity)
    : m_context(AdvertContext::Current()),
      m_controllerName(identity.controllerName),
      m_cfgObj(entry),
      m_appName(std::move(appName)),
      m_appDesc(std::move(appDesc)),
      m_type(identity.type),
      m_source(identity.source),
      m_testid(identity.testId),
      m_ifDebug(ifDebug) {
    // Runs in the body because it needs m_cfgObj and the controller name for its error line.
    readEntry();
}

void AdvertBaseController::readEntry() {
    std::string missing;
    auto text = [&](std::string_view key) -> std::string {
        // An entry that is not an object counts each key as missing.
        auto found = m_cfgObj.is_object() ? m_cfgObj.find(key) : m_cfgObj.end();
        if (found == m_cfgObj.end() || !found->is_string()) {
            missing.append(" ").append(key);
            return {};
        }
        return found->get<std::string>();
    };
    auto number = [&](std::string_view key) -> int {
        auto found = m_cfgObj.is_object() ? m_cfgObj.find(key) : m_cfgObj.end();
        // A fraction such as 30.5 is not an integer and counts as missing; negative integers are
        // taken as they are.
        if (found == m_cfgObj.end() || !found->is_number_integer()) {
            missing.append(" ").append(key);
            return 0;
        }
        return found->get<int>();
    };
    m_id = text(CFG_TAG_ADID);
    m_validLoadSeconds = number(CFG_TAG_ADLOADSECOND);
    m_validShowTimes = number(CFG_TAG_ADSHOWTIMES);
    if (!missing.empty()) {
        NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_ERROR, TAG,
                          m_controllerName + " ad entry without" + missing);
    }
}

void AdvertBaseController::logBase(int type, std::string_view suffix) const {
    NOLTUtil::NOLTLog(
        type, TAG, m_controllerName + " ID " + ID() + " source " + m_source + std::string(suffix));
}

void AdvertBaseController::logOwn(int type, std::string_view message) const {
    NOLTUtil::NOLTLog(type, m_controllerName, message);
}

// Null cannot clear a pointer here, so close, baseOnError and baseOnFinish reset m_gameObject
// directly.
void AdvertBaseController::keep(engine::Node* owner, AdvertControllerListener* listener) {
    if (owner != nullptr) {
        m_gameObject = owner;
    }
    if (listener != nullptr) {
        m_listener = listener;
    }
}

bool AdvertBaseController::load(engine::Node* owner, AdvertControllerListener* listener) {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " load called");
    keep(owner, listener);
    return true;
}

// Tests age alone and does not look at m_state, so with the limit off true says nothing about an
// ad having arrived. With loadSecond 60, an age of 60 still reads true; at 61 a new load starts
// and the answer is false.
bool AdvertBaseController::Loaded() {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " isload called");
    if (isBannerOrSplash() || m_validLoadSeconds < 1) {
        return true;
    }
    if (secondsSinceLoad() <= m_validLoadSeconds) {
        return true;
    }
    logBase(NOLTUtil::LOG_TYPE_ERROR, " CacheTime touch, reload");
    load(m_gameObject, m_listener);
    return false;
}

int64_t AdvertBaseController::secondsSinceLoad() const {
    const auto age =
        std::chrono::duration_cast<std::chrono::seconds>(m_context.Now() - m_loadDate).count();
    // A clock set back after the load gives a negative age, which counts as just loaded.
    return age < 0 ? 0 : age;
}

bool AdvertBaseController::show(engine::Node* owner, AdvertControllerListener* listener) {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " show called");
    keep(owner, listener);
    // Asking to show an expired ad therefore starts its reload and returns false.
    return Loaded();
}

bool AdvertBaseController::loadAndShow(engine::Node* owner, AdvertControllerListener* listener) {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " loadandshow called");
    keep(owner, listener);
    // Set before Loaded, which may itself start a load whose completion has to find the flag.
    m_ifLoadAndShow = true;
    if (Loaded()) {
        return show(owner, listener);
    }
    return load(owner, listener);
}

bool AdvertBaseController::close() {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " close called");
    // The listener stays, so later events still reach it.
    m_gameObject = nullptr;
    return true;
}

bool AdvertBaseController::Equals(const AdvertBaseController& other) const {
    // Compares the configured unit, not ID(), so two debug controllers sharing one test unit still
    // differ.
    return m_type == other.m_type && m_source == other.m_source && m_id == other.m_id;
}

const std::string& AdvertBaseController::ID() const {
    return m_ifDebug && !m_testid.empty() ? m_testid : m_id;
}

std::string AdvertBaseController::EventTagName() const {
    return m_source + "-" + std::string(AdTypeName(m_type));
}

void AdvertBaseController::report(std::string_view eventName,
                                  const std::optional<std::string>& eventValue) const {
    NOLTReport::EventParams params = {{std::string(EVENT_TAG_ADID), ID()},
                                      {std::string(EVENT_TAG_NAME), std::string(eventName)}};
    // No value leaves the entry out; an empty string is still sent.
    if (eventValue) {
        params.emplace_back(std::string(EVENT_TAG_VALUE), eventValue);
    }
    NOLTReport::reportEvent(EventTagName(), params);
}

// Goes to the host report only; the listener has no matching event.
void AdvertBaseController::baseOnRequest() {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnRequest");
    report("request");
}

void AdvertBaseController::baseOnLoaded() {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnLoaded ");
    // Date, count and state are renewed before the listener is called, so a listener that asks
    // Loaded or show at once meets a fresh ad.
    m_loadDate = m_context.Now();
    m_showTimes = 0;
    m_state = STATE_LOADED;
    if (m_listener != nullptr) {
        m_listener->onAdLoaded(*this);
    }
    report("onAdReady");
    // Comes after the report so that "onAdReady" precedes the "onAdShow" of this ad.
    if (m_ifLoadAndShow) {
        show(m_gameObject, m_listener);
    }
}

void AdvertBaseController::baseOnShowed() {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnShowed ");
    // Cleared before the reload below, or that load would show its ad unasked on completion.
    m_ifLoadAndShow = false;
    ++m_showTimes;
    if (m_listener != nullptr) {
        m_listener->onAdShowed(*this);
    }
    report("onAdShow");
    // With showTimes 3, shows one and two only count and the third reloads. The count returns to 0
    // when the new ad arrives, so a fourth show before that asks for a load again.
    if (!isBannerOrSplash() && m_validShowTimes >= 1 && m_showTimes >= m_validShowTimes) {
        logBase(NOLTUtil::LOG_TYPE_DEBUG, " showDate touch, reload");
        load(m_gameObject, m_listener);
    }
}

void AdvertBaseController::baseOnClicked() {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnClicked ");
    if (m_listener != nullptr) {
        m_listener->onAdClicked(*this);
    }
    report("onAdClick");
}

// The message goes to the listener but not into the report. Owner and state stay, as the ad has
// yet to finish.
void AdvertBaseController::baseOnRewarded(const std::string& message) {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnRewarded ");
    if (m_listener != nullptr) {
        m_listener->onAdRewarded(*this, message);
    }
    report("onAdRewarded");
}

void AdvertBaseController::baseOnError(const std::string& error) {
    logBase(NOLTUtil::LOG_TYPE_ERROR, " baseOnError " + error);
    m_state = STATE_ERROR;
    if (m_listener != nullptr) {
        m_listener->onAdError(*this, error);
    }
    m_ifLoadAndShow = false;
    // Dropped after the listener call, so the listener can still read Owner(). The next show has
    // to bring its owner again.
    m_gameObject = nullptr;
    report("onAdFailed", error);
}

// The info goes only to the log and the report; onAdFinish carries none. m_state is left as it
// was.
void AdvertBaseController::baseOnFinish(const std::string& info) {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnFinish " + info);
    if (m_listener != nullptr) {
        m_listener->onAdFinish(*this);
    }
    m_ifLoadAndShow = false;
    m_gameObject = nullptr;
    report("onAdClosed", info);
}

void AdvertBaseController::baseOnDislike(const std::optional<std::string>& info) {
    logBase(NOLTUtil::LOG_TYPE_DEBUG, " baseOnDislike " + info.value_or(""));
    // With info, even an empty one, the dislike ends the ad for the listener as a finish does;
    // without it, the event is only reported.
    if (info) {
        if (m_listener != nullptr) {
            m_listener->onAdFinish(*this);
        }
        m_gameObject = nullptr;
    }
    report("onSelected dislike", info);
}

}  // namespace Nolt::advertisement

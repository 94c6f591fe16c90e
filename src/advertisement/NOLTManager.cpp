/*
 * Works from one State kept per run context, which nearly every method reaches through state().
 * init picks a configuration text, readGbConfig turns it into fields and a kept JSON object, and
 * the ad manager is then made from those fields, so ads by name find nothing before init. A level
 * end reports first, then passes level, countdown and cooling checks before an ad is shown; the
 * countdown lives in the preference store and outlasts the run, while cooling times and level
 * starts do not. A configuration from the server takes the same parsing path, is stored for the
 * next start and is handed to the host.
 */
#include "advertisement/NOLTManager.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>

#include "advertisement/AdvertListener.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/AdvertPlacement.h"
#include "advertisement/NOLTUnityADSManager.h"
#include "engine/JsonReader.h"
#include "engine/Node.h"
#include "engine/RunContext.h"
#include "engine/SystemClock.h"
#include "engine/WebClient.h"
#include "engine/WebRequest.h"
#include "services/NOLTContext.h"
#include "services/NOLTReport.h"
#include "services/NOLTUtil.h"

namespace Nolt {

using Json = nlohmann::ordered_json;
using advertisement::AdvertListener;
using advertisement::AdvertManager;
using advertisement::AdvertPlacement;

// Everything the class remembers within one run. Pointers start null and optionals empty, and the
// methods read those as "not yet there" instead of keeping further flags.
struct NOLTManager::State {
    const engine::Clock* clock = nullptr;
    engine::SystemClock systemClock;

    // Null until init has run. placementNamed and updateRemoteConfig test it, so ad calls made
    // earlier fail quietly instead of crashing.
    AdvertManager* m_adManager = nullptr;
    std::string m_appname;
    std::string m_appdesc;
    std::string m_channel;
    bool m_ifDebug = false;
    bool m_ifLocal = false;
    bool m_ifInit = false;
    // The last configuration that passed parseGbConfig; a refused text leaves it as it was. Empty
    // when no text has been accepted in this run.
    std::optional<Json> m_gbcfgJson;
    // Tells that setUnityADSMode has been called, whatever came of it; isUnityMode tells that the
    // call got as far as starting the Unity Ads manager.
    bool isSetUnityMode = false;
    bool isUnityMode = false;
    HostBridge* AJClass = nullptr;
    // Absent means not read yet, while an empty map means read with no such member found.
    // readAdvertParam fills it once, from the configuration held at that moment.
    std::optional<std::map<std::string, std::string, std::less<>>> m_advertParam;
    // Ticks of the last show by placement name. An entry of 0 stands for a placement that was
    // checked but has not been shown since.
    std::map<std::string, int64_t, std::less<>> m_advertCoolingTimeTable;
    // Start time by level text, not by number. Starting the same level again overwrites its entry,
    // so a duration runs from the latest start.
    std::map<std::string, engine::WallTime, std::less<>> m_levelTimeDic;
    // Number given to the latest levelStart. It stands in when a level end or an ad request comes
    // without a usable level.
    int m_levelNum = 0;
};

namespace {

// Seconds from 0001-01-01 to 1970-01-01, so ticks read like the host's date ticks.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;
// One tick is 100 ns. Divisions by these constants drop the remainder: 25,000,000 ticks count as 2
// seconds.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMillisecond = 10'000;

// Takes a text only when all of it is one decimal int. "12" gives 12 and "-3" gives -3, while "",
// "12a", " 12", "+12" and a number too large for int give nothing, so a caller can tell a bad text
// from a real 0.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// What is wrong first with a framework configuration, naming the field; empty when nothing is.
std::string checkShape(const Json& config) {
    using engine::JsonReader;
    // The reader keeps the fault, and its Error() is the result. text and flag only receive values
    // so that their types get checked; what lands in them is not used.
    JsonReader in;
    std::string text;
    bool flag = false;
    const auto anyObject = [](const Json&) { return true; };
    // Passes members without the prefix untouched. A prefixed one may be a whole number or any
    // text, and the text is not checked for being numeric: "abc" is accepted here and later read
    // as 0 by getAdvertIntParam.
    const auto advertParam = [&in](const std::string& name, const Json& value) {
        return !name.starts_with(NOLTManager::ADVERTPARAM_PREFIX) || value.is_number_integer() ||
               value.is_string() ||
               in.Fail("expected a whole number or a text, found " + JsonReader::Describe(value));
    };
    // The checks are chained with &&, so the first failing one ends the run. Members not listed
    // here are let through, which allows a configuration to carry settings this code does not
    // know.
    in.Record(
        config,
        [&](const Json& c) {
            return in.Text(c, JsonReader::Optional("appname"), text) &&
                   in.Text(c, JsonReader::Optional("appdesc"), text) &&
                   in.Text(c, JsonReader::Optional("channel"), text) &&
                   in.Bool(c, JsonReader::Optional("debug"), flag) &&
                   in.Bool(c, JsonReader::Optional("uselocal"), flag) &&
                   in.Object(c, JsonReader::Optional("unityads"), anyObject,
                             JsonReader::Unknown::Ignore) &&
                   in.Entries(c, advertParam);
        },
        JsonReader::Unknown::Ignore);
    return in.Error();
}

// An absent member and one that is not a text both give "", so callers cannot tell these from a
// text that is really empty.
std::string memberText(const Json& config, const char* name) {
    const auto found = config.find(name);
    return found != config.end() && found->is_string() ? found->get<std::string>() : "";
}

// Builds the configuration member's name: "levelend_it" with "lowerlevel" gives
// "advertparam_levelend_it_lowerlevel". The level-interval name doubles as the preference key of
// the countdown, so changing the pattern would also lose stored countdowns.
std::string paramName(std::string_view name, std::string_view suffix) {
    return std::string(NOLTManager::ADVERTPARAM_PREFIX) + "_" + std::string(name) + "_" +
           std::string(suffix);
}

}  // namespace

// Finds the run's State or makes it on first use. The context's clock is looked up just once, at
// that moment, so a clock has to be in the context before the first call into this class.
NOLTManager::State& NOLTManager::state() {
    engine::RunContext& run = engine::RunContext::Current();
    if (State* made = run.Find<State>()) {
        return *made;
    }
    State& made = run.Make<State>();
    made.clock = run.Find<const engine::Clock>();
    return made;
}

void NOLTManager::log(int type, std::string_view message) {
    NOLTUtil::NOLTLog(type, TAG, message);
}

engine::WallTime NOLTManager::now() {
    const State& s = state();
    return s.clock != nullptr ? s.clock->Now() : s.systemClock.Now();
}

int64_t NOLTManager::Ticks(engine::WallTime time) {
    using Tick = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // The cast cuts to whole ticks before the offset is added. One second after the epoch gives
    // 10,000,000 + 621355968000000000 = 621355968010000000.
    return std::chrono::duration_cast<Tick>(time.time_since_epoch()).count() + kTicksAtUnixEpoch;
}

// --- Start-up and configuration ---------------------------------------------------------

engine::Result<Json> NOLTManager::parseGbConfig(std::string_view text) {
    // Size and depth caps apply while the text is read, before its fields are looked at. A
    // repeated key does not by itself refuse the text.
    engine::Result<Json> config = engine::JsonReader::Parse(
        text, {MAX_CONFIG_BYTES, MAX_CONFIG_DEPTH, /*refuseRepeatedKeys=*/false});
    if (config) {
        // A text can be sound JSON and still have the wrong shape. Turning that fault into a
        // refusal gives callers a single failure to test for.
        if (std::string fault = checkShape(*config.value); !fault.empty()) {
            return engine::Result<Json>::Refused(std::move(fault));
        }
    }
    return config;
}

std::optional<Json> NOLTManager::readStoredOrShipped(const std::optional<std::string>& text,
                                                     std::string_view what) {
    // A missing or empty text is an ordinary case, such as a first start with nothing stored, and
    // gives nothing without an error line. A text that is there but refused is logged under the
    // name in what.
    if (NOLTUtil::isNullorEmptyString(text)) {
        return std::nullopt;
    }
    engine::Result<Json> config = parseGbConfig(*text);
    if (!config) {
        log(NOLTUtil::LOG_TYPE_ERROR,
            "NOLTManager ignores " + std::string(what) + ": " + config.error);
    }
    return std::move(config.value);
}

// Picks between the two texts and returns the text itself, not the parsed form. If just one reads
// as a configuration, that one wins; if neither does, the result is empty. If both do, the stored
// one wins as long as the channels agree.
std::optional<std::string> NOLTManager::chooseConfigText(
    const std::optional<std::string>& stored, const std::optional<std::string>& shipped) {
    // A text that does not read as a configuration counts as absent.
    const std::optional<Json> storedConfig = readStoredOrShipped(stored, "the stored gbconfig");
    const std::optional<Json> shippedConfig = readStoredOrShipped(shipped, CONFIG_FILE_NAME);
    // Used for the log lines only. Reading *shipped is allowed here because a parsed shippedConfig
    // implies that the text exists.
    const std::string shippedText = shippedConfig ? *shipped : "";
    if (!storedConfig) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTManager read localCFG null use assets " + shippedText);
        return shippedConfig ? shipped : std::nullopt;
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTManager read assetsCFG " + shippedText);
    if (!shippedConfig) {
        return stored;
    }
    const std::string localChannel = memberText(*storedConfig, "channel");
    const std::string assetsChannel = memberText(*shippedConfig, "channel");
    log(NOLTUtil::LOG_TYPE_DEBUG,
        "NOLTManager read localChannel " + localChannel + " assetsChannel " + assetsChannel);
    // A stored text belongs to the channel it was fetched for. With "a" stored and "b" shipped,
    // the shipped text is used, so an install that changes channel does not keep the old settings.
    // Two texts without a channel both read as "" and count as equal.
    if (localChannel != assetsChannel) {
        log(NOLTUtil::LOG_TYPE_ERROR,
            "Init with diff channel local " + localChannel + " assets " + assetsChannel);
        return shipped;
    }
    return stored;
}

bool NOLTManager::init() {
    log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTManager init");
    State& s = state();
    // Tested before the run count is touched, so a second call in the same run neither counts
    // again nor chooses a configuration again.
    if (s.m_ifInit) {
        return false;
    }
    // Saturates: a wrapped count would read as 0 and put the launch-count gates back.
    const int32_t runsBefore = NOLTUtil::AppRunCount();
    NOLTUtil::setAppRunCount(runsBefore < std::numeric_limits<int32_t>::max() ? runsBefore + 1
                                                                              : runsBefore);

    const std::optional<std::string> stored =
        NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_GBCONFIG);
    log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTManager read localCFG " + stored.value_or(""));
    const std::optional<std::string> shipped =
        NOLTUtil::getStringFromStreamingAssets(CONFIG_FILE_NAME);

    const std::optional<std::string> chosen = chooseConfigText(stored, shipped);
    if (!NOLTUtil::isNullorEmptyString(chosen)) {
        readGbConfig(chosen);
    } else {
        log(NOLTUtil::LOG_TYPE_ERROR, "Can not find gbcfg.json");
    }

    // Has to follow readGbConfig, which sets the four values passed here. When no configuration
    // was found they keep their defaults, empty texts and false, and start-up still completes with
    // true.
    s.m_adManager = AdvertManager::getInstance(s.m_appname, s.m_appdesc, s.m_ifDebug, s.m_channel);
    s.m_ifInit = true;
    return true;
}

bool NOLTManager::readGbConfig(const std::optional<std::string>& text) {
    log(NOLTUtil::LOG_TYPE_DEBUG, "read gbcfg " + text.value_or(""));
    if (NOLTUtil::isNullorEmptyString(text)) {
        return false;
    }
    // Parsing goes into a local first, and the state is written only after it succeeds, so a
    // refused text cannot leave half of a configuration in place.
    engine::Result<Json> parsed = parseGbConfig(*text);
    if (!parsed) {
        log(NOLTUtil::LOG_TYPE_ERROR, "read gbcfg refused: " + parsed.error);
        return false;
    }
    std::optional<Json>& config = parsed.value;
    State& s = state();
    // These three are replaced each time: a member missing from the new text turns the field into
    // "".
    s.m_appname = memberText(*config, "appname");
    s.m_appdesc = memberText(*config, "appdesc");
    s.m_channel = memberText(*config, "channel");
    // Unlike the texts above, the two flags keep their earlier value when the member is absent.
    // get<bool> throws on another type, so it relies on checkShape having looked at both members.
    if (config->contains("debug")) {
        s.m_ifDebug = (*config)["debug"].get<bool>();
    }
    if (config->contains("uselocal")) {
        s.m_ifLocal = (*config)["uselocal"].get<bool>();
    }
    // The move comes last because the lines above still read from the object.
    s.m_gbcfgJson = std::move(config);
    return true;
}

engine::Task NOLTManager::updateRemoteConfig() {
    NOLTContext& context = NOLTContext::Current();
    const std::optional<std::string> url = context.servers.GbConfigUrl();
    if (!url) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "updateRemoteConfig no config server set");
    } else {
        const NOLTUtil::WebForm form = NOLTUtil::getWebRequestParam(state().m_channel);
        log(NOLTUtil::LOG_TYPE_DEBUG, "updateRemoteConfig " + *url);
        // Without a web client an already failed request takes the place of a real one, so the
        // waiting and the error handling below need no case of their own. The shared pointer keeps
        // the request alive while the task is suspended.
        const std::shared_ptr<engine::WebRequest> request =
            context.web != nullptr ? context.web->Post(*url, form)
                                   : engine::WebRequest::Failed(*url, "no web client");
        co_await engine::WebRequest::Finished(request);
        acceptRemoteConfig(*request);
    }
    // Runs whether or not the first fetch brought anything. The state is read afresh after the
    // wait, since acceptRemoteConfig may just have changed the channel that is passed on.
    if (AdvertManager* manager = state().m_adManager) {
        co_await manager->updateRemoteConfig(state().m_channel);
    }
}

void NOLTManager::noteRefreshSkipped() {
    // Does not test uselocal itself, although the message names it: the caller must have found
    // ifLocal() true before calling.
    const std::optional<std::string> url = NOLTContext::Current().servers.GbConfigUrl();
    if (!url) {
        return;
    }
    log(NOLTUtil::LOG_TYPE_WARNING,
        "updateRemoteConfig skipped: the framework configuration sets uselocal, so " + *url +
            " is not asked");
}

void NOLTManager::acceptRemoteConfig(const engine::WebRequest& request) {
    if (request.IsNetworkError() || request.IsHttpError()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "get remote config netRequest error " + request.Error());
        return;
    }
    const std::string& text = request.Text();
    // A text that is not a configuration of ours counts as no text.
    if (!parseGbConfig(text)) {
        log(NOLTUtil::LOG_TYPE_ERROR, "get remote config error");
        return;
    }
    const std::optional<std::string> stored =
        NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_GBCONFIG);
    // Compares the raw texts, so the same settings with other spacing count as new. On a match
    // nothing is applied, stored or sent to the host.
    if (stored && *stored == text) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "get remote config same with local");
        return;
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, "get remote config " + text);
    // The text has passed parseGbConfig above, so it is not refused here. Storing it afterwards
    // makes it the stored candidate that chooseConfigText weighs at the next start.
    readGbConfig(text);
    NOLTUtil::setPreferenceString(NOLTUtil::PREFERENCE_TAG_GBCONFIG, text);
    callHost("setGBConfig", {HostArgument::Null(), text});
}

bool NOLTManager::ifDebug() {
    return state().m_ifDebug;
}
bool NOLTManager::ifLocal() {
    return state().m_ifLocal;
}
const std::string& NOLTManager::channel() {
    return state().m_channel;
}
const std::string& NOLTManager::appname() {
    return state().m_appname;
}
const std::string& NOLTManager::appdesc() {
    return state().m_appdesc;
}
bool NOLTManager::isUnityMode() {
    return state().isUnityMode;
}
AdvertManager* NOLTManager::AdManager() {
    return state().m_adManager;
}

// --- Ads by name ------------------------------------------------------------------------

AdvertListener* NOLTManager::listenerOf(engine::Node* owner) {
    // No owner, or an owner without the component, gives null, which goes on to load and show as
    // the listener.
    return owner != nullptr ? owner->GetComponent<AdvertListener>() : nullptr;
}

AdvertPlacement* NOLTManager::placementNamed(std::string_view name) {
    // A manager not made yet and a name it does not know end the same way: a debug line and null.
    // Every caller must test the result.
    AdvertManager* manager = state().m_adManager;
    AdvertPlacement* placement = manager != nullptr ? manager->getPlacement(name) : nullptr;
    if (placement == nullptr) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "can not find placement name " + std::string(name));
    }
    return placement;
}

bool NOLTManager::isLoadAdvertment(std::string_view name) {
    AdvertPlacement* placement = placementNamed(name);
    if (placement == nullptr) {
        return false;
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, "isLoadAdvertment placement " + std::string(name) + " return " +
                                      (placement->isLoaded() ? "True" : "False"));
    return placement->isLoaded();
}

bool NOLTManager::loadAdvertment(std::string_view name, engine::Node* owner) {
    AdvertPlacement* placement = placementNamed(name);
    return placement != nullptr && placement->load(owner, listenerOf(owner));
}

bool NOLTManager::showAdvertment(std::string_view name, engine::Node* owner) {
    AdvertPlacement* placement = placementNamed(name);
    return placement != nullptr && placement->show(owner, listenerOf(owner));
}

bool NOLTManager::showOrLoadAdvertment(std::string_view name, engine::Node* owner,
                                       bool* showStarted) {
    // Asked once and kept, so that the reported event and the branch taken below agree even if the
    // ad's readiness changes in between.
    const bool loaded = isLoadAdvertment(name);
    if (showStarted != nullptr) {
        *showStarted = false;
    }
    // For "levelend_it" this reports "ADSHOW_levelend_it_show" with an ad ready, else
    // "ADSHOW_levelend_it_load". It names the attempt, before its outcome is known.
    const std::string event = "ADSHOW_" + std::string(name) + (loaded ? "_show" : "_load");
    NOLTReport::reportEvent(event);
    // The return value here is the load's, so true does not mean that an ad appeared. Callers that
    // care about the difference have to pass showStarted.
    if (!loaded) {
        return loadAdvertment(name, owner);
    }
    const bool shown = showAdvertment(name, owner);
    if (showStarted != nullptr) {
        *showStarted = shown;
    }
    return shown;
}

bool NOLTManager::loadAdvertmentIfNot(std::string_view name, engine::Node* owner) {
    // True means that the ad was ready before the call. The result of the load below is dropped,
    // and false comes back even when that load starts well.
    if (isLoadAdvertment(name)) {
        return true;
    }
    loadAdvertment(name, owner);
    return false;
}

// --- Gating -----------------------------------------------------------------------------

void NOLTManager::readAdvertParam() {
    State& s = state();
    if (s.m_advertParam) {
        return;
    }
    // Made before the configuration is tested: with no configuration the map stays empty but
    // present, which getAdvertIntParam needs in order to dereference it.
    s.m_advertParam.emplace();
    if (!s.m_gbcfgJson) {
        return;
    }
    for (const auto& [name, value] : s.m_gbcfgJson->items()) {
        // A text value is taken without its quotes and a number is written out, so 3 and "3" both
        // end up as the text 3 and parse alike.
        if (name.starts_with(ADVERTPARAM_PREFIX)) {
            (*s.m_advertParam)[name] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
}

int NOLTManager::getAdvertIntParam(std::string_view paramName) {
    readAdvertParam();
    const auto& params = *state().m_advertParam;
    const auto found = params.find(paramName);
    // A missing member, "5s" and a number beyond int all give 0, which the gates read as no limit:
    // no lowest level above 0, no interval and no cooling time.
    return found == params.end() ? 0 : parseInt(found->second).value_or(0);
}

int NOLTManager::getAdvertParamLowestLevel(std::string_view name) {
    return getAdvertIntParam(paramName(name, ADVERTPARAM_LL_SUFFIX));
}
int NOLTManager::getAdvertParamLevelInterval(std::string_view name) {
    return getAdvertIntParam(paramName(name, ADVERTPARAM_LI_SUFFIX));
}
int NOLTManager::getAdvertParamLevelCoolingTime(std::string_view name) {
    return getAdvertIntParam(paramName(name, ADVERTPARAM_LCT_SUFFIX));
}

bool NOLTManager::ifAdvertShowCooled(std::string_view name) {
    const int coolingTime = getAdvertParamLevelCoolingTime(name);
    const std::string placement(name);
    if (coolingTime <= 0) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "ifAdvertShowCooled not set return true " + placement);
        return true;
    }
    auto& table = state().m_advertCoolingTimeTable;
    const auto found = table.find(name);
    // The entry made here matters beyond this check: setAdvertShowCoolingTime updates existing
    // entries only, so without it no show would be dated and the placement would not cool down.
    if (found == table.end()) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "ifAdvertShowCooled first check return true " + placement);
        table[placement] = 0;
        return true;
    }
    // Whole seconds since the last show. For an entry still at 0 this counts from year 1, over 62
    // billion seconds, which is more than an int cooling time can hold, so an unshown placement
    // passes.
    const int64_t elapsed = (Ticks(now()) - found->second) / kTicksPerSecond;
    log(NOLTUtil::LOG_TYPE_DEBUG, "ifAdvertShowCooled elapse " + std::to_string(elapsed) +
                                      " seconds coolingtime " + std::to_string(coolingTime));
    // Strictly greater, on seconds already cut down. With a cooling time of 30, a show 30.9
    // seconds ago gives 30 and is held back; at 31 seconds it passes.
    return elapsed > coolingTime;
}

void NOLTManager::setAdvertShowCoolingTime(std::string_view name) {
    auto& table = state().m_advertCoolingTimeTable;
    const auto found = table.find(name);
    // No entry means that ifAdvertShowCooled found no cooling time set for this placement, so
    // there is nothing to date.
    if (found == table.end()) {
        return;
    }
    const int64_t ticks = Ticks(now());
    log(NOLTUtil::LOG_TYPE_DEBUG,
        "setAdvertShowCoolingTime " + std::to_string(ticks) + " placement " + std::string(name));
    found->second = ticks;
}

// Gates one ad chance by level, then countdown, then cooling time, and returns true only if a show
// started. With an interval of 3, a show stores 3; the next two calls store 2 and 1 and return
// false, and the third reaches 0 and may show. An interval of 0 or 1 lets each call through to the
// cooling check.
bool NOLTManager::showOrLoadAdvertmentByParam(std::string_view name, engine::Node* owner,
                                              int level) {
    const int lowest = getAdvertParamLowestLevel(name);
    const int interval = getAdvertParamLevelInterval(name);
    if (level < 0) {
        level = state().m_levelNum;
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, "showOrLoadAdvertmentByParam advert param lowerlevel " +
                                      std::to_string(lowest) + " levelinterval " +
                                      std::to_string(interval) + " level " + std::to_string(level) +
                                      " placement " + std::string(name));
    // Leaves before the countdown is read, so levels under the lowest one do not use it up.
    if (level < lowest) {
        return false;
    }
    const std::string key = paramName(name, ADVERTPARAM_LI_SUFFIX);
    const int countdown = NOLTUtil::getPreferenceInt(key) - 1;
    log(NOLTUtil::LOG_TYPE_DEBUG,
        "showOrLoadAdvertmentByParam interval is " + std::to_string(countdown));
    // Still waiting: the lowered count is stored, and that write is what moves the countdown
    // forward from one call to the next.
    if (countdown >= 1) {
        NOLTUtil::setPreferenceInt(key, countdown);
        return false;
    }
    if (!ifAdvertShowCooled(name)) {
        // Storing 1 makes the next call compute 0, so that call goes straight to the cooling check
        // again instead of waiting out a new interval.
        NOLTUtil::setPreferenceInt(key, 1);
        return false;
    }
    // Only a show counts: a level end that found no ad ready (and started a load) leaves
    // the countdown as it was, so the next level end tries again.
    bool showStarted = false;
    showOrLoadAdvertment(name, owner, &showStarted);
    if (!showStarted) {
        // The countdown is 0 or less at this point, so the value stored keeps the next call under
        // the limit of 1 as well.
        NOLTUtil::setPreferenceInt(key, countdown);
        return false;
    }
    // Dated only once a show has started; a mere load must not begin the cooling time.
    // ifAdvertShowCooled has run by now, so a placement with a cooling time has its entry.
    setAdvertShowCoolingTime(name);
    NOLTUtil::setPreferenceInt(key, interval);
    return true;
}

// --- Levels -----------------------------------------------------------------------------

void NOLTManager::levelStart(engine::Node* owner, std::string_view level, int levelNum,
                             std::string_view user_level) {
    log(NOLTUtil::LOG_TYPE_DEBUG, "levelstart level " + std::string(level));
    State& s = state();
    // getLevelDuration later looks this up by the same text, so the level's end must be given the
    // identical text for its time to be found.
    s.m_levelTimeDic[std::string(level)] = now();
    s.m_levelNum = levelNum;
    // Asks for the level-end ad while the level is being played, which gives it time to arrive. An
    // ad that is already loaded is kept.
    if (!isLoadAdvertment(AD_LEVELEND_INTERTISITIAL)) {
        loadAdvertment(AD_LEVELEND_INTERTISITIAL, owner);
    }
    NOLTReport::reportLevel(level, NOLTReport::LEVEL_STATUS_ENTER, "0", user_level);
    NOLTReport::reportEvent("level" + std::string(level) + "_enter");
}

void NOLTManager::levelSuccess(engine::Node* owner, std::optional<std::string> level, int levelNum,
                               std::optional<std::string> duration, std::string_view user_level,
                               bool ifShowAd) {
    levelEnd(owner, std::move(level), levelNum, std::move(duration), user_level, ifShowAd,
             "levelsuccess", NOLTReport::LEVEL_STATUS_WIN, "_success");
}

void NOLTManager::levelFailure(engine::Node* owner, std::optional<std::string> level, int levelNum,
                               std::optional<std::string> duration, std::string_view user_level,
                               bool ifShowAd) {
    levelEnd(owner, std::move(level), levelNum, std::move(duration), user_level, ifShowAd,
             "levelfailure", NOLTReport::LEVEL_STATUS_LOST, "_fail");
}

// Shared ending of levelSuccess and levelFailure, which differ only in the log word, the status
// and the event suffix. Reporting comes before the ad step, so it happens with ifShowAd false too.
void NOLTManager::levelEnd(engine::Node* owner, std::optional<std::string> level, int levelNum,
                           std::optional<std::string> duration, std::string_view user_level,
                           bool ifShowAd, std::string_view what, std::string_view status,
                           std::string_view event) {
    // If either half is missing, both are replaced so that they stay a pair. Level "bonus" with
    // number -1, after a start with number 7, becomes "7" and 7, and the duration is then looked
    // up under "7".
    if (!level || levelNum < 0) {
        levelNum = state().m_levelNum;
        level = std::to_string(levelNum);
    }
    if (!duration) {
        duration = getLevelDuration(*level);
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, std::string(what) + " level " + *level + " duration " +
                                      *duration + " ifShowAd " + (ifShowAd ? "True" : "False"));
    NOLTReport::reportLevel(*level, status, *duration, user_level);
    NOLTReport::reportEvent("level" + *level + std::string(event));
    if (!ifShowAd) {
        return;
    }
    // Counts each level end that was allowed an ad, while "iner_trigger" below counts those where
    // one really started. The gap between the two is what the gates and missing ads held back.
    NOLTReport::reportEvent("iner_arrive");
    if (showOrLoadAdvertmentByParam(AD_LEVELEND_INTERTISITIAL, owner, levelNum)) {
        NOLTReport::reportEvent("iner_trigger");
    }
}

std::string NOLTManager::getLevelDuration(std::string_view level) {
    const auto& starts = state().m_levelTimeDic;
    const auto found = starts.find(level);
    if (found == starts.end()) {
        return "0";
    }
    // A level that ran 1.5 seconds spans 15,000,000 ticks and gives "1500". The start entry is
    // kept, so asking again later gives a larger value.
    return std::to_string((Ticks(now()) - Ticks(found->second)) / kTicksPerMillisecond);
}

// --- Host services ----------------------------------------------------------------------

HostBridge* NOLTManager::host() {
    State& s = state();
    // A host that has been found is kept for the rest of the run. A null is not final: the context
    // is asked again on the next call, so a host set late is still picked up.
    if (s.AJClass == nullptr) {
        s.AJClass = NOLTContext::Current().host;
    }
    return s.AJClass;
}

// The one way out to the host for the requests in this class. With no host the request is dropped
// with an error line, so callers get no sign of failure.
void NOLTManager::callHost(std::string_view method, const std::vector<HostArgument>& args) {
    HostBridge* bridge = host();
    if (bridge == nullptr) {
        log(NOLTUtil::LOG_TYPE_ERROR, "no host for " + std::string(method));
        return;
    }
    bridge->CallStatic(javaClassName, method, args);
}

void NOLTManager::CallQuit(std::string_view objectName) {
    callHost("Quit", {HostArgument(objectName)});
}

void NOLTManager::shareString(std::string_view subject, std::string_view body) {
    log(NOLTUtil::LOG_TYPE_DEBUG,
        "shareString subject " + std::string(subject) + " body " + std::string(body));
    callHost("shareString", {HostArgument::Null(), HostArgument(subject), HostArgument(body)});
}

void NOLTManager::mailString(std::string_view address, std::string_view subject,
                             const std::optional<std::string>& body) {
    log(NOLTUtil::LOG_TYPE_DEBUG,
        "mailString subject " + std::string(subject) + " body " + body.value_or(""));
    // The log shows an absent body as empty text, but the optional itself goes into the argument,
    // so the difference is not lost before HostArgument sees it.
    callHost("mailString", {HostArgument::Null(), HostArgument(address), HostArgument(subject),
                            HostArgument(body)});
}

// Only passes the number to the host. The stored count that init raises is written by the NOLTUtil
// function of the same name.
void NOLTManager::setAppRunCount(int32_t count) {
    callHost("setAppRunCount", {HostArgument(count)});
}

// --- Other services ---------------------------------------------------------------------

std::optional<Json> NOLTManager::getUnityADSParam() {
    const std::optional<Json>& config = state().m_gbcfgJson;
    if (!config || !config->contains("unityads")) {
        return std::nullopt;
    }
    // Returns a copy, so the caller's section stays valid when a new configuration replaces the
    // kept one.
    return (*config)["unityads"];
}

void NOLTManager::setUnityADSMode() {
    State& s = state();
    if (s.isSetUnityMode) {
        return;
    }
    // Set before the conditions are tested, so the first call decides for the whole run even if it
    // returns early. The configuration must therefore have been read before that call.
    s.isSetUnityMode = true;
    const std::optional<Json> unityads = getUnityADSParam();
    // checkShape accepts any object as "unityads" without looking inside, so the app id's presence
    // and type have to be tested here, before get<std::string> below relies on them.
    if (!s.m_channel.ends_with("_EV") || !unityads || !unityads->contains("appid") ||
        !(*unityads)["appid"].is_string()) {
        return;
    }
    using advertisement::NOLTUnityADSManager;
    // Collects name and id pairs in the order of the configuration. A missing or non-object member
    // gives an empty list, and an id that is not a text is skipped without dropping the others.
    const auto idsOf = [&unityads](const char* member) {
        NOLTUnityADSManager::PlacementIds ids;
        const auto found = unityads->find(member);
        if (found != unityads->end() && found->is_object()) {
            for (const auto& [name, id] : found->items()) {
                if (id.is_string()) {
                    ids.emplace_back(name, id.get<std::string>());
                }
            }
        }
        return ids;
    };
    const NOLTUnityADSManager::PlacementIds interstitials = idsOf("interstitial");
    const NOLTUnityADSManager::PlacementIds rewards = idsOf("reward");
    // One filled list is enough to go on; the manager then gets the other one empty.
    if (interstitials.empty() && rewards.empty()) {
        return;
    }
    NOLTUnityADSManager::Instance().init((*unityads)["appid"].get<std::string>(), interstitials,
                                         rewards, false);
    s.isUnityMode = true;
}

// "gethint_rv|5" gives "gethint_rv" and 5, and "gethint_rv|5|x" gives the same, as reading stops
// at the second bar. Without a bar the whole text is the placement and the number is 0, so 0 can
// also mean that none was given.
int NOLTManager::parseAdvertParam(std::string_view param, std::string& placement) {
    const std::size_t bar = param.find('|');
    placement = std::string(param.substr(0, bar));
    if (bar == std::string_view::npos) {
        return 0;
    }
    std::string_view rest = param.substr(bar + 1);
    rest = rest.substr(0, rest.find('|'));
    return parseInt(rest).value_or(0);
}

std::optional<std::string> NOLTManager::getPlacementByCallbackParam(
    const std::optional<std::string>& param) {
    if (!param) {
        return std::nullopt;
    }
    // With no bar, find gives npos and substr keeps the whole text. "|5" gives an empty placement,
    // which differs from the missing result for a missing param.
    return param->substr(0, param->find('|'));
}

}  // namespace Nolt

/*
 * Turns the ad configuration into started ad SDKs and a map of named placements, and forwards
 * load, show and close requests to those placements. getInstance makes the run's one manager and
 * applies the start configuration: the stored text if it is usable, else the bundled file. Every
 * configuration passes checkConfig before libInitByJConfig starts a network, and the networks are
 * registered before the placements that draw ads from them. updateRemoteConfig fetches a newer
 * text, applies it through the same path and stores it for later starts. Settings that placements
 * and controllers need are shared through the AdvertContext taken at construction.
 */
#include "advertisement/AdvertManager.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertPlacement.h"
#include "advertisement/networks/AdNetworks.h"
#include "engine/JsonReader.h"
#include "engine/RunContext.h"
#include "engine/TaskWaits.h"
#include "engine/WebClient.h"
#include "engine/WebRequest.h"
#include "services/NOLTContext.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

namespace {

using Json = nlohmann::ordered_json;

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

// The pointer leads into `object`, so it holds only while that object lives unchanged. A value
// that is not a JSON object has no members and gives null.
const Json* Member(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The type is tested before get, which would throw on a mismatch, so a missing or mistyped member
// reads as an empty string.
std::string TextOf(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

bool FlagOf(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// The unsigned test must come first: is_number_integer is true for unsigned values as well, and a
// huge one read as int64_t would wrap. 3000000000 is refused here, since int ends at 2147483647.
bool FitsInt(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        return number >= std::numeric_limits<int>::min() &&
               number <= std::numeric_limits<int>::max();
    }
    return false;
}

// Missing, fractional and out-of-range values all read as 0: 7 gives 7, while 2.5 and 3000000000
// give 0.
int IntOf(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    return value != nullptr && FitsInt(*value) ? static_cast<int>(value->get<int64_t>()) : 0;
}

using engine::JsonReader;

// The values are read only to test them and are then dropped; libInitByJConfig reads the entry
// again through TextOf and FlagOf.
bool CheckVendor(JsonReader& in, const Json& vendor) {
    return in.Record(
        vendor,
        [&in](const Json& v) {
            std::string name;
            std::string appId;
            bool notInit = false;
            if (!in.Text(v, AdvertManager::CFG_TAG_NAME, name) ||
                !in.Text(v, AdvertManager::CFG_TAG_APPID, appId) ||
                !in.Bool(v, JsonReader::Optional(AdvertManager::CFG_TAG_NOTINIT), notInit)) {
                return false;
            }
            // TopOn starts only with both halves of "id|key".
            const auto bar = appId.find('|');
            // The three middle terms want a bar, something before it and something after it:
            // "12|ab" passes, while "12", "|ab" and "12|" fail. An entry marked notinit is let
            // through, as its id never reaches the SDK's Init.
            return name != AdvertManager::ADSOURCE_TOPON || notInit ||
                   (bar != std::string::npos && bar != 0 && bar + 1 != appId.size()) ||
                   in.FailAt(in.Path(AdvertManager::CFG_TAG_APPID), "is not id|key");
        },
        JsonReader::Unknown::Ignore);
}

// All four members are required, and one pair of locals serves them all because only the success
// of each read matters.
bool CheckAd(JsonReader& in, const Json& ad) {
    return in.Record(
        ad,
        [&in](const Json& a) {
            std::string text;
            int32_t number = 0;
            return in.Text(a, AdvertManager::CFG_TAG_ADSOURCE, text) &&
                   in.Text(a, AdvertBaseController::CFG_TAG_ADID, text) &&
                   in.Int(a, AdvertBaseController::CFG_TAG_ADLOADSECOND, number) &&
                   in.Int(a, AdvertBaseController::CFG_TAG_ADSHOWTIMES, number);
        },
        JsonReader::Unknown::Ignore);
}

// Type and play model may be left out because getPlaceTypeByConfig and getPlayModelByConfig have a
// fallback for empty text. Launch time and the show flag must be there. A place without an ad list
// passes and later becomes a placement with no ads.
bool CheckPlace(JsonReader& in, const Json& place) {
    return in.Record(
        place,
        [&in](const Json& p) {
            std::string text;
            int32_t number = 0;
            bool flag = false;
            return in.Text(p, AdvertManager::CFG_TAG_NAME, text) &&
                   in.Text(p, JsonReader::Optional(AdvertManager::CFG_TAG_TYPE), text) &&
                   in.Text(p, JsonReader::Optional(AdvertManager::CFG_TAG_PLACEMENTPLAYMODEL),
                           text) &&
                   in.Int(p, AdvertManager::CFG_TAG_PLACEMENTLAUNCHTIME, number) &&
                   in.Bool(p, AdvertManager::CFG_TAG_PLACEMENTIFSHOW, flag) &&
                   in.List(p, JsonReader::Optional(AdvertManager::CFG_TAG_ADLIST),
                           [&in](const Json& ad, std::size_t) { return CheckAd(in, ad); });
        },
        JsonReader::Unknown::Ignore);
}

}  // namespace

// Held while the run's manager is looked up or made, so two first callers cannot each create one.
std::mutex AdvertManager::s_creationLock;

// Binds to the context current at this moment and publishes the application's name and description
// there, where code without access to the manager can read them.
AdvertManager::AdvertManager(std::string appName, std::string appDesc, bool ifDebug)
    : m_context(AdvertContext::Current()),
      m_appName(std::move(appName)),
      m_appDesc(std::move(appDesc)),
      m_ifDebug(ifDebug) {
    m_context.appName = m_appName;
    m_context.appDesc = m_appDesc;
    const std::filesystem::path& dataDir = NOLTContext::Current().paths.DataDir();
    // Without a data directory the local path stays empty and nothing is created on disk.
    if (dataDir.empty()) {
        return;
    }
    const std::filesystem::path localPath = dataDir / LOCALPATHNAME;
    m_localPath = localPath.string();
    // With an error_code the call reports failure instead of throwing, and a directory that
    // already exists is no error. A failure is logged and the manager is still built.
    std::error_code error;
    std::filesystem::create_directories(localPath, error);
    if (error) {
        log(NOLTUtil::LOG_TYPE_ERROR, "cannot create " + m_localPath + ": " + error.message());
    }
}

AdvertManager::~AdvertManager() = default;

void AdvertManager::log(int type, std::string_view message) {
    NOLTUtil::NOLTLog(type, TAG, message);
}

// Finds or creates the run's manager, then updates only the settings that were given; ifDebug
// counts only on the call that creates it. Each call also applies the start configuration again,
// so a second call with a placement list moves the first call's placements into the backup map.
AdvertManager* AdvertManager::getInstance(const std::optional<std::string>& appName,
                                          const std::optional<std::string>& appDesc, bool ifDebug,
                                          const std::optional<std::string>& channel) {
    AdvertManager* manager = nullptr;
    {
        std::lock_guard lock(s_creationLock);
        engine::RunContext& run = engine::RunContext::Current();
        manager = run.Find<AdvertManager>();
        if (manager == nullptr) {
            manager = &run.Adopt(std::unique_ptr<AdvertManager>(
                new AdvertManager(appName.value_or(""), appDesc.value_or(""), ifDebug)));
        }
    }
    if (appName) {
        manager->m_appName = *appName;
        manager->m_context.appName = *appName;
    }
    if (appDesc) {
        manager->m_appDesc = *appDesc;
        manager->m_context.appDesc = *appDesc;
    }
    // Must be set before the configuration is applied, because initTopOn passes m_channel to the
    // SDK as it starts.
    if (channel) {
        manager->m_channel = *channel;
    }
    if (std::optional<Json> config = manager->readStartConfig()) {
        manager->libInitByJConfig(*config);
    }
    return manager;
}

// Never creates a manager: before the first getInstance of the run it logs an error and returns
// null, so callers must test the result.
AdvertManager* AdvertManager::Instance() {
    AdvertManager* manager = nullptr;
    {
        std::lock_guard lock(s_creationLock);
        manager = engine::RunContext::Current().Find<AdvertManager>();
    }
    if (manager == nullptr) {
        log(NOLTUtil::LOG_TYPE_ERROR, "getInstance return null");
    }
    return manager;
}

// Tries the stored text first, since updateRemoteConfig keeps the last accepted remote
// configuration there, and falls back to the bundled file when that text is absent or refused.
std::optional<Json> AdvertManager::readStartConfig() {
    // Filled by readFrom with the text that was accepted, so the closing log line shows the
    // configuration really in use.
    std::string text;
    // The configuration in `source`, or nothing with one error line when it is refused.
    const auto readFrom = [&text](const std::optional<std::string>& source, std::string_view what) {
        // An absent or empty source is an ordinary case and gives nothing without an error line;
        // only a text that is refused is logged.
        if (NOLTUtil::isNullorEmptyString(source)) {
            return std::optional<Json>();
        }
        engine::Result<Json> config = readConfigText(*source);
        if (!config) {
            log(NOLTUtil::LOG_TYPE_ERROR,
                "Init config ignores " + std::string(what) + ": " + config.error);
        } else {
            text = *source;
        }
        return std::move(config.value);
    };
    std::optional<Json> config = readFrom(
        NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_ADCONFIG), "the stored adconfig");
    if (!config) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "getPreferenceString from Resources");
        config =
            readFrom(NOLTUtil::getStringFromStreamingAssets(CONFIG_FILE_NAME), CONFIG_FILE_NAME);
    }
    if (!config) {
        log(NOLTUtil::LOG_TYPE_ERROR, "Init config can not find config");
        return std::nullopt;
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, "Init config by " + text);
    return config;
}

// Parses within the size and depth limits and then runs checkConfig, so a result that holds a
// value has passed both. Repeated keys do not cause a refusal.
engine::Result<Json> AdvertManager::readConfigText(std::string_view text) {
    engine::Result<Json> config =
        JsonReader::Parse(text, {MAX_CONFIG_BYTES, MAX_CONFIG_DEPTH, /*refuseRepeatedKeys=*/false});
    if (config) {
        if (std::string fault = checkConfig(*config.value); !fault.empty()) {
            return engine::Result<Json>::Refused(std::move(fault));
        }
    }
    return config;
}

// Returns the first fault found, or an empty string when there is none. Both lists are optional
// here; libInitByJConfig itself insists on their presence.
std::string AdvertManager::checkConfig(const Json& config) {
    JsonReader in;
    const auto checkList = [&in](const Json& c, std::string_view key, auto check) {
        return in.List(c, JsonReader::Optional(key),
                       [&in, check](const Json& entry, std::size_t) { return check(in, entry); });
    };
    in.Record(
        config,
        [&](const Json& c) {
            // The && stops at the first failing list, so a vendor fault is reported without
            // looking at the placements.
            return checkList(c, CFG_TAG_VENDORLIST, CheckVendor) &&
                   checkList(c, CFG_TAG_PLACEMENTLIST, CheckPlace);
        },
        JsonReader::Unknown::Ignore);
    // The reader keeps the fault it met, which is why the result of Record is not looked at.
    return in.Error();
}

// Returns true only once the placements have been created; updateRemoteConfig relies on that to
// decide whether to store the text.
bool AdvertManager::libInitByJConfig(const Json& config) {
    if (!config.is_object()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "libInitByJConfig param null");
        return false;
    }
    const Json* vendors = Member(config, CFG_TAG_VENDORLIST);
    if (vendors == nullptr) {
        log(NOLTUtil::LOG_TYPE_ERROR, "libInitByJConfig vendorlist null");
        return false;
    }
    // The whole configuration is checked before the first SDK starts, so a fault in the last
    // placement leaves networks and placements as they were.
    if (const std::string fault = checkConfig(config); !fault.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "libInitByJConfig config rejected: " + fault);
        return false;
    }
    // Vendors go before placements because a placement takes ads only from networks already named
    // in the context's vendorList.
    for (const Json& vendor : *vendors) {
        initVendorByAppID(TextOf(vendor, CFG_TAG_NAME), TextOf(vendor, CFG_TAG_APPID),
                          FlagOf(vendor, CFG_TAG_NOTINIT));
    }
    const Json* places = Member(config, CFG_TAG_PLACEMENTLIST);
    if (places == nullptr) {
        log(NOLTUtil::LOG_TYPE_ERROR, "libInitByJConfig placelist null");
        return false;
    }
    // A second configuration does not destroy the placements in use: they move to the backup map,
    // which still owns them, so pointers handed out earlier stay valid. There is room for one such
    // set. With both maps filled, a third configuration gets false and creates no placements.
    if (!m_placementList.empty()) {
        if (m_bkplacementList) {
            log(NOLTUtil::LOG_TYPE_ERROR,
                "libInitByJConfig placelist and bk placelist all not null");
            return false;
        }
        m_bkplacementList = std::move(m_placementList);
        // A moved-from map has no guaranteed content, so it is replaced by an empty one; a
        // leftover name would make createPlacement return the old placement.
        m_placementList = PlacementMap();
    }
    createPlacements(*places);
    return true;
}

// Two places with the same name end up as one placement: createPlacement returns the first, whose
// type and play model stay, and the ads of the second are added to it.
void AdvertManager::createPlacements(const Json& placeList) {
    for (const Json& place : placeList) {
        const std::string name = TextOf(place, CFG_TAG_NAME);
        AdvertPlacement* placement = createPlacement(
            getPlaceTypeByConfig(TextOf(place, CFG_TAG_TYPE)), name,
            getPlayModelByConfig(TextOf(place, CFG_TAG_PLACEMENTPLAYMODEL)),
            IntOf(place, CFG_TAG_PLACEMENTLAUNCHTIME), FlagOf(place, CFG_TAG_PLACEMENTIFSHOW));
        // Null comes back only for an empty name; that place is skipped and the rest go on.
        if (placement == nullptr) {
            continue;
        }
        const Json* ads = Member(place, CFG_TAG_ADLIST);
        if (ads == nullptr) {
            log(NOLTUtil::LOG_TYPE_ERROR, "libInitByJConfig place " + name + " without adlist ");
            continue;
        }
        for (const Json& ad : *ads) {
            placement->addAdvertController(ad, TextOf(ad, CFG_TAG_ADSOURCE));
        }
    }
}

// Starts the network's SDK unless notinit is set, and records the app id either way, so a network
// started elsewhere can still supply ads. An unknown source is logged and recorded too; only an
// empty one is turned away.
void AdvertManager::initVendorByAppID(std::string_view source, std::string_view appId,
                                      bool notinit) {
    log(NOLTUtil::LOG_TYPE_DEBUG, "initVendor source " + std::string(source) + " appId " +
                                      std::string(appId) + " notinit " + BoolText(notinit));
    if (source.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "initVendor error source");
        return;
    }
    if (!notinit) {
        networks::AdNetworks& networks = m_context.Networks();
        if (source == ADSOURCE_TOPON) {
            initTopOn(appId);
        } else if (source == ADSOURCE_UNITY) {
            networks.Unity().Initialize(std::string(appId), m_ifDebug);
        } else if (source == ADSOURCE_ADMOB) {
            // Comes in a later frame; it needs nothing of ours but the log.
            networks.AdMob().Initialize([](const std::string& status) {
                log(NOLTUtil::LOG_TYPE_DEBUG, "initVendor init admob status " + status);
            });
        } else {
            log(NOLTUtil::LOG_TYPE_ERROR, "initVendor unknow adname " + std::string(source));
        }
    }
    // A source listed twice keeps the app id given last.
    m_context.vendorList[std::string(source)] = std::string(appId);
}

// Splits at the first bar: "a1|k2" gives id "a1" and key "k2", and "a|b|c" gives key "b|c".
// Without a bar the whole text is the id and the key is empty.
void AdvertManager::initTopOn(std::string_view appId) {
    const auto bar = appId.find('|');
    const std::string_view id = appId.substr(0, bar);
    const std::string_view key =
        bar == std::string_view::npos ? std::string_view() : appId.substr(bar + 1);
    if (key.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "initVendor TopOn appid has no key part");
    }
    networks::TopOnSdk& topOn = m_context.Networks().TopOn();
    // Channel and debug switch are set ahead of Init so that both are in place when the SDK
    // starts.
    topOn.SetChannel(m_channel);
    topOn.SetLogDebug(m_ifDebug);
    topOn.Init(std::string(id), std::string(key));
    log(NOLTUtil::LOG_TYPE_DEBUG, "initVendor TopOn channel " + m_channel + " appid " +
                                      std::string(id) + " debug " + BoolText(m_ifDebug));
}

// Takes the app id from the source's own settings and registers it with notinit true, so this
// route starts no SDK. A source without settings or without an app id is logged and not
// registered.
void AdvertManager::initVendor(std::string_view source, const VendorParams& params) {
    if (source.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "initVendor error source " + std::string(source));
        return;
    }
    const auto settings = params.find(source);
    if (settings != params.end()) {
        const auto appId = settings->second.find(std::string(ADAPPID));
        if (appId != settings->second.end()) {
            initVendorByAppID(source, appId->second, true);
            return;
        }
    }
    log(NOLTUtil::LOG_TYPE_ERROR, "initVendor param error source " + std::string(source));
}

// Names are unique: for a known one the existing placement is returned and the other arguments are
// ignored. The manager keeps ownership, so callers must not delete the result.
AdvertPlacement* AdvertManager::createPlacement(int type, std::string_view position, int showType,
                                                int validLaunchTimes, bool ifShow) {
    if (position.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "createPlacement param error ");
        return nullptr;
    }
    if (const auto found = m_placementList.find(position); found != m_placementList.end()) {
        return found->second.get();
    }
    auto placement = std::make_unique<AdvertPlacement>(type, std::string(position), showType,
                                                       validLaunchTimes, ifShow, m_ifDebug);
    // Taken before the move into the map, after which `placement` is null.
    AdvertPlacement* made = placement.get();
    m_placementList.emplace(std::string(position), std::move(placement));
    return made;
}

// Searches only the current map, never the backup. An unknown name gives null without a log line,
// which leaves the message to the caller.
AdvertPlacement* AdvertManager::getPlacement(std::string_view position) {
    if (position.empty()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "createPlacement param error ");
        return nullptr;
    }
    const auto found = m_placementList.find(position);
    return found == m_placementList.end() ? nullptr : found->second.get();
}

std::optional<std::string> AdvertManager::getAppId(std::string_view source) {
    return m_context.getAppId(source);
}

const std::map<std::string, std::string, std::less<>>& AdvertManager::VendorList() const {
    return m_context.vendorList;
}

// Matching is exact and case-sensitive; any other text, including an empty one, means a splash
// placement.
int AdvertManager::getPlaceTypeByConfig(std::string_view type) const {
    if (type == "Banner") {
        return ADTYPE_BANNER;
    }
    if (type == "Interstitial") {
        return ADTYPE_INTERSTITIAL;
    }
    if (type == "RewardVideo") {
        return ADTYPE_REWARDVIDEO;
    }
    if (type == "FullVideo") {
        return ADTYPE_FULLVIDEO;
    }
    return ADTYPE_SPLASH;
}

// Anything but the exact words "Rotate" and "Random" means priority order.
int AdvertManager::getPlayModelByConfig(std::string_view playModel) const {
    if (playModel == "Rotate") {
        return AdvertPlacement::SHOWTYPE_ROTATE;
    }
    if (playModel == "Random") {
        return AdvertPlacement::SHOWTYPE_RANDOM;
    }
    return AdvertPlacement::SHOWTYPE_PRIORITY;
}

std::string_view AdvertManager::getAdTtypeString(int type) {
    return AdvertBaseController::AdTypeName(type);
}

// The smallest launch time among the current placements: 5, 2 and 3 give 2. With no placements it
// stays at -1.
int AdvertManager::MinValidLaunchtime() const {
    int minimum = -1;
    for (const auto& [name, placement] : m_placementList) {
        const int launchTime = placement->ValidLaunchTime();
        if (minimum < 0 || launchTime < minimum) {
            minimum = launchTime;
        }
    }
    return minimum;
}

// Appends only what is not listed yet, so several sources can add to the same list without
// repeats.
void AdvertManager::addNeededPermission(std::vector<std::string>& list,
                                        std::string_view permission) {
    for (const std::string& listed : list) {
        if (listed == permission) {
            return;
        }
    }
    list.emplace_back(permission);
}

// Asks for nothing until the application has run often enough for at least one placement. With a
// minimum of 3, the second run adds no permission and the third does. Without placements the
// minimum is -1, which holds nothing back.
void AdvertManager::getNeededPermissionByAdSource(std::string_view source,
                                                  std::vector<std::string>& permissionList) {
    if (NOLTUtil::AppRunCount() < MinValidLaunchtime()) {
        log(NOLTUtil::LOG_TYPE_DEBUG,
            "getNeededPermissionByAdSource launchtime lower then min valid launch time");
        return;
    }
    if (source == ADSOURCE_VIVO || source == ADSOURCE_GDT || source == ADSOURCE_TT) {
        addNeededPermission(permissionList, PERMISSION_READ_PHONE_STATE);
        addNeededPermission(permissionList, PERMISSION_WRITE_EXTERNAL_STORAGE);
    }
}

// When the name is unknown only the log receives `missing`; the listener gets no event, so a
// caller must not count on one.
void AdvertManager::loadAndShowPlacement(std::string_view position, std::string_view missing,
                                         engine::Node* owner, AdvertListener* listener) {
    if (AdvertPlacement* placement = getPlacement(position)) {
        placement->loadAndShow(owner, listener);
    } else {
        log(NOLTUtil::LOG_TYPE_ERROR, missing);
    }
}

// Completes a frame after the request, not when the ad ends; how the ad fared reaches the caller
// through the listener. The two setup tasks below work alike.
engine::Task AdvertManager::LoadAndShowSplash(engine::Node* owner, AdvertListener* listener) {
    loadAndShowPlacement(ADPOSITION_DEFSPLASH, "LoadAndShowSplash can not find placement", owner,
                         listener);
    co_await engine::NextFrame{};
}

engine::Task AdvertManager::LoadSetupBanner(engine::Node* owner, AdvertListener* listener) {
    loadAndShowPlacement(ADPOSITION_DEFSETUPBANNER, "LoadBanner can not find placement", owner,
                         listener);
    co_await engine::NextFrame{};
}

engine::Task AdvertManager::LoadSetupInterstitial(engine::Node* owner, AdvertListener* listener) {
    loadAndShowPlacement(ADPOSITION_DEFSETUPRETINTERSTITIAL,
                         "LoadSetupInterstitial can not find placement", owner, listener);
    co_await engine::NextFrame{};
}

// False can mean either that there is no such placement or that the placement's own close returned
// false; only the first is logged here.
bool AdvertManager::closePlacement(std::string_view position, std::string_view missing) {
    if (AdvertPlacement* placement = getPlacement(position)) {
        return placement->close();
    }
    log(NOLTUtil::LOG_TYPE_ERROR, missing);
    return false;
}

bool AdvertManager::closeSplash() {
    return closePlacement(ADPOSITION_DEFSPLASH, "closesplash can not find placement");
}

bool AdvertManager::CloseSetupBanner() {
    return closePlacement(ADPOSITION_DEFSETUPBANNER, "LoadBanner can not find placement");
}

// Fetches, checks, compares, applies and then stores; each failure ends the task early and leaves
// the stored text alone. The channel is taken by value because the coroutine can outlive the
// caller's string.
engine::Task AdvertManager::updateRemoteConfig(std::string channel) {
    // Kept even when no server is set, so a later start of TopOn uses this channel.
    m_channel = channel;
    NOLTContext& context = NOLTContext::Current();
    const std::optional<std::string> url = context.servers.AdConfigUrl();
    if (!url) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "updateRemoteConfig no config server set");
        co_return;
    }
    const NOLTUtil::WebForm form = NOLTUtil::getWebRequestParam(channel);
    log(NOLTUtil::LOG_TYPE_DEBUG, "updateRemoteConfig " + *url);
    // Without a web client an already failed request takes its place, so the error branch below
    // covers this case too.
    const std::shared_ptr<engine::WebRequest> request =
        context.web != nullptr ? context.web->Post(*url, form)
                               : engine::WebRequest::Failed(*url, "no web client");
    co_await engine::WebRequest::Finished(request);

    if (request->IsNetworkError() || request->IsHttpError()) {
        log(NOLTUtil::LOG_TYPE_ERROR, "get remote config netRequest error " + request->Error());
        co_return;
    }
    // A reference into the request, valid because the coroutine's own shared_ptr holds the request
    // to the end.
    const std::string& text = request->Text();
    // A text that is not a configuration counts as no text.
    const engine::Result<Json> config = readConfigText(text);
    if (!config) {
        log(NOLTUtil::LOG_TYPE_ERROR, "get remote config error");
        co_return;
    }
    const std::optional<std::string> stored =
        NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_ADCONFIG);
    // The texts are compared character by character, so a change of spacing alone counts as new.
    // An identical text is not applied again, which spares the current placements a needless move
    // to the backup map.
    if (stored && *stored == text) {
        log(NOLTUtil::LOG_TYPE_DEBUG, "get remote config same with local");
        co_return;
    }
    log(NOLTUtil::LOG_TYPE_DEBUG, "get remote config " + text);
    // Stored only after it was applied, so the next start does not pick up a text that was turned
    // down here.
    if (libInitByJConfig(*config.value)) {
        NOLTUtil::setPreferenceString(NOLTUtil::PREFERENCE_TAG_ADCONFIG, text);
    }
}

}  // namespace Nolt::advertisement

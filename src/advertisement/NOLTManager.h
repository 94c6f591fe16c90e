#pragma once
// The framework's entry point: it starts the framework once per run (counts the run, picks the
// framework configuration, makes the ad manager), refreshes the configurations from the
// server, offers ads by placement name, gates level-end ads by level, interval and cooling
// time, reports level progress and passes share, mail and quit requests to the host.
//
// Its state belongs to the run context, made there on first use (dated by the context's
// engine::Clock when it has one, else the system clock), so every test starts from a process
// that has not been initialised.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Result.h"
#include "engine/Task.h"
#include "services/HostBridge.h"

namespace engine {
class Node;
class WebRequest;
}  // namespace engine

namespace Nolt {

namespace advertisement {
class AdvertListener;
class AdvertManager;
class AdvertPlacement;
}  // namespace advertisement

class NOLTManager {
public:
    static constexpr std::string_view TAG = "NOLTManager adver";
    static constexpr std::string_view javaClassName = "com.pelvane.tosker.PLVInterfManager";
    static constexpr std::string_view AD_LEVELEND_INTERTISITIAL = "levelend_it";
    static constexpr std::string_view ADVERTPARAM_PREFIX = "advertparam";
    static constexpr std::string_view ADVERTPARAM_LL_SUFFIX = "lowerlevel";
    static constexpr std::string_view ADVERTPARAM_LI_SUFFIX = "levelinterval";
    static constexpr std::string_view ADVERTPARAM_LCT_SUFFIX = "levelcoolingtime";
    static constexpr std::string_view CONFIG_FILE_NAME = "gbcfg.json";

    // Neither the server nor what it left in the preference store is trusted: a larger or
    // more deeply nested configuration text is not read at all.
    static constexpr std::size_t MAX_CONFIG_BYTES = 64 * 1024;
    static constexpr int MAX_CONFIG_DEPTH = 8;

    NOLTManager() = delete;

    // False once the framework was started in this run.
    static bool init();
    // A frame task: fetches the framework configuration for the channel, applies and keeps a
    // new one, then runs the ad manager's refresh.
    static engine::Task updateRemoteConfig();
    // Says in one line why a named configuration server is not asked ("uselocal" is set);
    // says nothing when no server is named, as then nothing would be asked anyway.
    static void noteRefreshSkipped();
    // Applies a configuration text; false (with an error line) for one that is not a JSON
    // object of the expected shape, which changes nothing.
    static bool readGbConfig(const std::optional<std::string>& text);

    static bool ifDebug();
    static bool ifLocal();
    static const std::string& channel();
    static const std::string& appname();
    static const std::string& appdesc();
    static bool isUnityMode();
    static advertisement::AdvertManager* AdManager();

    // Ads by placement name. The listener is the owner's AdvertListener component, if any.
    static bool isLoadAdvertment(std::string_view name);
    static bool loadAdvertment(std::string_view name, engine::Node* owner = nullptr);
    static bool showAdvertment(std::string_view name, engine::Node* owner = nullptr);
    // `showStarted`, when given, tells whether this call showed (true) or only loaded.
    static bool showOrLoadAdvertment(std::string_view name, engine::Node* owner = nullptr,
                                     bool* showStarted = nullptr);
    static bool loadAdvertmentIfNot(std::string_view name, engine::Node* owner = nullptr);
    // A negative level stands for the level last started.
    static bool showOrLoadAdvertmentByParam(std::string_view name, engine::Node* owner, int level);

    static void readAdvertParam();
    // The "advertparam..." member as a decimal integer; 0 when absent or not a number.
    static int getAdvertIntParam(std::string_view paramName);
    static int getAdvertParamLowestLevel(std::string_view name);
    static int getAdvertParamLevelInterval(std::string_view name);
    static int getAdvertParamLevelCoolingTime(std::string_view name);
    static bool ifAdvertShowCooled(std::string_view name);
    static void setAdvertShowCoolingTime(std::string_view name);

    static void levelStart(engine::Node* owner, std::string_view level, int levelNum,
                           std::string_view user_level);
    // An absent level (or a negative levelNum) means the level last started; an absent
    // duration is measured from its start.
    static void levelSuccess(engine::Node* owner, std::optional<std::string> level, int levelNum,
                             std::optional<std::string> duration, std::string_view user_level,
                             bool ifShowAd);
    static void levelFailure(engine::Node* owner, std::optional<std::string> level, int levelNum,
                             std::optional<std::string> duration, std::string_view user_level,
                             bool ifShowAd);
    // Milliseconds since the level started, as text; "0" for a level never started.
    static std::string getLevelDuration(std::string_view level);

    static void CallQuit(std::string_view objectName);
    static void shareString(std::string_view subject, std::string_view body);
    static void mailString(std::string_view address, std::string_view subject,
                           const std::optional<std::string>& body);
    static void setAppRunCount(int32_t count);

    // Once per run: switches the Unity Ads manager on for an "_EV" channel whose configuration
    // has a "unityads" section with an app id and at least one placement.
    static void setUnityADSMode();
    // The configuration's "unityads" object, or nothing.
    static std::optional<nlohmann::ordered_json> getUnityADSParam();
    // "placement|3" -> placement "placement", 3. A second part that is not a number gives 0.
    static int parseAdvertParam(std::string_view param, std::string& placement);
    static std::optional<std::string> getPlacementByCallbackParam(
        const std::optional<std::string>& param);

    // The text parsed and checked: a JSON object of the expected shape within the caps; else
    // the first fault, naming the field.
    static engine::Result<nlohmann::ordered_json> parseGbConfig(std::string_view text);

    // 100-ns ticks since 0001-01-01, the unit of the cooling table.
    static int64_t Ticks(engine::WallTime time);

private:
    // The framework state of one run.
    struct State;
    static State& state();
    static void log(int type, std::string_view message);
    static advertisement::AdvertListener* listenerOf(engine::Node* owner);
    static advertisement::AdvertPlacement* placementNamed(std::string_view name);
    static std::optional<nlohmann::ordered_json> readStoredOrShipped(
        const std::optional<std::string>& text, std::string_view what);
    static std::optional<std::string> chooseConfigText(const std::optional<std::string>& stored,
                                                       const std::optional<std::string>& shipped);
    static void levelEnd(engine::Node* owner, std::optional<std::string> level, int levelNum,
                         std::optional<std::string> duration, std::string_view user_level,
                         bool ifShowAd, std::string_view what, std::string_view status,
                         std::string_view event);
    static void acceptRemoteConfig(const engine::WebRequest& request);
    static HostBridge* host();
    static void callHost(std::string_view method, const std::vector<HostArgument>& args);
    static engine::WallTime now();
};

}  // namespace Nolt

#pragma once
// The registry of ad networks and placements. At start it reads the ad configuration (the copy
// last accepted from the server, else the shipped adcfg.json), initialises every listed network
// and builds the placements with their controllers; later it can fetch a newer configuration,
// apply it once per run and keep it for the next start.
//
// One instance per run context, made by the first getInstance and owned by the context, so it
// goes before the networks and contexts the context holds: no manager outlives the networks its
// controllers listen to, and every test starts fresh.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Result.h"
#include "engine/Task.h"

namespace engine {
class Node;
}

namespace Nolt::advertisement {

class AdvertContext;
class AdvertListener;
class AdvertPlacement;

class AdvertManager {
public:
    static constexpr std::string_view TAG = "AdvertManager";
    static constexpr std::string_view LOCALPATHNAME = "Nolt/";

    static constexpr int ADTYPE_SPLASH = 1;
    static constexpr int ADTYPE_BANNER = 2;
    static constexpr int ADTYPE_INTERSTITIAL = 3;
    static constexpr int ADTYPE_REWARDVIDEO = 5;
    static constexpr int ADTYPE_FULLVIDEO = 6;

    static constexpr std::string_view ADSOURCE_ADMOB = "Admob";
    static constexpr std::string_view ADSOURCE_TOPON = "TopOn";
    static constexpr std::string_view ADSOURCE_UNITY = "Unity";
    static constexpr std::string_view ADSOURCE_VIVO = "vivo";
    static constexpr std::string_view ADSOURCE_GDT = "GDT";
    static constexpr std::string_view ADSOURCE_TT = "TT";

    static constexpr std::string_view ADAPPID = "appid";

    static constexpr std::string_view ADPOSITION_DEFSPLASH = "splash_position";
    static constexpr std::string_view ADPOSITION_DEFSETUPBANNER = "setupbanner_position";
    static constexpr std::string_view ADPOSITION_DEFSETUPRETINTERSTITIAL =
        "setupinterstitial_position";

    static constexpr std::string_view PERMISSION_READ_PHONE_STATE =
        "android.permission.READ_PHONE_STATE";
    static constexpr std::string_view PERMISSION_WRITE_EXTERNAL_STORAGE =
        "android.permission.WRITE_EXTERNAL_STORAGE";

    static constexpr std::string_view CFG_TAG_VENDORLIST = "vendorList";
    static constexpr std::string_view CFG_TAG_APPID = "appid";
    static constexpr std::string_view CFG_TAG_NAME = "name";
    static constexpr std::string_view CFG_TAG_TYPE = "type";
    static constexpr std::string_view CFG_TAG_NOTINIT = "notinit";
    static constexpr std::string_view CFG_TAG_PLACEMENTLIST = "placeList";
    static constexpr std::string_view CFG_TAG_PLACEMENTPLAYMODEL = "playModel";
    static constexpr std::string_view CFG_TAG_PLACEMENTLAUNCHTIME = "launchTime";
    static constexpr std::string_view CFG_TAG_PLACEMENTIFSHOW = "show";
    static constexpr std::string_view CFG_TAG_ADLIST = "adList";
    static constexpr std::string_view CFG_TAG_ADSOURCE = "source";

    static constexpr std::string_view CONFIG_FILE_NAME = "adcfg.json";

    // A configuration text larger or more deeply nested than this is not read at all: the
    // server is not trusted, and neither is what it left in the preference store.
    static constexpr std::size_t MAX_CONFIG_BYTES = 256 * 1024;
    static constexpr int MAX_CONFIG_DEPTH = 16;

    using PlacementMap = std::map<std::string, std::unique_ptr<AdvertPlacement>, std::less<>>;
    // Source -> that network's settings ("appid", ...).
    using VendorParams = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

    virtual ~AdvertManager();
    AdvertManager(const AdvertManager&) = delete;
    AdvertManager& operator=(const AdvertManager&) = delete;

    // The run context's manager, made on the first call; every call then takes the
    // names and the framework channel (handed to TopOn) given, absent ones keeping theirs,
    // and reads and applies the configuration again. The debug flag is the first call's.
    static AdvertManager* getInstance(const std::optional<std::string>& appName,
                                      const std::optional<std::string>& appDesc, bool ifDebug,
                                      const std::optional<std::string>& channel = std::nullopt);
    // Null, with an error line, before the first getInstance.
    static AdvertManager* Instance();

    // Null for an empty name. A name already known returns that placement unchanged.
    virtual AdvertPlacement* createPlacement(int type, std::string_view position, int showType,
                                             int validLaunchTimes, bool ifShow);
    virtual AdvertPlacement* getPlacement(std::string_view position);
    // Nothing when the configuration did not list the network.
    virtual std::optional<std::string> getAppId(std::string_view source);
    virtual const std::string& AppName() const { return m_appName; }
    virtual const std::string& AppDesc() const { return m_appDesc; }
    virtual void getNeededPermissionByAdSource(std::string_view source,
                                               std::vector<std::string>& permissionList);
    virtual bool closeSplash();
    virtual bool CloseSetupBanner();
    // Registers and initialises the listed networks, then replaces the placements; refused
    // once the placements were replaced before in this run. False, with an error line, for a
    // configuration that is not of the expected shape; nothing is applied then.
    virtual bool libInitByJConfig(const nlohmann::ordered_json& config);

    // A frame task: asks the configuration server for the ad configuration of `channel` and
    // applies and keeps an answer that differs from the stored copy. Ends at once, with a log
    // line, when no configuration server is set. It works on this manager to its end, so it
    // must be stopped before the manager's run context ends.
    engine::Task updateRemoteConfig(std::string channel);

    void initVendorByAppID(std::string_view source, std::string_view appId, bool notinit);
    // Registers `source` without initialising it, with the "appid" of its settings.
    void initVendor(std::string_view source, const VendorParams& params);
    // "Splash", "Banner", "Interstitial", "RewardVideo", "FullVideo" -> 1, 2, 3, 5, 6; else 1.
    int getPlaceTypeByConfig(std::string_view type) const;
    // "Rotate" -> 1, "Random" -> 2; else (also "Priority") 0.
    int getPlayModelByConfig(std::string_view playModel) const;
    static std::string_view getAdTtypeString(int type);
    // The smallest launch time of the placements (their name order decides between negative
    // ones); -1 with none.
    int MinValidLaunchtime() const;
    void addNeededPermission(std::vector<std::string>& list, std::string_view permission);

    // Frame tasks for start-up ads: load and show the placement, then wait one frame.
    engine::Task LoadAndShowSplash(engine::Node* owner, AdvertListener* listener);
    engine::Task LoadSetupBanner(engine::Node* owner, AdvertListener* listener);
    engine::Task LoadSetupInterstitial(engine::Node* owner, AdvertListener* listener);

    // The configuration `text` parsed and checked: a JSON object of the expected shape, within
    // the size and depth caps; else the first fault, naming the field.
    static engine::Result<nlohmann::ordered_json> readConfigText(std::string_view text);
    // Empty when `config` has the expected shape; else what is wrong first. A missing
    // "vendorList" or "placeList" is left for libInitByJConfig to report.
    static std::string checkConfig(const nlohmann::ordered_json& config);

    bool ifDebug() const { return m_ifDebug; }
    const std::string& LocalPath() const { return m_localPath; }
    const std::string& Channel() const { return m_channel; }
    const std::map<std::string, std::string, std::less<>>& VendorList() const;
    const PlacementMap& Placements() const { return m_placementList; }
    // Absent until the first reconfiguration of this run.
    const std::optional<PlacementMap>& BackupPlacements() const { return m_bkplacementList; }

protected:
    AdvertManager(std::string appName, std::string appDesc, bool ifDebug);

private:
    static void log(int type, std::string_view message);
    // The configuration to start with: the stored copy, else the shipped file; each only
    // when it reads as a configuration.
    std::optional<nlohmann::ordered_json> readStartConfig();
    void initTopOn(std::string_view appId);
    void createPlacements(const nlohmann::ordered_json& placeList);
    // Starts the load-and-show of a start-up placement; logs `missing` when there is none.
    void loadAndShowPlacement(std::string_view position, std::string_view missing,
                              engine::Node* owner, AdvertListener* listener);
    bool closePlacement(std::string_view position, std::string_view missing);

    // The run's ad context, the one its placements and controllers are made in.
    AdvertContext& m_context;

    std::string m_localPath;
    std::string m_appName;
    std::string m_appDesc;
    bool m_ifDebug;
    // The framework channel, handed to TopOn.
    std::string m_channel;
    PlacementMap m_placementList;
    std::optional<PlacementMap> m_bkplacementList;

    static std::mutex s_creationLock;
};

}  // namespace Nolt::advertisement

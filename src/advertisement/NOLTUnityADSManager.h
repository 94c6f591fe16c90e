#pragma once
// A small way of serving Unity Ads interstitials and rewarded videos by name, beside the
// placements and controllers; the framework switches it on for "_EV" channels whose
// configuration carries a "unityads" section. Listeners are scene objects found by name.
//
// One instance per run context, made on first use and owned by the context, so no state
// outlives a test.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "advertisement/NOLTAdvertListener.h"
#include "advertisement/NOLTUnityADSPlacement.h"
#include "advertisement/networks/UnityAdsListener.h"

namespace Nolt::advertisement {

namespace networks {
class UnityAds;
}

class NOLTUnityADSManager : public networks::UnityAdsListener {
public:
    static constexpr std::string_view TAG = "NOLTUnityADSPlacement adver";

    static constexpr int ADTYPE_UNKNOW = 0;
    static constexpr int ADTYPE_INTERSITITAL = 3;
    static constexpr int ADTYPE_REWARD = 5;

    // Name the game uses -> the network's placement id, in the order they are added.
    using PlacementIds = std::vector<std::pair<std::string, std::string>>;

    NOLTUnityADSManager() = default;
    ~NOLTUnityADSManager() override;
    NOLTUnityADSManager(const NOLTUnityADSManager&) = delete;
    NOLTUnityADSManager& operator=(const NOLTUnityADSManager&) = delete;

    // The run context's instance, made on first use.
    static NOLTUnityADSManager& Instance();

    // Replaces the placements with the interstitials, then the rewarded videos, registers with
    // Unity Ads (the current context's networks) and initialises it.
    void init(std::string appId, const PlacementIds& interstitialList,
              const PlacementIds& rewardList, bool ifDebug);

    bool isLoad(std::string_view name);
    // Binds the listener of the scene object `objectName` (empty: none) to the placement.
    // Unity Ads preloads by itself, so nothing is asked of the network.
    bool load(std::string_view objectName, std::string_view name);
    // The same binding, then the network's show. False, with a log line, for an unknown name.
    bool show(std::string_view objectName, std::string_view name);

    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, networks::ShowResult result) override;

    const std::vector<NOLTUnityADSPlacement>& Placements() const { return m_placementList; }
    NOLTUnityADSPlacement* getPlacementByName(std::string_view name);
    NOLTUnityADSPlacement* getPlacementById(std::string_view id);

private:
    // The listener component of the running scene's object named `objectName`, if any.
    static NOLTAdvertListener* listenerOf(std::string_view objectName);
    void bindListener(std::string_view objectName, std::string_view name);
    static void log(int type, std::string_view message);

    std::vector<NOLTUnityADSPlacement> m_placementList;
    // Never set: events go to each placement's own listener.
    NOLTAdvertListener* m_listener = nullptr;
    // The SDK this manager registered with, so it can leave before it goes.
    networks::UnityAds* m_unity = nullptr;

    static std::mutex s_creationLock;
};

}  // namespace Nolt::advertisement

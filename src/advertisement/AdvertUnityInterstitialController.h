#pragma once
// A Unity Ads interstitial placement. Unity loads its ads by itself, so load asks nothing of
// the network and marks the controller loaded; the loaded test asks Unity whether the
// placement is ready. Unity tells every listener about every placement: the controller keeps
// to its own id, except for errors, which name none and so reach every Unity controller.

#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/networks/UnityAdsListener.h"

namespace Nolt::advertisement {

namespace networks {
class UnityAds;
}

class AdvertUnityInterstitialController : public AdvertBaseController,
                                          public networks::UnityAdsListener {
public:
    static constexpr std::string_view TAG = "UnityIntersController adver";

    AdvertUnityInterstitialController(const nlohmann::ordered_json& entry, std::string appName,
                                      std::string appDesc, bool ifDebug);
    ~AdvertUnityInterstitialController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;

    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, networks::ShowResult result) override;

protected:
    // For the rewarded kind, which differs only in how a watched ad ends.
    AdvertUnityInterstitialController(const nlohmann::ordered_json& entry, std::string appName,
                                      std::string appDesc, bool ifDebug, const Identity& identity);

    // The viewer stayed to the end.
    virtual void onWatched();

private:
    networks::UnityAds& m_network;
};

}  // namespace Nolt::advertisement

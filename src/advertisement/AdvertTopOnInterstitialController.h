#pragma once
// A TopOn interstitial unit. TopOn keeps one interstitial listener: the controller made last
// hears every interstitial callback, whichever unit it is about. After a show the controller
// stays loaded until a reload starts; TopOn fetches the unit's next ad by itself.

#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/networks/TopOnInterstitialListener.h"

namespace Nolt::advertisement {

namespace networks {
class TopOnSdk;
}

class AdvertTopOnInterstitialController : public AdvertBaseController,
                                          public networks::TopOnInterstitialListener {
public:
    static constexpr std::string_view TAG = "TopOnIntersController adver";

    AdvertTopOnInterstitialController(const nlohmann::ordered_json& entry, std::string appName,
                                      std::string appDesc, bool ifDebug);
    ~AdvertTopOnInterstitialController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;

    void onInterstitialAdLoad(const std::string& unitId) override;
    void onInterstitialAdLoadFail(const std::string& unitId, const std::string& code,
                                  const std::string& message) override;
    void onInterstitialAdShow(const std::string& unitId) override;
    void onInterstitialAdFailedToShow(const std::string& unitId) override;
    void onInterstitialAdStartPlayingVideo(const std::string& unitId) override;
    void onInterstitialAdEndPlayingVideo(const std::string& unitId) override;
    void onInterstitialAdFailedToPlayVideo(const std::string& unitId, const std::string& code,
                                           const std::string& message) override;
    void onInterstitialAdClick(const std::string& unitId) override;
    void onInterstitialAdClose(const std::string& unitId) override;

private:
    networks::TopOnSdk& m_network;
};

}  // namespace Nolt::advertisement

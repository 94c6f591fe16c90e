#pragma once
// A TopOn banner unit, a strip across the bottom of the screen. It puts the banner up itself
// each time a load completes. TopOn keeps one banner listener: the controller made last hears
// every banner callback, whichever unit it is about.

#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/networks/TopOnBannerListener.h"

namespace Nolt::advertisement {

namespace networks {
class TopOnSdk;
}

class AdvertTopOnBannerController : public AdvertBaseController,
                                    public networks::TopOnBannerListener {
public:
    static constexpr std::string_view TAG = "TopOnBannerController adver";
    // A strip as wide as the screen and this many pixels high.
    static constexpr int BANNER_HEIGHT = 100;

    AdvertTopOnBannerController(const nlohmann::ordered_json& entry, std::string appName,
                                std::string appDesc, bool ifDebug);
    ~AdvertTopOnBannerController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;
    bool close() override;

    void onAdLoad(const std::string& unitId) override;
    void onAdLoadFail(const std::string& unitId, const std::string& code,
                      const std::string& message) override;
    void onAdImpress(const std::string& unitId) override;
    void onAdClick(const std::string& unitId) override;
    void onAdAutoRefresh(const std::string& unitId) override;
    void onAdAutoRefreshFail(const std::string& unitId, const std::string& code,
                             const std::string& message) override;
    void onAdClose(const std::string& unitId) override;
    void onAdCloseButtonTapped(const std::string& unitId) override;

private:
    networks::TopOnSdk& m_network;
};

}  // namespace Nolt::advertisement

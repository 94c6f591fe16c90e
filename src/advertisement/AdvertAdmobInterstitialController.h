#pragma once
// An AdMob interstitial unit. Each load makes a fresh ad object (the old one is dropped, though
// an ad of it still on screen plays out and reports), and a shown ad is used up until the next
// load; closing keeps the ad object. In debug mode it runs on AdMob's published test unit.

#include <memory>
#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"

namespace Nolt::advertisement {

namespace networks {
class InterstitialAd;
class MobileAds;
}  // namespace networks

class AdvertAdmobInterstitialController : public AdvertBaseController {
public:
    static constexpr std::string_view TAG = "AdmobIntersController";
    static constexpr std::string_view TEST_UNIT_ID = "ca-app-pub-3940256099942544/1033173712";

    AdvertAdmobInterstitialController(const nlohmann::ordered_json& entry, std::string appName,
                                      std::string appDesc, bool ifDebug);
    ~AdvertAdmobInterstitialController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;

private:
    void bindCallbacks();

    networks::MobileAds& m_network;
    std::unique_ptr<networks::InterstitialAd> m_interstitial;
};

}  // namespace Nolt::advertisement

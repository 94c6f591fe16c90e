#pragma once
// An AdMob banner unit: a standard banner along the bottom of the screen. Each load makes a
// fresh banner view, which shows itself once it has loaded, so show has nothing to ask of the
// network; close takes the view away. In debug mode it runs on AdMob's published test unit.

#include <memory>
#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"

namespace Nolt::advertisement {

namespace networks {
class BannerView;
class MobileAds;
}  // namespace networks

class AdvertAdmobBannerController : public AdvertBaseController {
public:
    static constexpr std::string_view TAG = "AdmobBannerController";
    static constexpr std::string_view TEST_UNIT_ID = "ca-app-pub-3940256099942544/6300978111";

    AdvertAdmobBannerController(const nlohmann::ordered_json& entry, std::string appName,
                                std::string appDesc, bool ifDebug);
    ~AdvertAdmobBannerController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool close() override;

private:
    void bindCallbacks();
    void destroyBanner();

    networks::MobileAds& m_network;
    std::unique_ptr<networks::BannerView> m_bannerView;
};

}  // namespace Nolt::advertisement

#pragma once
// A Unity Ads banner placement along the top of the screen. Unity answers a banner's load and
// show through the options given with the call; the controller binds them to itself once, when
// it is made. Close hides the banner and drops it, so it must be loaded again.

#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/networks/UnityBanner.h"

namespace Nolt::advertisement {

namespace networks {
class UnityAds;
}

class AdvertUnityBannerController : public AdvertBaseController {
public:
    static constexpr std::string_view TAG = "UnityBannerController adver";

    AdvertUnityBannerController(const nlohmann::ordered_json& entry, std::string appName,
                                std::string appDesc, bool ifDebug);

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;
    bool close() override;

private:
    networks::UnityAds& m_network;
    networks::UnityBanner::LoadOptions m_loadOptions;
    networks::UnityBanner::Options m_showOptions;
};

}  // namespace Nolt::advertisement

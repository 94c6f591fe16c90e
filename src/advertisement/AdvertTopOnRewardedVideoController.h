#pragma once
// A TopOn rewarded-video unit. TopOn keeps one rewarded-video listener: the controller made
// last hears every rewarded callback, whichever unit it is about. After a show the controller
// stays loaded until a reload starts; TopOn fetches the unit's next ad by itself.

#include <string>
#include <string_view>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/networks/TopOnRewardedVideoListener.h"

namespace Nolt::advertisement {

namespace networks {
class TopOnSdk;
}

class AdvertTopOnRewardedVideoController : public AdvertBaseController,
                                           public networks::TopOnRewardedVideoListener {
public:
    static constexpr std::string_view TAG = "TopOnRewaredController adver";

    AdvertTopOnRewardedVideoController(const nlohmann::ordered_json& entry, std::string appName,
                                       std::string appDesc, bool ifDebug);
    ~AdvertTopOnRewardedVideoController() override;

    bool load(engine::Node* owner, AdvertControllerListener* listener) override;
    bool Loaded() override;
    bool show(engine::Node* owner, AdvertControllerListener* listener) override;

    void onRewardedVideoAdLoaded(const std::string& unitId) override;
    void onRewardedVideoAdLoadFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayStart(const std::string& unitId) override;
    void onRewardedVideoAdPlayEnd(const std::string& unitId) override;
    void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward) override;
    void onRewardedVideoAdPlayClicked(const std::string& unitId) override;
    void onReward(const std::string& unitId) override;

private:
    networks::TopOnSdk& m_network;
};

}  // namespace Nolt::advertisement

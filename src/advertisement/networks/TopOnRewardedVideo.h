#pragma once
// TopOn's rewarded-video API (reached through TopOnSdk::RewardedVideo), with one listener for
// every rewarded unit. A unit is loaded once, shown once, and then loads its next ad by itself.
//
// The reward (onReward) comes at the video's reward moment, and onRewardedVideoAdPlayClosed
// says whether it came. A show with nothing ready, while another full-screen ad is up, or whose
// video fails to play reports onRewardedVideoAdPlayFail; a ready ad that failed stays ready.
// Callbacks come in a later frame.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "advertisement/networks/TopOnRewardedVideoListener.h"

namespace Nolt::advertisement::networks {

class TopOnSdk;

class TopOnRewardedVideo {
public:
    explicit TopOnRewardedVideo(TopOnSdk& sdk) : sdk_(sdk) {}
    TopOnRewardedVideo(const TopOnRewardedVideo&) = delete;
    TopOnRewardedVideo& operator=(const TopOnRewardedVideo&) = delete;

    // Replaces the listener; null sets none. Not owned: a listener that goes away first sets
    // null when it is still the one set (Listener() == this).
    void SetListener(TopOnRewardedVideoListener* listener) { listener_ = listener; }
    TopOnRewardedVideoListener* Listener() const { return listener_; }

    // Loads the unit's ad; nothing new while a load of it runs. A unit already ready answers
    // onRewardedVideoAdLoaded again.
    void Load(const std::string& unitId);
    void Show(const std::string& unitId);

private:
    enum class Status { Idle, Loading, Ready };
    struct Unit {
        Status status = Status::Idle;
        uint64_t generation = 0;
    };

    void StartLoad(const std::string& unitId, Unit& unit);
    void Answer(const std::string& unitId, uint64_t generation, bool filled, std::string_view code,
                std::string_view message);
    void FailToPlay(const std::string& unitId, std::string_view code, std::string_view message);
    void Closed(const std::string& unitId, bool rewarded);
    // Calls the listener set at delivery time, in a later frame.
    void TellLater(std::function<void(TopOnRewardedVideoListener&)> call);

    TopOnSdk& sdk_;
    TopOnRewardedVideoListener* listener_ = nullptr;
    std::map<std::string, Unit, std::less<>> units_;
};

}  // namespace Nolt::advertisement::networks

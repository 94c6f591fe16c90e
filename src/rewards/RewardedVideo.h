#pragma once
// A rewarded video as a reward feature sees it: whether one is ready, and playing one with a
// callback told whether the player earned the reward. The scene points it at AdsControl; a
// test puts in its own, so a feature can be tried without the ad networks.

#include <functional>

namespace rewards {

class RewardedVideo {
public:
    using Played = std::function<void(bool rewarded)>;

    // The game's ad bridge, looked up when asked, so it may wake after the feature is built.
    static RewardedVideo FromAdsControl();

    // False when nothing is wired.
    bool Available() const;
    // Does nothing when nothing is wired; the bridge may also refuse a request while another
    // one for the same placement is pending, and then never calls back.
    void Play(Played played) const;

    std::function<bool()> available;
    std::function<void(Played)> play;
};

}  // namespace rewards

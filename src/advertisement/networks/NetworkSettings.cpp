/*
 * Supplies the default behaviour of the networks, finds settings by ad kind or source name, and
 * derives the moments at which the close button and the reward come.
 */
#include "advertisement/networks/NetworkSettings.h"

#include <algorithm>
#include <utility>

namespace Nolt::advertisement::networks {

namespace {

NetworkSettings::Network DefaultNetwork() {
    NetworkSettings::Network network;
    network.banner.loadSecondsMin = 0.5;
    network.banner.loadSecondsMax = 1.5;
    network.banner.closeEarly = false;
    network.interstitial.videoSeconds = 15.0;
    network.rewardedVideo.videoSeconds = 30.0;
    return network;
}

}  // namespace

// Never later than the video's end: a button time of 5 with a 3 second video gives 3. Without
// closeEarly the button time is ignored.
double NetworkSettings::Kind::CloseButtonAt() const {
    return closeEarly ? std::min(closeButtonSeconds, videoSeconds) : videoSeconds;
}

// No reward time means the end of the video, and a later one is cut to it: 40 in a 30 second video
// gives 30.
double NetworkSettings::Kind::RewardAt() const {
    return std::min(rewardAtSeconds.value_or(videoSeconds), videoSeconds);
}

const NetworkSettings::Kind& NetworkSettings::Network::For(AdKind kind) const {
    switch (kind) {
        case AdKind::Banner:
            return banner;
        case AdKind::Interstitial:
            return interstitial;
        case AdKind::RewardedVideo:
            return rewardedVideo;
    }
    // Reached only by a value outside the enumerators.
    return banner;
}

NetworkSettings::Kind& NetworkSettings::Network::For(AdKind kind) {
    // Casting const away is sound because this object is not const here; the lookup stays in one
    // place.
    return const_cast<Kind&>(std::as_const(*this).For(kind));
}

NetworkSettings NetworkSettings::Defaults() {
    NetworkSettings settings;
    settings.admob = DefaultNetwork();
    settings.topOn = DefaultNetwork();
    settings.unity = DefaultNetwork();
    return settings;
}

const NetworkSettings::Network* NetworkSettings::ForSource(std::string_view source) const {
    if (source == "Admob") {
        return &admob;
    }
    if (source == "TopOn") {
        return &topOn;
    }
    if (source == "Unity") {
        return &unity;
    }
    return nullptr;
}

NetworkSettings::Network* NetworkSettings::ForSource(std::string_view source) {
    return const_cast<Network*>(std::as_const(*this).ForSource(source));
}

}  // namespace Nolt::advertisement::networks

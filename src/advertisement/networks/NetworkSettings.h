#pragma once
// How the simulated networks behave: per network and ad kind, how long a load takes, how often
// it fills or fails, how long a video runs, when its reward comes and whether the viewer may
// leave early; and how the headless presenter watches. Read from content/adnetworks.json by
// NetworkSettingsLoader; Defaults() is what runs when that file is missing or broken.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "advertisement/networks/AdKind.h"

namespace Nolt::advertisement::networks {

struct NetworkSettings {
    // One ad kind on one network.
    struct Kind {
        // A load answers after a latency drawn from this range (its minimum in fixed mode).
        double loadSecondsMin = 1.0;
        double loadSecondsMax = 2.0;
        // A load fails with an error at this rate; otherwise it fills at fillRate.
        double fillRate = 1.0;
        double loadErrorRate = 0.0;
        // A show of a loaded ad fails at this rate.
        double showErrorRate = 0.0;
        // Full-screen kinds: the video's length.
        double videoSeconds = 15.0;
        // Rewarded videos: seconds into the video at which the reward comes; none: at the end.
        std::optional<double> rewardAtSeconds;
        // Whether the close button appears before the video ends, and when.
        bool closeEarly = true;
        double closeButtonSeconds = 5.0;
        // Banners: seconds between automatic refreshes while shown; 0 for none.
        double refreshSeconds = 0.0;

        // When the close button appears, in seconds into the video.
        double CloseButtonAt() const;
        // When the reward comes, in seconds into the video.
        double RewardAt() const;

        bool operator==(const Kind&) const = default;
    };

    struct Network {
        // Seconds from initialisation until the network serves ads.
        double initSeconds = 0.5;
        Kind banner;
        Kind interstitial;
        Kind rewardedVideo;
        // Unity's dashboard: the kind of each placement id it preloads once initialised.
        std::map<std::string, AdKind, std::less<>> placements;

        const Kind& For(AdKind kind) const;
        Kind& For(AdKind kind);

        bool operator==(const Network&) const = default;
    };

    // How HeadlessPresenter watches a full-screen ad.
    struct Headless {
        // Watch every video to its end; otherwise close at closeAtSeconds, or as soon after
        // as the network shows the close button.
        bool watchToEnd = true;
        double closeAtSeconds = 0.0;
        // Tap the ad once, this many seconds into it.
        std::optional<double> clickAtSeconds;

        bool operator==(const Headless&) const = default;
    };

    Network admob;
    Network topOn;
    Network unity;
    Headless headless;

    // Safe behaviour: every load fills after a second or two and nothing fails.
    static NetworkSettings Defaults();

    // The network of a source name ("Admob", "TopOn", "Unity"); null for any other.
    const Network* ForSource(std::string_view source) const;
    Network* ForSource(std::string_view source);

    bool operator==(const NetworkSettings&) const = default;
};

}  // namespace Nolt::advertisement::networks

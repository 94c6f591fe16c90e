#pragma once
// The three kinds of ad the simulated networks serve. A banner is a strip at the edge of the
// screen; an interstitial and a rewarded video cover the whole screen.

#include <string_view>

namespace Nolt::advertisement::networks {

enum class AdKind { Banner, Interstitial, RewardedVideo };

// "banner", "interstitial" or "rewardedVideo": the names the settings file uses.
constexpr std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewardedVideo";
    }
    return "banner";
}

}  // namespace Nolt::advertisement::networks

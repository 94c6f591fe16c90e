#pragma once
// How a Unity Ads full-screen ad ended: it could not be shown, the player left before the end
// (or, for a rewarded placement, before the reward moment), or it was watched through.

#include <string_view>

namespace Nolt::advertisement::networks {

enum class ShowResult { Failed, Skipped, Finished };

// "Failed", "Skipped", "Finished".
constexpr std::string_view ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

}  // namespace Nolt::advertisement::networks

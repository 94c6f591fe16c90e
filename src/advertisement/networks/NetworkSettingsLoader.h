#pragma once
// Reads the simulated networks' settings (content/adnetworks.json) and refuses a file they
// cannot run with, in one message naming the field. A refused file is refused whole: the
// networks then run on the defaults.
//
// Every field may be left out and keeps its safe default; a field that is present must be
// right, and an unknown one is refused so that a misspelling does not go unnoticed.
//
// The file:
//   { "headless": { "watchToEnd": true, "closeAtSeconds": 5, "clickAtSeconds": 2 },
//     "networks": {
//       "Admob" | "TopOn" | "Unity": {
//         "initSeconds": 0.5,
//         "banner" | "interstitial" | "rewardedVideo": {
//           "loadSeconds": { "min": 1, "max": 3 }, "fillRate": 0.9, "loadErrorRate": 0.02,
//           "showErrorRate": 0.01,
//           "refreshSeconds": 30,                          (banners)
//           "videoSeconds": 30, "closeEarly": true, "closeButtonSeconds": 5,   (full screen)
//           "rewardAtSeconds": 25 or "end" },              (rewarded videos)
//         "placements": { "rewardedVideo": "rewardedVideo", "video": "interstitial" } } } }
//                                                           (Unity only)

#include <filesystem>
#include <string_view>

#include "advertisement/networks/NetworkSettings.h"
#include "engine/Result.h"

namespace Nolt::advertisement::networks {

class NetworkSettingsLoader {
public:
    // The settings file's name in the content folder.
    static constexpr std::string_view kFileName = "adnetworks.json";

    using LoadResult = engine::Result<NetworkSettings>;

    static LoadResult LoadText(std::string_view text);
    // Prefixes the message with the path; a missing or unreadable file is refused too.
    static LoadResult LoadFile(const std::filesystem::path& path);

    // The file's settings, or the defaults with one error line in the engine log.
    static NetworkSettings LoadOrDefaults(const std::filesystem::path& path);
};

}  // namespace Nolt::advertisement::networks

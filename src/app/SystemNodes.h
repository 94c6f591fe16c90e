#pragma once
// The nodes of the components no screen shows (the save, the game manager, the sound, the
// notifications, the ads ...): one child of "/Systems" each, named after its component. The
// scene makes them under these names and tests reach them by Path(), so a rename is one edit
// the compiler follows everywhere.

#include <string>
#include <string_view>

namespace app {

struct SystemNodes {
    static constexpr const char* kSystems = "Systems";
    static constexpr const char* kDataManager = "DataManager";
    static constexpr const char* kGameManager = "GameManager";
    static constexpr const char* kSoundManager = "SoundManager";
    static constexpr const char* kObjectPool = "ObjectPool";
    static constexpr const char* kNotification = "Notification";
    static constexpr const char* kTracking = "Tracking";
    static constexpr const char* kAdsControl = "AdsControl";
    static constexpr const char* kBoostManager = "BoostManager";
    static constexpr const char* kBottleneck = "Bottleneck";

    // "/Systems/<name>"; "/Systems" itself for no name.
    static std::string Path(std::string_view name = {}) {
        std::string path = std::string("/") + kSystems;
        if (!name.empty()) {
            path += "/";
            path += name;
        }
        return path;
    }
};

}  // namespace app

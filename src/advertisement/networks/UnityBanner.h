#pragma once
// Unity Ads' banner API (reached through UnityAds::Banner): one banner at a time, along the
// top or bottom edge. Load fetches a placement's banner and answers through the load options;
// Show puts the loaded one on screen (show callback); Hide takes it off (hide callback), and
// with `destroy` also drops it, so it must be loaded again. Showing a placement that is not
// loaded does nothing. Callbacks come in a later frame; the options are kept until then.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "advertisement/networks/AdView.h"

namespace Nolt::advertisement::networks {

class UnityAds;

class UnityBanner {
public:
    enum class Position { TopCenter, BottomCenter };

    struct LoadOptions {
        std::function<void()> loadCallback;
        std::function<void(const std::string& message)> errorCallback;
    };
    struct Options {
        std::function<void()> showCallback;
        std::function<void()> hideCallback;
    };

    // The banner's size in density-independent points.
    static constexpr int kWidthPoints = 320;
    static constexpr int kHeightPoints = 50;

    explicit UnityBanner(UnityAds& ads) : ads_(ads) {}
    UnityBanner(const UnityBanner&) = delete;
    UnityBanner& operator=(const UnityBanner&) = delete;

    // Applies from the next Show.
    void SetPosition(Position position) { position_ = position; }
    // Loads the placement's banner; an answer still pending from an earlier load is dropped.
    void Load(const std::string& placementId, LoadOptions options);
    void Show(const std::string& placementId, Options options);
    void Hide(bool destroy = false);

    bool IsLoaded(std::string_view placementId) const;

private:
    void Answer(const std::string& placementId, uint64_t generation,
                std::optional<std::string> failure, LoadOptions options);

    UnityAds& ads_;
    Position position_ = Position::BottomCenter;
    uint64_t generation_ = 0;
    std::string loadedId_;
    std::shared_ptr<AdView> view_;
    Options shownOptions_;
};

}  // namespace Nolt::advertisement::networks

#pragma once
// TopOn's banner API (reached through TopOnSdk::Banner), with one listener for every banner
// unit. Load fetches a unit's banner, Show puts a loaded one on screen and Remove takes it off.
//
// A shown banner reports onAdImpress and has a close button the player may tap
// (onAdCloseButtonTapped: it stays up until removed). Remove reports onAdClose and drops the
// banner, so it must be loaded again. While shown a banner refreshes itself every
// refreshSeconds of the settings (0: never). Showing a unit that is not loaded does nothing.
// Callbacks come in a later frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "advertisement/networks/AdView.h"
#include "advertisement/networks/TopOnBannerListener.h"

namespace Nolt::advertisement::networks {

class TopOnSdk;

class TopOnBanner {
public:
    enum class Position { Top, Bottom };
    // In screen pixels (the canvas).
    struct Size {
        int width = 0;
        int height = 0;
    };

    explicit TopOnBanner(TopOnSdk& sdk) : sdk_(sdk) {}
    TopOnBanner(const TopOnBanner&) = delete;
    TopOnBanner& operator=(const TopOnBanner&) = delete;

    // Replaces the listener; null sets none. Not owned: a listener that goes away first sets
    // null when it is still the one set (Listener() == this).
    void SetListener(TopOnBannerListener* listener) { listener_ = listener; }
    TopOnBannerListener* Listener() const { return listener_; }

    // Loads the unit's banner at `size`; nothing new while a load of it runs. A shown banner
    // stays up while it reloads.
    void Load(const std::string& unitId, Size size);
    void Show(const std::string& unitId, Position position);
    void Remove(const std::string& unitId);

private:
    enum class Status { Idle, Loading, Ready };
    struct Unit {
        Status status = Status::Idle;
        uint64_t generation = 0;  // of the latest load
        Size size;
        std::shared_ptr<AdView> view;
        uint64_t showing = 0;  // counts shows, so a removed banner's refreshes stop
    };

    void Answer(const std::string& unitId, uint64_t generation, bool filled, std::string_view code,
                std::string_view message);
    void Refresh(const std::string& unitId, uint64_t showing);
    void ScheduleRefresh(const std::string& unitId, uint64_t showing);
    // Calls the listener set at delivery time, in a later frame.
    void TellLater(std::function<void(TopOnBannerListener&)> call);

    TopOnSdk& sdk_;
    TopOnBannerListener* listener_ = nullptr;
    std::map<std::string, Unit, std::less<>> units_;
};

}  // namespace Nolt::advertisement::networks

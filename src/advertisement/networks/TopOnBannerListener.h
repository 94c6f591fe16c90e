#pragma once
// What the simulated TopOn SDK tells about banners. It keeps one banner listener: every banner
// callback goes to the one set last, whatever unit id it carries.

#include <string>

namespace Nolt::advertisement::networks {

class TopOnBannerListener {
public:
    virtual ~TopOnBannerListener() = default;

    virtual void onAdLoad(const std::string& unitId) = 0;
    virtual void onAdLoadFail(const std::string& unitId, const std::string& code,
                              const std::string& message) = 0;
    // The banner went on screen.
    virtual void onAdImpress(const std::string& unitId) = 0;
    virtual void onAdClick(const std::string& unitId) = 0;
    // A shown banner refreshed itself, or failed to.
    virtual void onAdAutoRefresh(const std::string& unitId) = 0;
    virtual void onAdAutoRefreshFail(const std::string& unitId, const std::string& code,
                                     const std::string& message) = 0;
    // The banner left the screen (removed).
    virtual void onAdClose(const std::string& unitId) = 0;
    // The player tapped the banner's close button; the banner stays until it is removed.
    virtual void onAdCloseButtonTapped(const std::string& unitId) = 0;
};

}  // namespace Nolt::advertisement::networks

#pragma once
// What the simulated TopOn SDK tells about interstitials. It keeps one interstitial listener:
// every interstitial callback goes to the one set last, whatever unit id it carries.

#include <string>

namespace Nolt::advertisement::networks {

class TopOnInterstitialListener {
public:
    virtual ~TopOnInterstitialListener() = default;

    virtual void onInterstitialAdLoad(const std::string& unitId) = 0;
    virtual void onInterstitialAdLoadFail(const std::string& unitId, const std::string& code,
                                          const std::string& message) = 0;
    virtual void onInterstitialAdShow(const std::string& unitId) = 0;
    // Show was called while no ad of the unit was ready (or another full-screen ad was up).
    virtual void onInterstitialAdFailedToShow(const std::string& unitId) = 0;
    virtual void onInterstitialAdStartPlayingVideo(const std::string& unitId) = 0;
    virtual void onInterstitialAdEndPlayingVideo(const std::string& unitId) = 0;
    // A ready ad failed to play; it stays ready.
    virtual void onInterstitialAdFailedToPlayVideo(const std::string& unitId,
                                                   const std::string& code,
                                                   const std::string& message) = 0;
    virtual void onInterstitialAdClick(const std::string& unitId) = 0;
    virtual void onInterstitialAdClose(const std::string& unitId) = 0;
};

}  // namespace Nolt::advertisement::networks

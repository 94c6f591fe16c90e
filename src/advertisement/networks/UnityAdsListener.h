#pragma once
// What the simulated Unity Ads SDK tells about full-screen placements. Every registered
// listener gets every callback, whatever placement it concerns: each listener picks out the
// placement ids it serves.

#include <string>

#include "advertisement/networks/ShowResult.h"

namespace Nolt::advertisement::networks {

class UnityAdsListener {
public:
    virtual ~UnityAdsListener() = default;

    // The placement has an ad ready to show.
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    // Something went wrong; the message does not say for which placement.
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace Nolt::advertisement::networks

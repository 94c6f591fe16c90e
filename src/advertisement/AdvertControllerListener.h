#pragma once
// What a controller tells the one that drives it (its placement): the uniform ad events, each
// with the controller it came from.

#include <string>

namespace Nolt::advertisement {

class AdvertBaseController;

class AdvertControllerListener {
public:
    virtual ~AdvertControllerListener() = default;

    virtual void onAdLoaded(AdvertBaseController& controller) = 0;
    virtual void onAdShowed(AdvertBaseController& controller) = 0;
    virtual void onAdClicked(AdvertBaseController& controller) = 0;
    virtual void onAdRewarded(AdvertBaseController& controller, const std::string& message) = 0;
    virtual void onAdError(AdvertBaseController& controller, const std::string& error) = 0;
    virtual void onAdFinish(AdvertBaseController& controller) = 0;
};

}  // namespace Nolt::advertisement

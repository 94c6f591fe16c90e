#pragma once
// What the game hears from a placement it loaded or showed: each event with the placement's ad
// type and name. A show the placement accepted always ends in onAdFinished or onAdError, so a
// caller waiting for it is never left hanging.

#include <string>

namespace Nolt::advertisement {

class AdvertListener {
public:
    virtual ~AdvertListener() = default;

    virtual void onAdLoaded(int type, const std::string& position) = 0;
    virtual void onAdShowed(int type, const std::string& position) = 0;
    virtual void onAdClicked(int type, const std::string& position) = 0;
    virtual void onAdRewarded(int type, const std::string& position) = 0;
    virtual void onAdError(int type, const std::string& position, const std::string& error) = 0;
    virtual void onAdFinished(int type, const std::string& position) = 0;
};

}  // namespace Nolt::advertisement

#pragma once
// TopOn's interstitial API (reached through TopOnSdk::Interstitial), with one listener for
// every interstitial unit. A unit is loaded once, shown once, and then loads its next ad by
// itself.
//
// A show with nothing ready (or while another full-screen ad is up) reports
// onInterstitialAdFailedToShow; a ready ad that fails to play reports
// onInterstitialAdFailedToPlayVideo and stays ready. Callbacks come in a later frame.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "advertisement/networks/TopOnInterstitialListener.h"

namespace Nolt::advertisement::networks {

class TopOnSdk;

class TopOnInterstitial {
public:
    explicit TopOnInterstitial(TopOnSdk& sdk) : sdk_(sdk) {}
    TopOnInterstitial(const TopOnInterstitial&) = delete;
    TopOnInterstitial& operator=(const TopOnInterstitial&) = delete;

    // Replaces the listener; null sets none. Not owned: a listener that goes away first sets
    // null when it is still the one set (Listener() == this).
    void SetListener(TopOnInterstitialListener* listener) { listener_ = listener; }
    TopOnInterstitialListener* Listener() const { return listener_; }

    // Loads the unit's ad; nothing new while a load of it runs. A unit already ready answers
    // onInterstitialAdLoad again.
    void Load(const std::string& unitId);
    void Show(const std::string& unitId);

private:
    enum class Status { Idle, Loading, Ready };
    struct Unit {
        Status status = Status::Idle;
        uint64_t generation = 0;
    };

    void StartLoad(const std::string& unitId, Unit& unit);
    void Answer(const std::string& unitId, uint64_t generation, bool filled, std::string_view code,
                std::string_view message);
    void Closed(const std::string& unitId);
    // Calls the listener set at delivery time, in a later frame.
    void TellLater(std::function<void(TopOnInterstitialListener&)> call);

    TopOnSdk& sdk_;
    TopOnInterstitialListener* listener_ = nullptr;
    std::map<std::string, Unit, std::less<>> units_;
};

}  // namespace Nolt::advertisement::networks

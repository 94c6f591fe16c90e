#pragma once
// What the ad placements and controllers work on: the ad networks they call, the clock that
// dates a loaded ad, the random source of the random play model, and what the ad manager knows
// of the configuration (the app id of every network it registered, the application's name and
// description). The game scene holds one in each run's RunContext and each test its own; the
// ad manager fills in its part as it reads the configuration.
//
// Placements and controllers take the context that is current when they are made and keep it,
// so it must outlive them; so must the networks it names.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/SystemClock.h"

namespace Nolt::advertisement {

namespace networks {
class AdNetworks;
}

class AdvertContext {
public:
    AdvertContext();
    AdvertContext(const AdvertContext&) = delete;
    AdvertContext& operator=(const AdvertContext&) = delete;

    // Not owned. Null: the run context's networks, looked up when a controller is made.
    networks::AdNetworks* networks = nullptr;
    // Not owned. Null: the system clock.
    const engine::Clock* clock = nullptr;
    // Draws the start index of the random play model.
    engine::Random random;

    // Network source -> app id, for every network the configuration lists ("notinit" ones
    // included). A placement takes ads only from networks named here.
    std::map<std::string, std::string, std::less<>> vendorList;
    std::string appName;
    std::string appDesc;

    networks::AdNetworks& Networks() const;
    engine::WallTime Now() const;
    // Nothing when the configuration did not list the network.
    std::optional<std::string> getAppId(std::string_view source) const;

    // The run context's ad context.
    static AdvertContext& Current();

private:
    engine::SystemClock m_systemClock;
};

}  // namespace Nolt::advertisement

/*
 * Settles what the context hands out. An injected network set or clock wins whenever its pointer
 * is set; otherwise the run's networks or the context's own system clock answer. The choice is
 * made anew at each call.
 */
#include "advertisement/AdvertContext.h"

#include "advertisement/networks/AdNetworks.h"
#include "engine/RunContext.h"

namespace Nolt::advertisement {

AdvertContext::AdvertContext() : random(engine::Random::FreshSeed()) {}

networks::AdNetworks& AdvertContext::Networks() const {
    return networks != nullptr ? *networks : networks::AdNetworks::Current();
}

engine::WallTime AdvertContext::Now() const {
    return clock != nullptr ? clock->Now() : m_systemClock.Now();
}

std::optional<std::string> AdvertContext::getAppId(std::string_view source) const {
    auto found = vendorList.find(source);
    if (found == vendorList.end()) {
        return std::nullopt;
    }
    return found->second;
}

AdvertContext& AdvertContext::Current() {
    return engine::RunContext::Current().Get<AdvertContext>();
}

}  // namespace Nolt::advertisement

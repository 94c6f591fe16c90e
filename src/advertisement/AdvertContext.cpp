/*
 * Resolves the current context and, within it, which networks and clock are used: an explicitly
 * set one wins, otherwise the installed networks or the system clock.
 */
#include "advertisement/AdvertContext.h"

#include <atomic>

#include "advertisement/networks/AdNetworks.h"

namespace Nolt::advertisement {

namespace {

// Null means the fallback context; only AdvertContext::Scope changes it.
std::atomic<AdvertContext*> installedContext{nullptr};

}  // namespace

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
    if (AdvertContext* context = installedContext.load()) {
        return *context;
    }
    // Built on the first call that finds no scope installed, and shared by later such calls.
    static AdvertContext fallback;
    return fallback;
}

AdvertContext::Scope::Scope(AdvertContext& context)
    : previous_(installedContext.exchange(&context)) {}

AdvertContext::Scope::~Scope() {
    // Puts back what the constructor replaced, so scopes must end in reverse order or an ended
    // context becomes current again.
    installedContext.store(previous_);
}

}  // namespace Nolt::advertisement

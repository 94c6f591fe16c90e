#include "services/NOLTContext.h"

#include <atomic>

namespace Nolt {

namespace {

// Null means the fallback context; only NOLTContext::Scope changes it.
std::atomic<NOLTContext*> installedContext{nullptr};

}  // namespace

NOLTContext::NOLTContext(engine::Paths paths, engine::PreferenceStore* preferences,
                         std::string applicationId)
    : paths(std::move(paths)),
      preferences(preferences),
      applicationId(std::move(applicationId)),
      localization(this->paths, this->environment) {}

NOLTContext& NOLTContext::Current() {
    if (NOLTContext* context = installedContext.load()) {
        return *context;
    }
    static NOLTContext fallback(engine::Paths::FromEnvironment(), nullptr);
    return fallback;
}

NOLTContext::Scope::Scope(NOLTContext& context)
    : previous_(installedContext.exchange(&context)), table_(context.localization) {}

NOLTContext::Scope::~Scope() {
    installedContext.store(previous_);
}

}  // namespace Nolt

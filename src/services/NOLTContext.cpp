/*
 * Builds the framework context and finds the current run's one.
 */
#include "services/NOLTContext.h"

#include "engine/RunContext.h"

namespace Nolt {

// The member this->paths is needed because the parameter is already moved from when localization,
// declared after paths and environment, is built.
NOLTContext::NOLTContext(engine::Paths paths, engine::PreferenceStore* preferences,
                         std::string applicationId)
    : paths(std::move(paths)),
      preferences(preferences),
      applicationId(std::move(applicationId)),
      localization(this->paths, this->environment) {}

NOLTContext& NOLTContext::Current() {
    return engine::RunContext::Current().Get<NOLTContext>();
}

}  // namespace Nolt

/*
 * Wires one simulation to its three networks, the fallback presenter and the polling task that
 * drives them.
 */
#include "advertisement/networks/AdNetworks.h"

#include <utility>

#include "engine/RunContext.h"
#include "engine/TaskScheduler.h"

namespace Nolt::advertisement::networks {

// The settings are moved into the simulation, so the headless policy is read back from there; this
// relies on simulation_ being declared first.
AdNetworks::AdNetworks(engine::TaskScheduler& tasks, NetworkSettings settings,
                       NetworkSimulation::Options options)
    : simulation_(tasks.Time(), std::move(settings), options),
      headless_(tasks, simulation_.Settings().headless),
      admob_(simulation_),
      topOn_(simulation_),
      unity_(simulation_),
      tasks_(tasks) {
    simulation_.SetPresenter(&headless_);
    tasks_.Start(simulation_.Run());
}

void AdNetworks::SetPresenter(AdPresenter* presenter) {
    simulation_.SetPresenter(presenter ? presenter : &headless_);
}

AdNetworks& AdNetworks::Current() {
    return engine::RunContext::Current().Get<AdNetworks>();
}

}  // namespace Nolt::advertisement::networks

/*
 * Joins the three ad networks to one simulation and starts the task that polls it. Current()
 * returns the set installed by the innermost Scope, or else a shared offline set built on first
 * use.
 */
#include "advertisement/networks/AdNetworks.h"

#include <atomic>
#include <utility>

#include "engine/Log.h"
#include "engine/LoopTime.h"
#include "engine/TaskScheduler.h"

namespace Nolt::advertisement::networks {

namespace {

// Null means the offline set; only AdNetworks::Scope changes it.
std::atomic<AdNetworks*> installedNetworks{nullptr};

}  // namespace

// headless_ reads its settings back from simulation_ because the parameter has been moved from by
// then, so simulation_ must stay declared before it.
AdNetworks::AdNetworks(engine::TaskScheduler& tasks, NetworkSettings settings,
                       NetworkSimulation::Options options)
    : simulation_(tasks.Time(), std::move(settings), options),
      headless_(tasks, simulation_.Settings().headless),
      admob_(simulation_),
      topOn_(simulation_),
      unity_(simulation_),
      tasks_(tasks) {
    // Set before polling starts, so the simulation has a presenter from its first run.
    simulation_.SetPresenter(&headless_);
    tasks_.Start(simulation_.Run());
}

void AdNetworks::SetPresenter(AdPresenter* presenter) {
    simulation_.SetPresenter(presenter ? presenter : &headless_);
}

AdNetworks& AdNetworks::Current() {
    if (AdNetworks* networks = installedNetworks.load()) {
        return *networks;
    }
    // Never ticked, and offline besides: calls are accepted and go unanswered.
    static engine::LoopTime stillTime;
    // Holds a reference to stillTime, so it is declared after it and destroyed before it.
    static engine::TaskScheduler idleTasks(stillTime);
    static AdNetworks offline(idleTasks, NetworkSettings::Defaults(),
                              NetworkSimulation::Options::Deterministic());
    // A static initialiser runs once, which keeps the warning to a single line however often
    // Current() is called.
    static const bool announced = [] {
        offline.Simulation().SetOffline(true);
        engine::Log::Current().Warning("No ad networks are installed: no ad will ever load");
        return true;
    }();
    static_cast<void>(announced);
    return offline;
}

AdNetworks::Scope::Scope(AdNetworks& networks) : previous_(installedNetworks.exchange(&networks)) {}

AdNetworks::Scope::~Scope() {
    installedNetworks.store(previous_);
}

}  // namespace Nolt::advertisement::networks

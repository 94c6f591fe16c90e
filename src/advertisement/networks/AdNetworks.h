#pragma once
// The three simulated ad networks of one run, on one simulation: AdMob (MobileAds and its ad
// objects), TopOn (TopOnSdk) and Unity Ads (UnityAds). It polls the simulation once a frame on
// the given task scheduler, so every callback reaches the game on the game thread in a later
// frame, and puts ads on screen through the presenter set (HeadlessPresenter until the window
// sets its overlay).
//
// The game reaches the networks through Current(): main() installs the run's networks and each
// test its own, with a Scope. With none installed, Current() is an offline set whose networks
// never answer, with one log line when it is first used. Ad objects, listeners and the presenter
// must not outlive the networks they were given to.

#include <memory>

#include "advertisement/networks/AdPresenter.h"
#include "advertisement/networks/HeadlessPresenter.h"
#include "advertisement/networks/MobileAds.h"
#include "advertisement/networks/NetworkSettings.h"
#include "advertisement/networks/NetworkSimulation.h"
#include "advertisement/networks/TopOnSdk.h"
#include "advertisement/networks/UnityAds.h"
#include "engine/TaskGroup.h"

namespace engine {
class TaskScheduler;
}

namespace Nolt::advertisement::networks {

class AdNetworks {
public:
    AdNetworks(engine::TaskScheduler& tasks, NetworkSettings settings,
               NetworkSimulation::Options options);
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    NetworkSimulation& Simulation() { return simulation_; }
    MobileAds& AdMob() { return admob_; }
    TopOnSdk& TopOn() { return topOn_; }
    UnityAds& Unity() { return unity_; }
    HeadlessPresenter& Headless() { return headless_; }

    // The presenter of ads shown from now on; null puts the headless one back. A presenter that
    // goes away first puts null back.
    void SetPresenter(AdPresenter* presenter);

    // The networks the game runs on right now.
    static AdNetworks& Current();

    // Makes `networks` the current ones for the lifetime of the scope. Scopes must nest.
    class Scope {
    public:
        explicit Scope(AdNetworks& networks);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AdNetworks* previous_;
    };

private:
    NetworkSimulation simulation_;
    HeadlessPresenter headless_;
    MobileAds admob_;
    TopOnSdk topOn_;
    UnityAds unity_;
    // Last: the polling stops before anything it reaches goes.
    engine::TaskGroup tasks_;
};

}  // namespace Nolt::advertisement::networks

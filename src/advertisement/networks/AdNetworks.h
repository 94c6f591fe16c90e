#pragma once
// The three simulated ad networks of one run, on one simulation: AdMob (MobileAds and its ad
// objects), TopOn (TopOnSdk) and Unity Ads (UnityAds). It polls the simulation once a frame on
// the given task scheduler, so every callback reaches the game on the game thread in a later
// frame, and puts ads on screen through the presenter set (HeadlessPresenter until the window
// sets its overlay).
//
// The game reaches the networks through Current(), the run context's: the game scene holds the
// run's networks there and each test its own. Ad objects, listeners and the presenter must not
// outlive the networks they were given to.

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

    // The run context's networks.
    static AdNetworks& Current();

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

// Per-frame cost of the ad framework when nothing is pending: the bridge awake, the shipped
// configurations applied, the rewarded video and the level-end ad loaded, no request, show or
// web answer outstanding. Target: at most 2 µs a frame over an empty scene's frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "advertisement/AdsControl.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/NOLTManager.h"
#include "advertisement/NOLTUnityADSManager.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/NetworkSettings.h"
#include "advertisement/networks/NetworkSimulation.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PreferenceStore.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "services/NOLTContext.h"

namespace {

namespace fs = std::filesystem;
namespace networks = Nolt::advertisement::networks;

constexpr double kStep = 1.0 / 60.0;

// Owns a temporary folder for the length of one benchmark run and deletes it with all its
// contents.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "kt-bench-facade-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so the pattern has to be a
        // writable string; the path then keeps its own copy of the name.
        path = mkdtemp(pattern.data());
    }
    ~DataFolder() { fs::remove_all(path); }
    fs::path path;
};

// The shipped content, a fresh data folder and the deterministic networks.
struct Framework {
    explicit Framework(bool withAds)
        : store(engine::PreferenceStore::Open(folder.path / "prefs.sqlite")),
          context(engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.path), store.get()) {
        if (!withAds) {
            return;
        }
        nets = std::make_unique<networks::AdNetworks>(
            loop.Tasks(), networks::NetworkSettings::Defaults(),
            networks::NetworkSimulation::Options::Deterministic(7));
        adRun.emplace(*nets, ads);
        engine::Node& node = scene.Root().AddChild("AdsControl");
        control = &node.AddComponent<advertisement::AdsControl>(loop.Tasks());
        control->Awake();
        Nolt::NOLTManager::loadAdvertmentIfNot("levelend_it");
        loop.RunFixedFrames(600, kStep);
    }

    DataFolder folder;
    engine::Log log{engine::Log::Echo::Quiet};
    std::unique_ptr<engine::PreferenceStore> store;
    Nolt::NOLTContext context;
    engine::RunContext run{log, context, context.localization};
    engine::Scene scene;
    engine::GameLoop loop{scene};
    std::unique_ptr<networks::AdNetworks> nets;
    Nolt::advertisement::AdvertContext ads;
    // Owns the ad managers and the framework state, so they go before the networks.
    std::optional<engine::RunContext> adRun;
    advertisement::AdsControl* control = nullptr;
};

// Runs both benchmarks, so their results differ only by the ad framework. The load checks are
// reached only with ads, since the baseline has no manager scopes.
void Frames(benchmark::State& state, bool withAds) {
    Framework run(withAds);
    if (withAds && (!Nolt::NOLTManager::isLoadAdvertment("gethint_rv") ||
                    !Nolt::NOLTManager::isLoadAdvertment("levelend_it"))) {
        // An error set before the loop keeps it from running any iteration, so no return is
        // needed.
        state.SkipWithError("the ads did not load");
    }
    for (auto _ : state) {
        // One frame per iteration makes the reported time the time of a frame.
        run.loop.RunFixedFrames(1, kStep);
    }
    // Looks again after the timed frames: had the video gone, the framework would not have been
    // idle throughout and the figure would mean something else.
    if (withAds && !Nolt::NOLTManager::isLoadAdvertment("gethint_rv")) {
        state.SkipWithError("the rewarded video went away while idle");
    }
}

void BM_FrameEmptyScene(benchmark::State& state) {
    Frames(state, false);
}
void BM_FrameAdFrameworkIdle(benchmark::State& state) {
    Frames(state, true);
}

BENCHMARK(BM_FrameEmptyScene);
BENCHMARK(BM_FrameAdFrameworkIdle);

}  // namespace

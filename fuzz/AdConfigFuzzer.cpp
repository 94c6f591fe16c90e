// The ad configuration text as the server or the preference store may hand it over. A text is
// accepted exactly when it passes the shape check, within the size and depth caps; an
// accepted one survives printing and reading back. It is then applied to a fresh manager on
// deterministic networks, and its placements load and show for a few seconds of game time,
// so odd ids, load times and show counts reach the controllers too.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/AdvertPlacement.h"
#include "advertisement/networks/AdNetworks.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "services/NOLTContext.h"

namespace {

using Json = nlohmann::ordered_json;
using Nolt::advertisement::AdvertContext;
using Nolt::advertisement::AdvertManager;
namespace networks = Nolt::advertisement::networks;

constexpr double kStep = 0.25;
constexpr uint64_t kFramesPerPhase = 24;

int DepthOf(const Json& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const Json& child : value) {
            deepest = std::max(deepest, DepthOf(child));
        }
        ++deepest;
    }
    return deepest;
}

// The names a list of objects gives under "name", the empty one left out.
std::set<std::string> NamesIn(const Json& config, std::string_view list) {
    std::set<std::string> names;
    for (const Json& entry : config[std::string(list)]) {
        const std::string name = entry["name"].get<std::string>();
        if (!name.empty()) {
            names.insert(name);
        }
    }
    return names;
}

void CheckRoundTrip(const Json& config) {
    const std::string printed = config.dump();
    // Printing can lengthen a text ("1e2" prints as "100.0"), past the cap near it.
    if (printed.size() > AdvertManager::MAX_CONFIG_BYTES) {
        return;
    }
    const engine::Result<Json> again = AdvertManager::readConfigText(printed);
    KT_FUZZ_CHECK(again.value.has_value(), "the printed configuration reads back");
    KT_FUZZ_CHECK(*again.value == config, "and reads back the same");
}

// One run of the game's ad side with nothing on disk: no data folder, no preference store,
// and a content folder under a file, so no shipped configuration can be found either.
struct AdRun {
    AdRun() {
        ads.networks = &adNetworks;
        ads.clock = &clock;
        ads.random = engine::Random(1);
    }

    void Play() { loop.RunFixedFrames(kFramesPerPhase, kStep); }

    engine::Scene scene;
    engine::GameLoop loop{scene};
    networks::AdNetworks adNetworks{loop.Tasks(), networks::NetworkSettings::Defaults(),
                                    networks::NetworkSimulation::Options::Deterministic(1)};
    engine::FakeClock clock{engine::WallTime(std::chrono::seconds(1718123456))};
    Nolt::NOLTContext nolt{engine::Paths("/dev/null/content", ""), nullptr};
    AdvertContext ads;
    engine::RunContext run{adNetworks, nolt, nolt.localization, ads};
};

void CheckApplied(const Json& config) {
    AdRun run;
    AdvertManager* manager = AdvertManager::getInstance("Kitchen Tower", "fuzz", false);
    KT_FUZZ_CHECK(manager != nullptr && manager->Placements().empty(), "a fresh manager");
    const bool complete = config.contains("vendorList") && config.contains("placeList");
    KT_FUZZ_CHECK(manager->libInitByJConfig(config) == complete,
                  "a checked configuration applies when it has both lists");
    if (!complete) {
        return;
    }
    const std::set<std::string> vendors = NamesIn(config, "vendorList");
    std::set<std::string> registered;
    for (const auto& [source, appId] : manager->VendorList()) {
        registered.insert(source);
    }
    KT_FUZZ_CHECK(registered == vendors, "every listed network is registered, no other");

    std::set<std::string> placements;
    for (const auto& [name, placement] : manager->Placements()) {
        KT_FUZZ_CHECK(placement->Position() == name, "a placement is filed under its name");
        for (const auto& controller : placement->Controllers()) {
            KT_FUZZ_CHECK(vendors.count(controller->Source()) == 1,
                          "ads come only from registered networks");
        }
        placements.insert(name);
    }
    KT_FUZZ_CHECK(placements == NamesIn(config, "placeList"), "one placement per listed name");

    for (const auto& [name, placement] : manager->Placements()) {
        placement->load(nullptr, nullptr);
    }
    run.Play();
    for (const auto& [name, placement] : manager->Placements()) {
        if (placement->isLoaded()) {
            placement->show(nullptr, nullptr);
        }
    }
    run.Play();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static engine::Log quiet{engine::Log::Echo::Quiet, 1};
    static engine::RunContext run{quiet};

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<Json> parsed = AdvertManager::readConfigText(text);
    KT_FUZZ_CHECK(parsed.value.has_value() == parsed.error.empty(),
                  "a refusal says why, only a refusal");
    const std::optional<Json>& config = parsed.value;
    if (!config) {
        return 0;
    }
    KT_FUZZ_CHECK(!text.empty() && text.size() <= AdvertManager::MAX_CONFIG_BYTES,
                  "within the size cap");
    KT_FUZZ_CHECK(DepthOf(*config) <= AdvertManager::MAX_CONFIG_DEPTH, "within the depth cap");
    KT_FUZZ_CHECK(AdvertManager::checkConfig(*config).empty(), "of the checked shape");
    CheckRoundTrip(*config);
    CheckApplied(*config);
    return 0;
}

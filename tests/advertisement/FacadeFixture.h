#pragma once
// A run of the framework for the facade and bridge tests: simulated networks, a framework
// context in a temporary folder with a recording host, a fake wall clock, and the ad manager
// and framework state of one process, which Restart() replaces while the preference store
// and the shipped files stay.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "NetworkFixture.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/NOLTManager.h"
#include "advertisement/NOLTUnityADSManager.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "services/NOLTTestContext.h"
#include "services/NOLTUtil.h"
#include "services/RecordingHost.h"

namespace facade_test {

// A rewarded placement and the level-end interstitial, each on AdMob.
inline const std::string kAdConfig = R"({
  "vendorList": [{"name": "Admob", "appid": "admob-app"}],
  "placeList": [
    {"name": "gethint_rv", "type": "RewardVideo", "playModel": "Priority", "launchTime": 0,
     "show": true, "adList": [
       {"source": "Admob", "adid": "rv-admob", "loadSecond": 3600, "showTimes": 1}]},
    {"name": "levelend_it", "type": "Interstitial", "playModel": "Priority", "launchTime": 0,
     "show": true, "adList": [
       {"source": "Admob", "adid": "it-admob", "loadSecond": 3600, "showTimes": 1}]}
  ]
})";

inline std::string GbConfig(const std::string& channel, const std::string& extra = "") {
    return R"({"appname": "Kitchen Tower", "appdesc": "desc", "channel": ")" + channel + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

class FacadeFixture : public networks_test::NetworkFixture {
protected:
    // One process: its ad context, ad manager and framework state.
    struct Run {
        explicit Run(const engine::Clock& clock) : run{ads, clock} { ads.clock = &clock; }
        Nolt::advertisement::AdvertContext ads;
        engine::RunContext run;
    };

    FacadeFixture() {
        test_.context.host = &host_;
        test_.Content("adcfg.json", kAdConfig);
        Start();
        run_ = std::make_unique<Run>(clock_);
    }

    void Restart() {
        run_.reset();
        run.Forget<Nolt::advertisement::networks::AdNetworks>();
        networks.reset();
        Start();
        run_ = std::make_unique<Run>(clock_);
    }

    void Ship(const std::string& text) const { test_.Content("gbcfg.json", text); }
    static void Store(const std::string& text) {
        Nolt::NOLTUtil::setPreferenceString(Nolt::NOLTUtil::PREFERENCE_TAG_GBCONFIG, text);
    }
    static std::optional<std::string> Stored() {
        return Nolt::NOLTUtil::getPreferenceString(Nolt::NOLTUtil::PREFERENCE_TAG_GBCONFIG);
    }

    // Game time and the wall clock move together.
    void Seconds(double seconds) {
        RunSeconds(seconds);
        clock_.Advance(std::chrono::duration<double>(seconds));
    }

    // Frames until `done` holds, for answers that come from a real server; false after
    // `limit` of wall time.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The texts of the lines logged under `tag`, without the "NOLTMSG <tag> " prefix.
    std::vector<std::string> Texts(std::string_view tag) const {
        const std::string prefix = "NOLTMSG " + std::string(tag) + " ";
        std::vector<std::string> texts;
        for (const engine::Log::Line& line : test_.Lines()) {
            if (line.text.starts_with(prefix)) {
                texts.push_back(line.text.substr(prefix.size()));
            }
        }
        return texts;
    }
    std::vector<std::string> ManagerTexts() const { return Texts(Nolt::NOLTManager::TAG); }
    bool Logged(engine::Log::Level level, const std::string& text) const {
        const std::string full = "NOLTMSG " + std::string(Nolt::NOLTManager::TAG) + " " + text;
        for (const engine::Log::Line& line : test_.Lines()) {
            if (line.level == level && line.text == full) {
                return true;
            }
        }
        return false;
    }

    // Names of the events handed to the host, oldest first.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& call : host_.CallsTo("reportEvent")) {
            names.push_back(call.arguments.at(2).Text().value_or(""));
        }
        return names;
    }

    nolt_test::NOLTTestContext test_;
    Nolt::RecordingHost host_;
    engine::FakeClock clock_{engine::WallTime(std::chrono::seconds(1'800'000'000))};
    std::unique_ptr<Run> run_;
};

}  // namespace facade_test

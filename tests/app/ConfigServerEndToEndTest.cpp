// The real program and a configuration server on loopback: the first start asks the server for
// the framework and ad configurations and keeps what it answers; the next start builds its ad
// networks and placements from the kept copies and, as the kept framework configuration says
// to stay local, asks nothing.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "LoopbackServer.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "engine/PreferenceStore.h"
#include "services/NOLTUtil.h"
#include "services/ServerSettings.h"

namespace {

namespace fs = std::filesystem;
using Nolt::NOLTUtil;
using Nolt::ServerSettings;

constexpr std::chrono::seconds kRunTimeout{120};
constexpr std::chrono::milliseconds kPoll{10};
// Only a bound, so a child left behind by a crashed test ends by itself; the first start is
// ended by a signal as soon as it has kept the answer.
constexpr const char* kFrameCap = "20000000";

// The server's framework configuration: the shipped channel, so the kept copy is taken on the
// next start, which it tells to stay local.
const std::string kServedGbConfig =
    R"({"appname":"Kitchen Tower","appdesc":"Served by the test","channel":"kt_desktop",)"
    R"("debug":false,"uselocal":true,"advertparam_levelend_it_lowerlevel":9})";
// The server's ad configuration: Unity only, the rewarded video and a new placement on it.
const std::string kServedAdConfig =
    R"({"vendorList":[{"name":"Unity","appid":"4876213"}],"placeList":[)"
    R"({"name":"gethint_rv","type":"RewardVideo","playModel":"Priority","launchTime":0,)"
    R"("show":true,"adList":[{"source":"Unity","adid":"rewardedVideo","loadSecond":0,)"
    R"("showTimes":0}]},)"
    R"({"name":"served_bonus_rv","type":"RewardVideo","playModel":"Priority","launchTime":0,)"
    R"("show":true,"adList":[{"source":"Unity","adid":"bonusVideo","loadSecond":0,)"
    R"("showTimes":0}]}]})";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ConfigServerEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped content as it stands: its framework configuration asks a named server.
        fs::copy(KT_DEFAULT_CONTENT_DIR, content, fs::copy_options::recursive);

        Serve(ServerSettings::GBCONFIG_PATH, kServedGbConfig);
        Serve(ServerSettings::ADCONFIG_PATH, kServedAdConfig);
        ASSERT_TRUE(server.Start());
    }

    void Serve(std::string_view path, const std::string& body) {
        server.Routes().Post(std::string(path), [this, path, body](const httplib::Request& request,
                                                                   httplib::Response& response) {
            std::lock_guard lock(mutex);
            asked.push_back(std::string(path) + " channel " + request.get_param_value("channel"));
            response.set_content(body, "application/json");
        });
    }

    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }

    std::unique_ptr<ProgramRun> Start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--data-dir", data.string(), "--headless",
                                             "--config-server", server.Origin()});
        auto run = std::make_unique<ProgramRun>(
            KT_GAME_PATH, arguments, ProgramRun::Environment{{"KT_CONTENT_DIR", content.string()}});
        EXPECT_TRUE(run->Started()) << run->Problem();
        return run;
    }

    // The program's log once it holds `line`, or once the program has ended.
    std::string LogOnceItSays(ProgramRun& run, const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
        while (!Contains(ReadFile(logFile), line) && !run.Wait(kPoll) &&
               std::chrono::steady_clock::now() < deadline) {
        }
        return ReadFile(logFile);
    }

    std::optional<std::string> Kept(std::string_view key) {
        auto store = engine::PreferenceStore::Open(data / "preferences.db");
        return store ? store->GetText(key) : std::nullopt;
    }

    TempFolder folder{"kt-configserver"};
    const fs::path content = folder / "content";
    const fs::path data = folder / "data";
    const fs::path logFile = data / "kitchen-tower.log";
    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> asked;
};

TEST_F(ConfigServerEndToEndTest, TheFirstStartKeepsTheServersConfigurationAndTheNextUsesIt) {
    const std::string keptAd = "NOLTMSG AdvertManager get remote config " + kServedAdConfig;
    const auto first = Start({"--frames", kFrameCap});
    const std::string firstLog = LogOnceItSays(*first, keptAd);
    ASSERT_TRUE(Contains(firstLog, keptAd)) << first->Describe() << "\n" << firstLog;
    // The answer is applied and kept within the frame that logged it; the signal ends the run
    // at the next one, with a save.
    ASSERT_TRUE(first->Signal(SIGTERM));
    ASSERT_TRUE(first->Wait(kRunTimeout));
    ASSERT_EQ(first->ExitStatus(), 0) << first->Describe();
    EXPECT_TRUE(
        Contains(firstLog, "NOLTMSG NOLTManager adver get remote config " + kServedGbConfig));
    EXPECT_TRUE(Contains(firstLog, "initVendor source Admob")) << "the shipped networks came first";
    const std::vector<std::string> expectedAsks{
        std::string(ServerSettings::GBCONFIG_PATH) + " channel kt_desktop",
        std::string(ServerSettings::ADCONFIG_PATH) + " channel kt_desktop"};
    EXPECT_EQ(Asked(), expectedAsks);
    EXPECT_EQ(Kept(NOLTUtil::PREFERENCE_TAG_GBCONFIG), kServedGbConfig);
    EXPECT_EQ(Kept(NOLTUtil::PREFERENCE_TAG_ADCONFIG), kServedAdConfig);

    const std::size_t secondFrom = ReadFile(logFile).size();
    const auto second = Start({"--frames", "30"});
    ASSERT_TRUE(second->Wait(kRunTimeout));
    ASSERT_EQ(second->ExitStatus(), 0) << second->Describe();
    const std::string secondLog = ReadFile(logFile).substr(secondFrom);
    EXPECT_TRUE(Contains(secondLog,
                         "NOLTMSG NOLTManager adver NOLTManager read localCFG " + kServedGbConfig))
        << secondLog;
    EXPECT_TRUE(Contains(secondLog, "NOLTMSG AdvertManager Init config by " + kServedAdConfig))
        << secondLog;
    EXPECT_TRUE(Contains(secondLog, "initVendor source Unity appId 4876213"));
    EXPECT_FALSE(Contains(secondLog, "initVendor source Admob"))
        << "the kept placements use Unity only";
    EXPECT_FALSE(Contains(secondLog, "initVendor source TopOn"));
    EXPECT_FALSE(Contains(secondLog, "updateRemoteConfig " + server.Origin()))
        << "the kept configuration stays local";
    EXPECT_TRUE(Contains(secondLog,
                         "updateRemoteConfig skipped: the framework configuration sets "
                         "uselocal, so " +
                             server.Origin()))
        << "and says why the named server is not asked";
    EXPECT_EQ(Asked(), expectedAsks);
}

}  // namespace

// The game against the server configuration a studio deploys: Debian's nginx with the shipped
// deploy/nginx/ site on loopback, over TLS with a certificate made for the test and trusted
// through settings.json. The served configurations are applied in the running game and kept
// for the next start, a channel's own file wins over the default, and the daily claim renews
// from the server's clock; servers that are down, silent or answer garbage change nothing that
// is stored. Every frame is timed: none may wait for a server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "NginxServer.h"
#include "PlayerFixture.h"
#include "RefusingPort.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/NOLTManager.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "engine/WebClient.h"
#include "rewards/TimeServiceAnswer.h"
#include "services/NOLTUtil.h"
#include "services/ServerSettings.h"

namespace {

namespace fs = std::filesystem;
using Nolt::NOLTManager;
using Nolt::NOLTUtil;
using Nolt::ServerSettings;
using WallClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A frame that waited for a server would take seconds (the silent server holds a connection
// until the client's five-second timeout); a sanitized frame on a test machine running every
// test program side by side has been seen at 300 ms, so the bound sits well between the two.
constexpr milliseconds kNoStall{1500};

const std::string kServedGbConfig =
    R"({"appname":"Kitchen Tower","appdesc":"Served by nginx","channel":"kt_desktop",)"
    R"("debug":false,"uselocal":false})";
const std::string kDefaultAdConfig =
    R"({"vendorList":[{"name":"Unity","appid":"1110001"}],"placeList":[)"
    R"({"name":"gethint_rv","type":"RewardVideo","playModel":"Priority","launchTime":0,)"
    R"("show":true,"adList":[{"source":"Unity","adid":"rewardedVideo","loadSecond":0,)"
    R"("showTimes":0}]},)"
    R"({"name":"default_only_rv","type":"RewardVideo","playModel":"Priority","launchTime":0,)"
    R"("show":true,"adList":[{"source":"Unity","adid":"defaultVideo","loadSecond":0,)"
    R"("showTimes":0}]}]})";
const std::string kChannelAdConfig =
    R"({"vendorList":[{"name":"Unity","appid":"9990001"}],"placeList":[)"
    R"({"name":"gethint_rv","type":"RewardVideo","playModel":"Priority","launchTime":0,)"
    R"("show":true,"adList":[{"source":"Unity","adid":"rewardedVideo","loadSecond":0,)"
    R"("showTimes":0}]},)"
    R"({"name":"served_bonus_rv","type":"RewardVideo","playModel":"Priority","launchTime":0,)"
    R"("show":true,"adList":[{"source":"Unity","adid":"bonusVideo","loadSecond":0,)"
    R"("showTimes":0}]}]})";

bool Polled(engine::WebClient& client, const engine::WebRequest& request) {
    const auto deadline = WallClock::now() + std::chrono::seconds(10);
    while (!request.Done() && WallClock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(milliseconds(1));
    }
    return request.Done();
}

class NginxEndToEndTest : public PlayerFixture {
protected:
    NginxEndToEndTest() : PlayerFixture("kt-nginx") {}
    // The game's run context is made inside this fixture's, so it ends first.
    ~NginxEndToEndTest() override { game.reset(); }

    void SetUp() override {
        if (!NginxServer::Installed()) {
            GTEST_SKIP() << "nginx is not installed at " << NginxServer::kBinary
                         << "; scripts/setup installs it";
        }
        ASSERT_TRUE(nginx.Start()) << nginx.Problem();
    }

    // The data folder's settings: both servers, and the test's certificate to trust.
    void PointAt(const std::string& configServer, const std::string& timeService) {
        nlohmann::json settings{{"configServer", configServer},
                                {"timeService", timeService},
                                {"caBundle", nginx.Certificate().string()}};
        std::ofstream(folder / "settings.json") << settings.dump(2);
    }

    // A save whose daily claim was taken today by the device's clock.
    void StoreClaimedSave() {
        state::Database save = NewSave();
        save.freeCashData.free = false;
        save.freeCashData.lastTimeGetFree = engine::TimeText::Format(clock.Now());
        StoreSave(save);
    }

    // Frames one at a time, a little apart as in a running game, until `done` or `limit` of
    // real time; the longest frame is kept.
    bool PlayFor(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto deadline = WallClock::now() + limit;
        while (WallClock::now() < deadline) {
            if (done()) {
                return true;
            }
            const auto before = WallClock::now();
            Frames(1);
            longestFrame = std::max(longestFrame, WallClock::now() - before);
            std::this_thread::sleep_for(milliseconds(1));
        }
        return done();
    }

    bool Logged(const std::string& part) const {
        const auto lines = log.Recent();
        return std::any_of(lines.begin(), lines.end(), [&](const engine::Log::Line& line) {
            return line.text.find(part) != std::string::npos;
        });
    }
    std::string LogText() const {
        std::string text;
        for (const engine::Log::Line& line : log.Recent()) {
            text += line.text + "\n";
        }
        return text;
    }

    bool HasPlacement(std::string_view name) {
        auto* manager = NOLTManager::AdManager();
        return manager != nullptr && manager->Placements().contains(name);
    }

    // What the preference store keeps under `key`, read with the game stopped.
    std::optional<std::string> Kept(std::string_view key) {
        game.reset();
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        return store ? store->GetText(key) : std::nullopt;
    }

    TempFolder nginxFolder{"kt-nginx-server"};
    NginxServer nginx{nginxFolder.Path()};
    engine::Log log{engine::Log::Echo::Quiet, 100000};
    engine::RunContext run{log};
    WallClock::duration longestFrame{};
};

TEST_F(NginxEndToEndTest, TheShippedSiteAnswersByChannelWithADefaultAndTellsItsTime) {
    nginx.Serve("default", "gbcfg.json", kServedGbConfig);
    nginx.Serve("default", "adcfg.json", kDefaultAdConfig);
    nginx.Serve("kt_desktop", "adcfg.json", kChannelAdConfig);
    engine::WebClient client(engine::WebClient::Limits{}, {.caBundle = nginx.Certificate().string(),
                                                           .redirectsToOtherHosts = false});
    const auto ask = [&](std::string_view path, const std::string& channel) {
        auto request = client.Post(
            nginx.Origin() + std::string(path),
            {{"did", "d"}, {"package_name", "p"}, {"channel", channel}, {"os", "Android"}});
        EXPECT_TRUE(Polled(client, *request));
        return request->IsNetworkError() ? "error: " + request->Error() : request->Text();
    };
    struct Case {
        std::string_view path;
        std::string channel;
        const std::string& served;
    };
    const Case cases[] = {
        {ServerSettings::ADCONFIG_PATH, "kt_desktop", kChannelAdConfig},
        {ServerSettings::ADCONFIG_PATH, "another_channel", kDefaultAdConfig},
        {ServerSettings::ADCONFIG_PATH, "", kDefaultAdConfig},
        {ServerSettings::ADCONFIG_PATH, "../kt_desktop", kDefaultAdConfig},
        {ServerSettings::ADCONFIG_PATH, "..", kDefaultAdConfig},
        // The channel has no framework configuration of its own.
        {ServerSettings::GBCONFIG_PATH, "kt_desktop", kServedGbConfig},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ask(c.path, c.channel), c.served) << c.path << " channel '" << c.channel << "'";
    }

    const auto before = std::chrono::system_clock::now();
    auto time = client.Get(nginx.Origin() + std::string(ServerSettings::TIME_PATH));
    ASSERT_TRUE(Polled(client, *time));
    EXPECT_THAT(time->Text(), testing::MatchesRegex("[0-9]+\\.[0-9]{3}\n"));
    const std::optional<int64_t> seconds = rewards::TimeServiceAnswer::Parse(time->Text());
    ASSERT_TRUE(seconds) << time->Text();
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
    EXPECT_LE(std::abs(*seconds - now), 5);

    auto otherQuery = client.Get(nginx.Origin() + "/index.php?index=get_config");
    ASSERT_TRUE(Polled(client, *otherQuery));
    EXPECT_EQ(otherQuery->Status(), 404);
    auto notAPost = client.Get(nginx.Origin() + std::string(ServerSettings::ADCONFIG_PATH));
    ASSERT_TRUE(Polled(client, *notAPost));
    EXPECT_EQ(notAPost->Status(), 403);
}

TEST_F(NginxEndToEndTest, TheGameAppliesAndKeepsWhatTheServerServesAndRenewsTheClaimByItsClock) {
    nginx.Serve("default", "gbcfg.json", kServedGbConfig);
    nginx.Serve("default", "adcfg.json", kDefaultAdConfig);
    nginx.Serve("kt_desktop", "adcfg.json", kChannelAdConfig);
    PointAt(nginx.Origin(), nginx.Origin());
    StoreClaimedSave();
    Launch();
    ASSERT_FALSE(HasPlacement("served_bonus_rv")) << "the shipped ad configuration comes first";

    EXPECT_TRUE(
        PlayFor([this] { return HasPlacement("served_bonus_rv"); }, std::chrono::seconds(20)))
        << nginx.AccessLog() << LogText();
    EXPECT_FALSE(HasPlacement("default_only_rv")) << "the channel's own file wins";
    EXPECT_EQ(NOLTManager::appdesc(), "Served by nginx");
    // The fake device clock says the claim was taken today; the server's clock is another day.
    EXPECT_TRUE(PlayFor([this] { return Record().freeCashData.free; }, std::chrono::seconds(20)))
        << nginx.AccessLog() << LogText();
    EXPECT_LT(longestFrame, kNoStall);
    game->Quit();
    EXPECT_EQ(Kept(NOLTUtil::PREFERENCE_TAG_GBCONFIG), kServedGbConfig);
    EXPECT_EQ(Kept(NOLTUtil::PREFERENCE_TAG_ADCONFIG), kChannelAdConfig);

    // The next start builds its placements from the kept copy, before any answer comes.
    log.ClearRecent();
    Launch();
    EXPECT_TRUE(HasPlacement("served_bonus_rv"));
    EXPECT_TRUE(Logged("initVendor source Unity appId 9990001")) << LogText();
}

TEST_F(NginxEndToEndTest, AServerThatIsDownSilentOrAnswersGarbageChangesNothingStored) {
    const RefusingPort down;
    const SilentPort silent;
    LoopbackServer garbage;
    for (std::string_view path : {ServerSettings::GBCONFIG_PATH, ServerSettings::ADCONFIG_PATH}) {
        garbage.Routes().Post(
            std::string(path), [](const httplib::Request&, httplib::Response& response) {
                response.set_content("<html>Welcome to nginx!</html>", "text/html");
            });
    }
    garbage.Routes().Get("/index.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("1798733510.626 seconds", "text/plain");
    });
    ASSERT_TRUE(garbage.Start());
    ASSERT_GT(silent.Port(), 0);
    struct Case {
        const char* what;
        std::string origin;
    };
    const Case cases[] = {
        {"down", "https://127.0.0.1:" + std::to_string(down.Port())},
        {"silent until the connection times out",
         "https://127.0.0.1:" + std::to_string(silent.Port())},
        {"answering garbage", garbage.Origin()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        fs::remove(folder / "preferences.db");
        fs::remove(folder / "preferences.db-wal");
        fs::remove(folder / "preferences.db-shm");
        PointAt(c.origin, c.origin);
        StoreClaimedSave();
        const std::string claimed = engine::TimeText::Format(clock.Now());
        log.ClearRecent();
        longestFrame = {};
        Launch();
        // The ad refresh runs last, after the framework's; the time is asked beside them.
        const bool ended = PlayFor(
            [this] {
                return Logged("NOLTMSG AdvertManager get remote config") &&
                       (Logged("get_time failed") || Logged("did not answer with a time"));
            },
            std::chrono::seconds(30));
        EXPECT_TRUE(ended) << LogText();
        EXPECT_FALSE(Record().freeCashData.free);
        EXPECT_EQ(Record().freeCashData.lastTimeGetFree, claimed);
        EXPECT_LT(longestFrame, kNoStall);
        game->Quit();
        EXPECT_EQ(Kept(NOLTUtil::PREFERENCE_TAG_GBCONFIG), std::nullopt);
        EXPECT_EQ(Kept(NOLTUtil::PREFERENCE_TAG_ADCONFIG), std::nullopt);
    }
}

}  // namespace

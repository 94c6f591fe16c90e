#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Log.h"
#include "services/NOLTTestContext.h"
#include "services/ServerSettings.h"

namespace {

using engine::Log;
using Nolt::ServerSettings;
using nolt_test::NOLTTestContext;
using testing::AllOf;
using testing::HasSubstr;

class ServerSettingsTest : public testing::Test {
protected:
    ServerSettings LoadFile(const std::string& text) {
        NOLTTestContext::WriteFile(test_.Folder() / "data" / "settings.json", text);
        return ServerSettings::Load(test_.context.paths);
    }

    NOLTTestContext test_;
};

TEST_F(ServerSettingsTest, AServerIsAnOriginOverHttpsOrOverHttpToThisMachine) {
    struct Case {
        const char* url;
        std::optional<std::string> origin;
    };
    const Case cases[] = {
        {"https://cfg.example.com", "https://cfg.example.com"},
        {"https://cfg.example.com/", "https://cfg.example.com"},
        {"HTTPS://cfg.example.com:8443", "https://cfg.example.com:8443"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:8080/", "http://localhost:8080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://cfg.example.com", std::nullopt},
        {"https://cfg.example.com/appserver", std::nullopt},
        {"https://cfg.example.com/?index=get_time", std::nullopt},
        {"https://cfg.example.com/#top", std::nullopt},
        {"https://me:secret@cfg.example.com", std::nullopt},
        {"cfg.example.com", std::nullopt},
        {"ftp://127.0.0.1", std::nullopt},
        {"https://cfg.example.com:99999", std::nullopt},
    };
    for (const auto& c : cases) {
        test_.log.ClearRecent();
        EXPECT_EQ(ServerSettings::Origin("configServer", c.url), c.origin) << c.url;
        if (c.origin) {
            EXPECT_TRUE(test_.Lines().empty()) << c.url;
        } else {
            ASSERT_EQ(test_.Lines().size(), 1u) << c.url;
            EXPECT_EQ(test_.Lines()[0].level, Log::Level::Error);
            EXPECT_THAT(test_.Lines()[0].text, AllOf(HasSubstr("NOLTMSG ServerSettings"),
                                                     HasSubstr("configServer"), HasSubstr(c.url)));
        }
    }
    // Empty means not set, which is not a mistake.
    test_.log.ClearRecent();
    EXPECT_EQ(ServerSettings::Origin("configServer", ""), std::nullopt);
    EXPECT_TRUE(test_.Lines().empty());
}

TEST_F(ServerSettingsTest, NoFileMeansNoServerAndNoRequestAddress) {
    const ServerSettings servers = ServerSettings::Load(test_.context.paths);
    EXPECT_EQ(servers.configServer, "");
    EXPECT_EQ(servers.timeService, "");
    EXPECT_EQ(servers.GbConfigUrl(), std::nullopt);
    EXPECT_EQ(servers.AdConfigUrl(), std::nullopt);
    EXPECT_EQ(servers.TimeUrl(), std::nullopt);
    EXPECT_TRUE(test_.Lines().empty());

    // Nor does a context that nobody configured.
    EXPECT_EQ(test_.context.servers.GbConfigUrl(), std::nullopt);
    EXPECT_EQ(test_.context.servers.TimeUrl(), std::nullopt);
}

TEST_F(ServerSettingsTest, TheFileNamesBothServersAndTheRequestsGoToTheirFixedPaths) {
    const ServerSettings servers = LoadFile(R"({
        "configServer": "https://cfg.example.com/",
        "timeService": "http://127.0.0.1:8081",
        "somethingElse": {"kept": "for other settings"}
    })");
    EXPECT_EQ(
        servers.GbConfigUrl(),
        std::optional<std::string>("https://cfg.example.com/appserver/index.php/GetGBConfig"));
    EXPECT_EQ(
        servers.AdConfigUrl(),
        std::optional<std::string>("https://cfg.example.com/appserver/index.php/GetADConfig"));
    EXPECT_EQ(servers.TimeUrl(),
              std::optional<std::string>("http://127.0.0.1:8081/index.php?index=get_time"));
    EXPECT_TRUE(test_.Lines().empty());
}

TEST_F(ServerSettingsTest, TheFileNamesWhomToTrust) {
    const ServerSettings servers = LoadFile(
        R"({"configServer": "https://cfg.example.com", "caBundle": "/etc/studio/ca.pem",
            "redirectsToOtherHosts": true})");
    EXPECT_EQ(servers.caBundle, "/etc/studio/ca.pem");
    EXPECT_TRUE(servers.redirectsToOtherHosts);
    EXPECT_TRUE(test_.Lines().empty());

    const ServerSettings plain = LoadFile(R"({"configServer": "https://cfg.example.com"})");
    EXPECT_EQ(plain.caBundle, "") << "the system's certificates";
    EXPECT_FALSE(plain.redirectsToOtherHosts);
}

TEST_F(ServerSettingsTest, AnOversizedFileIsRefusedUnreadAndALongValueIsCutInTheLog) {
    const std::string huge(ServerSettings::MAX_FILE_BYTES, 'x');
    const ServerSettings tooLarge =
        LoadFile(R"({"configServer": "https://cfg.example.com", "pad": ")" + huge + "\"}");
    EXPECT_EQ(tooLarge.configServer, "");
    ASSERT_EQ(test_.Lines().size(), 1u);
    EXPECT_THAT(test_.Lines()[0].text, HasSubstr("at most 65536 bytes"));
    EXPECT_LT(test_.Lines()[0].text.size(), 400u);

    test_.log.ClearRecent();
    const std::string longHost(ServerSettings::MAX_FILE_BYTES / 2, 'h');
    const ServerSettings longValue =
        LoadFile(R"({"configServer": "http://)" + longHost + R"(.example.com"})");
    EXPECT_EQ(longValue.configServer, "");
    ASSERT_EQ(test_.Lines().size(), 1u);
    EXPECT_THAT(test_.Lines()[0].text, HasSubstr("characters)"));
    EXPECT_LT(test_.Lines()[0].text.size(), 600u) << "the value is cut, not logged whole";
}

TEST_F(ServerSettingsTest, WhatIsWrongInTheFileIsNotSetAndSaysSo) {
    struct Case {
        const char* text;
        const char* configServer;
        const char* timeService;
        const char* line;
    };
    const Case cases[] = {
        {R"({"configServer": "https://cfg.example.com", "timeService": 8081})",
         "https://cfg.example.com", "", "settings.json: timeService: expected a text, found 8081"},
        {R"({"configServer": "http://cfg.example.com", "timeService": "https://time.example.com"})",
         "", "https://time.example.com", "refused configServer 'http://cfg.example.com'"},
        {R"({"configServer": "https://cfg.example.com",)", "", "", "; no server is set"},
        {R"({"configServer": "https://cfg.example.com", "redirectsToOtherHosts": "yes"})",
         "https://cfg.example.com", "",
         "settings.json: redirectsToOtherHosts: expected true or false"},
        {R"({"timeService": "https://time.example.com", "caBundle": 1})", "",
         "https://time.example.com", "settings.json: caBundle: expected a text"},
        {R"(["https://cfg.example.com"])", "", "",
         "settings.json: expected an object, found array"},
        {"", "", "", "; no server is set"},
    };
    for (const auto& c : cases) {
        test_.log.ClearRecent();
        const ServerSettings servers = LoadFile(c.text);
        EXPECT_EQ(servers.configServer, c.configServer) << c.text;
        EXPECT_EQ(servers.timeService, c.timeService) << c.text;
        ASSERT_EQ(test_.Lines().size(), 1u) << c.text;
        EXPECT_EQ(test_.Lines()[0].level, Log::Level::Error);
        EXPECT_THAT(test_.Lines()[0].text, HasSubstr(c.line)) << c.text;
    }
    // Nested past the cap, even in a member of other settings: nothing is set.
    test_.log.ClearRecent();
    const ServerSettings deep = LoadFile(R"({"configServer": "https://cfg.example.com", "x": )" +
                                         std::string(70, '[') + std::string(70, ']') + "}");
    EXPECT_EQ(deep.configServer, "");
    ASSERT_EQ(test_.Lines().size(), 1u);
    EXPECT_THAT(test_.Lines()[0].text, HasSubstr("nested deeper than 64 levels"));
}

TEST_F(ServerSettingsTest, CommandLineOptionsWinOverTheFile) {
    ServerSettings servers = LoadFile(
        R"({"configServer": "https://cfg.example.com", "timeService": "https://time.example.com"})");

    servers.Apply({.configServer = "http://localhost:9000/", .timeService = std::nullopt});
    EXPECT_EQ(servers.configServer, "http://localhost:9000");
    EXPECT_EQ(servers.timeService, "https://time.example.com") << "an option not given keeps it";

    servers.Apply({.configServer = std::nullopt, .timeService = ""});
    EXPECT_EQ(servers.configServer, "http://localhost:9000");
    EXPECT_EQ(servers.timeService, "") << "an empty option unsets it";
    EXPECT_TRUE(test_.Lines().empty());

    servers.Apply({.configServer = "http://cfg.example.com", .timeService = std::nullopt});
    EXPECT_EQ(servers.configServer, "") << "a bad option sends nothing anywhere";
    ASSERT_EQ(test_.Lines().size(), 1u);
    EXPECT_THAT(test_.Lines()[0].text, HasSubstr("--config-server"));
}

}  // namespace

/*
 * Checks which web addresses may be requested and how an address is split into parts. Refusal
 * gives a reason for an address that is turned down and an empty optional for one that is allowed,
 * while Parse gives the parts, from which Origin builds scheme, host and port again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/WebAddress.h"

namespace {

using engine::WebAddress;

TEST(WebAddressTest, HttpsGoesAnywhereAndPlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://config.example.com/appserver/index.php", true},
        {"HTTPS://Config.Example.com", true},
        {"https://203.0.113.7:8443/", true},
        {"http://127.0.0.1:8080/index.php?index=get_time", true},
        {"http://127.1.2.3/", true},
        {"http://127.1/", true},  // the short form of 127.0.0.1
        {"http://localhost/", true},
        {"http://LocalHost:9/", true},
        {"http://[::1]:8080/", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://example.com/", false},
        {"http://10.0.0.1/", false},
        {"http://128.0.0.1/", false},
        {"http://126.255.255.255/", false},
        {"http://0.0.0.0/", false},
        {"http://[::2]/", false},
        {"http://[::]/", false},
        {"http://localhost.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/", false},
        {"127.0.0.1/index.php", false},
        {"not a url", false},
        {"", false},
        {"https://", false},
        {"http://127.0.0.1:99999/", false},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> refusal = WebAddress::Refusal(c.url);
        EXPECT_EQ(!refusal.has_value(), c.allowed)
            << c.url << (refusal ? " refused: " + *refusal : std::string(" allowed"));
    }
}

TEST(WebAddressTest, PartsAndOrigin) {
    std::optional<WebAddress> address =
        WebAddress::Parse("HTTPS://cfg.example.com:8443/appserver/index.php?x=1#top");
    ASSERT_TRUE(address);
    // The scheme comes out in lower case, so later comparisons need no case handling.
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "cfg.example.com");
    EXPECT_EQ(address->port, "8443");
    EXPECT_EQ(address->path, "/appserver/index.php");
    EXPECT_EQ(address->query, "x=1");
    EXPECT_TRUE(address->hasFragment);
    EXPECT_FALSE(address->hasUserInfo);
    EXPECT_EQ(address->Origin(), "https://cfg.example.com:8443");

    address = WebAddress::Parse("http://me:secret@[::1]");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "[::1]");
    // A missing port stays empty instead of becoming 80, while a missing path becomes "/".
    EXPECT_EQ(address->port, "");
    EXPECT_EQ(address->path, "/");
    EXPECT_TRUE(address->hasUserInfo);
    // Origin leaves out the user name and password, and the brackets kept in the host make the
    // IPv6 form valid again.
    EXPECT_EQ(address->Origin(), "http://[::1]");
}

}  // namespace

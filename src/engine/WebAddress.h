#pragma once
// A web address taken apart, and the rule for where the game may send requests: HTTPS to any
// host, plain HTTP only to this machine (127.0.0.0/8, ::1, "localhost") for tests and local
// servers. The web client and the server settings both check addresses with it.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WebAddress {
public:
    // Nothing for text that is not an absolute URL.
    static std::optional<WebAddress> Parse(std::string_view url);

    // Why nothing may be sent to `url`; nothing when it may.
    static std::optional<std::string> Refusal(std::string_view url);

    std::string scheme;  // lower case
    std::string host;    // IPv4 in dotted form, IPv6 in brackets
    std::string port;    // empty when the URL gives none
    std::string path;    // "/" when the URL gives none
    std::string query;   // without the '?'
    bool hasUserInfo = false;
    bool hasFragment = false;

    // The host is this machine, named by an address that cannot be resolved elsewhere.
    bool IsLoopback() const;
    std::optional<std::string> Refusal() const;
    // scheme://host[:port]
    std::string Origin() const;
};

}  // namespace engine

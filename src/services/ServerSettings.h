#pragma once
// Where the framework's servers are: the configuration server and the time service, each an
// origin (https://host[:port], or plain http to this machine). They come from settings.json
// in the data folder and the command line; both are unset out of the box, and a server that
// is not set is never asked anything. The file may also name the certificates to trust and
// let redirects go to other hosts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Paths;
}

namespace Nolt {

class ServerSettings {
public:
    static constexpr std::string_view TAG = "ServerSettings";
    static constexpr std::string_view FILE_NAME = "settings.json";

    static constexpr std::string_view GBCONFIG_PATH = "/appserver/index.php/GetGBConfig";
    static constexpr std::string_view ADCONFIG_PATH = "/appserver/index.php/GetADConfig";
    static constexpr std::string_view TIME_PATH = "/index.php?index=get_time";
    // A settings file is a few lines; a larger one is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    // What of a refused value goes into the log.
    static constexpr std::size_t MAX_LOGGED_CHARS = 200;

    // Origins without a trailing slash; empty means not set.
    std::string configServer;
    std::string timeService;
    // "caBundle": a PEM file of the certificates to trust instead of the system's (a studio's
    // own authority, a test's certificate); empty: the system's.
    std::string caBundle;
    // "redirectsToOtherHosts": a server may send a request on to another host.
    bool redirectsToOtherHosts = false;

    // The data folder's settings file. A missing file sets nothing; an unreadable or broken
    // one, or a bad address in it, sets nothing for what is wrong, with an error line.
    static ServerSettings Load(const engine::Paths& paths);
    // The text of a settings file: {"configServer": "https://...", "timeService": "https://...",
    // "caBundle": "/path/ca.pem", "redirectsToOtherHosts": false}. Other members are left for
    // other settings.
    static ServerSettings Parse(std::string_view text);

    // Command-line values win over the file. An option not given keeps the file's value; an
    // empty one unsets it; a bad one unsets it with an error line.
    struct Overrides {
        std::optional<std::string> configServer;
        std::optional<std::string> timeService;
    };
    void Apply(const Overrides& overrides);

    // `url` as an origin; nothing when it is empty, or (with an error line naming `setting`)
    // when it is not an allowed origin.
    static std::optional<std::string> Origin(std::string_view setting, std::string_view url);

    // Where each request goes; nothing when its server is not set.
    std::optional<std::string> GbConfigUrl() const;
    std::optional<std::string> AdConfigUrl() const;
    std::optional<std::string> TimeUrl() const;
};

}  // namespace Nolt

/*
 * Turns a settings file and command-line values into two server origins, a certificate path and a
 * redirect flag. Load finds and reads the file, Parse takes its members one by one, and Apply then
 * lays the command line over the result. Both sources send addresses through Origin, so a stored
 * server is either empty or an accepted origin. The URL getters append fixed paths to those
 * origins.
 */
#include "services/ServerSettings.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/JsonReader.h"
#include "engine/Paths.h"
#include "engine/WebAddress.h"
#include "services/NOLTUtil.h"

namespace Nolt {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

void LogError(const std::string& message) {
    NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_ERROR, ServerSettings::TAG, message);
}

std::optional<std::string> Joined(const std::string& origin, std::string_view path) {
    if (origin.empty()) {
        return std::nullopt;
    }
    return origin + std::string(path);
}

// A value as the log shows it: a long one is cut.
std::string ForLog(std::string_view value) {
    // Sizes count bytes. A value of exactly 200 is shown whole; one of 250 is shown as its first
    // 200 followed by "... (250 characters)".
    if (value.size() <= ServerSettings::MAX_LOGGED_CHARS) {
        return std::string(value);
    }
    return std::string(value.substr(0, ServerSettings::MAX_LOGGED_CHARS)) + "... (" +
           std::to_string(value.size()) + " characters)";
}

// One member of the file; a wrong one sets nothing, with an error line, and the rest still count.
std::string TextMember(const Json& settings, std::string_view name) {
    // A reader of its own for each member keeps one member's error out of the next one's message.
    JsonReader in;
    std::string text;
    if (!in.Text(settings, JsonReader::Optional(name), text)) {
        LogError(fmt::format("{}: {}", ServerSettings::FILE_NAME, in.Error()));
    }
    return text;
}

// Origin says nothing about an empty text, so a member left out of the file unsets the server
// without an error line.
std::string OriginMember(const Json& settings, std::string_view name) {
    return ServerSettings::Origin(name, TextMember(settings, name)).value_or("");
}

bool FlagMember(const Json& settings, std::string_view name) {
    JsonReader in;
    bool flag = false;
    if (!in.Bool(settings, JsonReader::Optional(name), flag)) {
        LogError(fmt::format("{}: {}", ServerSettings::FILE_NAME, in.Error()));
    }
    return flag;
}

}  // namespace

// No data folder or no settings file is a normal state and returns the defaults silently; only a
// file that exists but cannot be read is logged.
ServerSettings ServerSettings::Load(const engine::Paths& paths) {
    if (paths.DataDir().empty()) {
        return {};
    }
    std::optional<std::filesystem::path> file = engine::Paths::Inside(paths.DataDir(), FILE_NAME);
    std::error_code error;
    // With the error code, exists does not throw when the path cannot be examined; that case is
    // treated like a missing file.
    if (!file || !std::filesystem::exists(*file, error)) {
        return {};
    }
    const engine::Result<std::string> text = JsonReader::ReadFile(*file, MAX_FILE_BYTES);
    if (!text) {
        LogError(text.error + "; no server is set");
        return {};
    }
    return Parse(*text.value);
}

ServerSettings ServerSettings::Parse(std::string_view text) {
    // Like any JSON reader before it, the file may repeat a key: the last one counts.
    const engine::Result<Json> root =
        JsonReader::Parse(text, {MAX_FILE_BYTES, JsonReader::Limits{}.maxDepth, false});
    JsonReader in;
    const auto anyMembers = [](const Json&) { return true; };
    // The parse result is tested first, since `*root.value` is only there after a successful
    // parse. The message below follows the same split: the reader's error if the text parsed, the
    // parser's if it did not.
    if (!root || !in.Record(*root.value, anyMembers, JsonReader::Unknown::Ignore)) {
        LogError(
            fmt::format("{}: {}; no server is set", FILE_NAME, root ? in.Error() : root.error));
        return {};
    }
    const Json& settings = *root.value;
    ServerSettings servers;
    servers.configServer = OriginMember(settings, "configServer");
    servers.timeService = OriginMember(settings, "timeService");
    // Taken as written: unlike the two servers, the path is not checked here.
    servers.caBundle = TextMember(settings, "caBundle");
    servers.redirectsToOtherHosts = FlagMember(settings, "redirectsToOtherHosts");
    return servers;
}

// Call this after Load or Parse, whose values it replaces. The outer test separates an option not
// given from an empty one: for `--config-server ""` Origin returns nothing and value_or clears the
// file's server. caBundle and redirectsToOtherHosts keep their values.
void ServerSettings::Apply(const Overrides& overrides) {
    if (overrides.configServer) {
        configServer = Origin("--config-server", *overrides.configServer).value_or("");
    }
    if (overrides.timeService) {
        timeService = Origin("--time-service", *overrides.timeService).value_or("");
    }
}

std::optional<std::string> ServerSettings::Origin(std::string_view setting, std::string_view url) {
    if (url.empty()) {
        return std::nullopt;
    }
    // Logs the reason and yields nullopt, so each check below can refuse in a single return.
    const auto refuse = [&](std::string_view why) {
        LogError("refused " + std::string(setting) + " '" + ForLog(url) + "': " + std::string(why));
        return std::nullopt;
    };
    std::optional<engine::WebAddress> address = engine::WebAddress::Parse(url);
    if (!address) {
        return refuse("not a web address");
    }
    if (std::optional<std::string> refusal = address->Refusal()) {
        return refuse(*refusal);
    }
    // The request paths are fixed; a server is named by its origin alone.
    if (address->hasUserInfo || address->hasFragment || !address->query.empty() ||
        address->path != "/") {
        return refuse("give only scheme, host and port, e.g. https://host:8443");
    }
    return address->Origin();
}

std::optional<std::string> ServerSettings::GbConfigUrl() const {
    return Joined(configServer, GBCONFIG_PATH);
}

std::optional<std::string> ServerSettings::AdConfigUrl() const {
    return Joined(configServer, ADCONFIG_PATH);
}

std::optional<std::string> ServerSettings::TimeUrl() const {
    return Joined(timeService, TIME_PATH);
}

}  // namespace Nolt

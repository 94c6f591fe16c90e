#include "services/ServerSettings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Paths.h"
#include "engine/WebAddress.h"
#include "services/NOLTUtil.h"

namespace Nolt {

namespace {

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
    if (value.size() <= ServerSettings::MAX_LOGGED_CHARS) {
        return std::string(value);
    }
    return std::string(value.substr(0, ServerSettings::MAX_LOGGED_CHARS)) + "... (" +
           std::to_string(value.size()) + " characters)";
}

// The member `name` of a settings object as an origin; empty when absent or not usable.
std::string OriginMember(const nlohmann::json& settings, const char* name) {
    auto member = settings.find(name);
    if (member == settings.end()) {
        return {};
    }
    if (!member->is_string()) {
        LogError(std::string(name) + " in " + std::string(ServerSettings::FILE_NAME) +
                 " must be a text");
        return {};
    }
    return ServerSettings::Origin(name, member->get<std::string>()).value_or("");
}

std::string TextMember(const nlohmann::json& settings, const char* name) {
    auto member = settings.find(name);
    if (member == settings.end()) {
        return {};
    }
    if (!member->is_string()) {
        LogError(std::string(name) + " in " + std::string(ServerSettings::FILE_NAME) +
                 " must be a text");
        return {};
    }
    return member->get<std::string>();
}

bool FlagMember(const nlohmann::json& settings, const char* name) {
    auto member = settings.find(name);
    if (member == settings.end()) {
        return false;
    }
    if (!member->is_boolean()) {
        LogError(std::string(name) + " in " + std::string(ServerSettings::FILE_NAME) +
                 " must be true or false");
        return false;
    }
    return member->get<bool>();
}

}  // namespace

ServerSettings ServerSettings::Load(const engine::Paths& paths) {
    if (paths.DataDir().empty()) {
        return {};
    }
    std::optional<std::filesystem::path> file = engine::Paths::Inside(paths.DataDir(), FILE_NAME);
    std::error_code error;
    if (!file || !std::filesystem::exists(*file, error)) {
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(*file, error);
    if (error || size > MAX_FILE_BYTES) {
        LogError(file->string() + " is not a readable file of at most " +
                 std::to_string(MAX_FILE_BYTES) + " bytes; no server is set");
        return {};
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        LogError("cannot read " + file->string());
        return {};
    }
    return Parse(text);
}

ServerSettings ServerSettings::Parse(std::string_view text) {
    const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        LogError(std::string(FILE_NAME) + " is not a JSON object; no server is set");
        return {};
    }
    ServerSettings servers;
    servers.configServer = OriginMember(settings, "configServer");
    servers.timeService = OriginMember(settings, "timeService");
    servers.caBundle = TextMember(settings, "caBundle");
    servers.redirectsToOtherHosts = FlagMember(settings, "redirectsToOtherHosts");
    return servers;
}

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

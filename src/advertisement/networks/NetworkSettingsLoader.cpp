/*
 * Turns JSON text into NetworkSettings, all or nothing. LoadText starts from the defaults and lets
 * the Read functions overwrite the fields the text names, so a missing field keeps its default.
 * They share one Refusal, which holds the first fault with its path; if there is one, the partly
 * written settings are thrown away and plain defaults are returned with the reason. LoadFile adds
 * the file's path to that reason, and LoadOrDefaults logs it and hands on the settings alone.
 */
#include "advertisement/networks/NetworkSettingsLoader.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace Nolt::advertisement::networks {

namespace {

using Json = nlohmann::json;

// Longer than any ad, so a value in milliseconds or minutes stands out.
constexpr double kLongestSeconds = 3600.0;

// Drives both the reading of a network's kinds and the matching of placement kinds; an AdKind left
// out here would be neither read nor accepted.
constexpr std::array<AdKind, 3> kKinds = {AdKind::Banner, AdKind::Interstitial,
                                          AdKind::RewardedVideo};

// Builds the dotted path used in messages: "networks.Unity" and "banner" give
// "networks.Unity.banner", while an empty path gives the bare name.
std::string Member(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

// Short text of a value for a message; containers are only named.
std::string Describe(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    std::string text = value.dump();
    constexpr std::size_t kLongest = 40;
    // A text of 50 characters becomes its first 37 plus three dots, 40 in all.
    return text.size() > kLongest ? text.substr(0, kLongest - 3) + "..." : text;
}

// Keeps the first fault; once refused every later check does nothing.
class Refusal {
public:
    // An empty reason stands for no fault. Refuse always writes at least ": ", so even an empty
    // path and text would count as refused.
    bool Refused() const { return !reason_.empty(); }
    const std::string& Reason() const { return reason_; }
    void Refuse(std::string_view path, std::string_view text) {
        if (!Refused()) {
            reason_ = fmt::format("{}: {}", path, text);
        }
    }

private:
    std::string reason_;
};

bool IsObject(const Json& value, const std::string& path, Refusal& refusal) {
    if (!value.is_object()) {
        refusal.Refuse(path, fmt::format("must be an object, got {}", Describe(value)));
        return false;
    }
    return true;
}

// Refuses misspelt or misplaced fields, which would otherwise be ignored and leave a default in
// force unnoticed. The JSON object is walked in key order, so of several unknown names the
// alphabetically first is reported.
void RefuseUnknown(const Json& object, const std::string& path,
                   std::initializer_list<std::string_view> known, Refusal& refusal) {
    for (const auto& [name, value] : object.items()) {
        bool isKnown = false;
        for (std::string_view candidate : known) {
            isKnown = isKnown || name == candidate;
        }
        if (!isKnown) {
            refusal.Refuse(Member(path, name), "is not a known field here");
        }
    }
}

// Leaves out untouched when the field is absent, a fault is already known or the value is refused,
// so the caller's default survives. Both bounds are allowed values.
void ReadNumber(const Json& object, std::string_view name, const std::string& path, double lowest,
                double highest, Refusal& refusal, double& out) {
    const auto it = object.find(name);
    if (it == object.end() || refusal.Refused()) {
        return;
    }
    const std::string field = Member(path, name);
    // The type test has to come first: get<double> throws on a non-number, and LoadText catches
    // only parse errors.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lowest ||
        it->get<double>() > highest) {
        refusal.Refuse(field, fmt::format("must be a number from {} to {}, got {}", lowest, highest,
                                          Describe(*it)));
        return;
    }
    out = it->get<double>();
}

// Tells an absent field, which leaves out as it was, from a given 0, which sets it to 0. After a
// refusal a 0 is stored too, but LoadText then discards the settings.
void ReadOptionalSeconds(const Json& object, std::string_view name, const std::string& path,
                         Refusal& refusal, std::optional<double>& out) {
    if (!object.contains(name)) {
        return;
    }
    double seconds = 0.0;
    ReadNumber(object, name, path, 0.0, kLongestSeconds, refusal, seconds);
    out = seconds;
}

void ReadBool(const Json& object, std::string_view name, const std::string& path, Refusal& refusal,
              bool& out) {
    const auto it = object.find(name);
    if (it == object.end() || refusal.Refused()) {
        return;
    }
    if (!it->is_boolean()) {
        refusal.Refuse(Member(path, name),
                       fmt::format("must be true or false, got {}", Describe(*it)));
        return;
    }
    out = it->get<bool>();
}

void ReadLoadSeconds(const Json& object, const std::string& path, Refusal& refusal,
                     NetworkSettings::Kind& kind) {
    const auto it = object.find("loadSeconds");
    if (it == object.end()) {
        return;
    }
    const std::string field = Member(path, "loadSeconds");
    if (!IsObject(*it, field, refusal)) {
        return;
    }
    RefuseUnknown(*it, field, {"min", "max"}, refusal);
    // A range must be given whole. With only "min": 3 the default maximum of 2 would silently join
    // it, so the text is refused because "max" is missing.
    for (std::string_view bound : {"min", "max"}) {
        if (!it->contains(bound)) {
            refusal.Refuse(Member(field, bound), "is missing");
        }
    }
    ReadNumber(*it, "min", field, 0.0, kLongestSeconds, refusal, kind.loadSecondsMin);
    ReadNumber(*it, "max", field, 0.0, kLongestSeconds, refusal, kind.loadSecondsMax);
    // Equal bounds are accepted and give a fixed latency. The comparison is made only when both
    // numbers were read without a fault.
    if (!refusal.Refused() && kind.loadSecondsMin > kind.loadSecondsMax) {
        refusal.Refuse(Member(field, "min"), fmt::format("must not exceed max ({}), got {}",
                                                         kind.loadSecondsMax, kind.loadSecondsMin));
    }
}

// Needs kind.videoSeconds in its final state, because that is the upper limit: with a 20 second
// video, 20 is accepted and 25 refused.
void ReadRewardAt(const Json& object, const std::string& path, Refusal& refusal,
                  NetworkSettings::Kind& kind) {
    const auto it = object.find("rewardAtSeconds");
    if (it == object.end()) {
        return;
    }
    if (it->is_string() && it->get<std::string>() == "end") {
        // An empty optional is how the settings say "at the end"; RewardAt then follows the
        // video's length.
        kind.rewardAtSeconds.reset();
        return;
    }
    const std::string field = Member(path, "rewardAtSeconds");
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > kind.videoSeconds) {
        refusal.Refuse(field, fmt::format("must be \"end\" or a number from 0 to videoSeconds "
                                          "({}), got {}",
                                          kind.videoSeconds, Describe(*it)));
        return;
    }
    kind.rewardAtSeconds = it->get<double>();
}

// Overwrites the defaults already in kind. Each ad kind has its own list of known fields, so
// videoSeconds on a banner is refused, and the reads below can be the same for all kinds.
void ReadKind(const Json& value, AdKind adKind, const std::string& path, Refusal& refusal,
              NetworkSettings::Kind& kind) {
    if (!IsObject(value, path, refusal)) {
        return;
    }
    switch (adKind) {
        case AdKind::Banner:
            RefuseUnknown(
                value, path,
                {"loadSeconds", "fillRate", "loadErrorRate", "showErrorRate", "refreshSeconds"},
                refusal);
            break;
        case AdKind::Interstitial:
            RefuseUnknown(value, path,
                          {"loadSeconds", "fillRate", "loadErrorRate", "showErrorRate",
                           "videoSeconds", "closeEarly", "closeButtonSeconds"},
                          refusal);
            break;
        case AdKind::RewardedVideo:
            RefuseUnknown(value, path,
                          {"loadSeconds", "fillRate", "loadErrorRate", "showErrorRate",
                           "videoSeconds", "closeEarly", "closeButtonSeconds", "rewardAtSeconds"},
                          refusal);
            break;
    }
    ReadLoadSeconds(value, path, refusal, kind);
    // The rates are fractions and not percentages: 0.25 is a quarter, and 25 is refused.
    ReadNumber(value, "fillRate", path, 0.0, 1.0, refusal, kind.fillRate);
    ReadNumber(value, "loadErrorRate", path, 0.0, 1.0, refusal, kind.loadErrorRate);
    ReadNumber(value, "showErrorRate", path, 0.0, 1.0, refusal, kind.showErrorRate);
    ReadNumber(value, "refreshSeconds", path, 0.0, kLongestSeconds, refusal, kind.refreshSeconds);
    if (value.contains("videoSeconds")) {
        // A video of no length would be over before it is shown.
        ReadNumber(value, "videoSeconds", path, 0.1, kLongestSeconds, refusal, kind.videoSeconds);
    }
    ReadBool(value, "closeEarly", path, refusal, kind.closeEarly);
    // Checked only when the text gives it, against the video length read just above. If a text
    // only shortens the video to 3 seconds, the default button time of 5 stays and CloseButtonAt
    // cuts it to 3.
    if (value.contains("closeButtonSeconds") && !refusal.Refused()) {
        ReadNumber(value, "closeButtonSeconds", path, 0.0, kind.videoSeconds, refusal,
                   kind.closeButtonSeconds);
    }
    if (!refusal.Refused()) {
        ReadRewardAt(value, path, refusal, kind);
    }
}

// Maps each placement id to the ad kind its text names: "p1": "banner" makes p1 a banner. It stops
// at the first bad entry; those stored before it are dropped with the rest of the settings.
void ReadPlacements(const Json& value, const std::string& path, Refusal& refusal,
                    NetworkSettings::Network& network) {
    if (!IsObject(value, path, refusal)) {
        return;
    }
    for (const auto& [id, kindName] : value.items()) {
        const std::string field = Member(path, id);
        if (id.empty()) {
            refusal.Refuse(path, "a placement id must not be empty");
            return;
        }
        bool found = false;
        for (AdKind kind : kKinds) {
            // The string test guards get<std::string>, which throws on other types.
            if (kindName.is_string() && kindName.get<std::string>() == AdKindName(kind)) {
                network.placements[id] = kind;
                found = true;
            }
        }
        if (!found) {
            refusal.Refuse(field, fmt::format("must be \"banner\", \"interstitial\" or "
                                              "\"rewardedVideo\", got {}",
                                              Describe(kindName)));
            return;
        }
    }
}

// Reads one network over its defaults. Only Unity may have placements; for another source the
// field has already been refused as unknown by the time it is looked up below.
void ReadNetwork(const Json& value, std::string_view source, const std::string& path,
                 Refusal& refusal, NetworkSettings::Network& network) {
    if (!IsObject(value, path, refusal)) {
        return;
    }
    if (source == "Unity") {
        RefuseUnknown(value, path,
                      {"initSeconds", "banner", "interstitial", "rewardedVideo", "placements"},
                      refusal);
    } else {
        RefuseUnknown(value, path, {"initSeconds", "banner", "interstitial", "rewardedVideo"},
                      refusal);
    }
    ReadNumber(value, "initSeconds", path, 0.0, kLongestSeconds, refusal, network.initSeconds);
    // A kind that the text does not mention keeps its defaults.
    for (AdKind kind : kKinds) {
        if (const auto it = value.find(AdKindName(kind)); it != value.end()) {
            ReadKind(*it, kind, Member(path, AdKindName(kind)), refusal, network.For(kind));
        }
    }
    if (const auto it = value.find("placements"); it != value.end()) {
        ReadPlacements(*it, Member(path, "placements"), refusal, network);
    }
}

// Accepts closeAtSeconds together with watchToEnd, although the presenter uses the former only
// when the latter is false.
void ReadHeadless(const Json& value, const std::string& path, Refusal& refusal,
                  NetworkSettings::Headless& headless) {
    if (!IsObject(value, path, refusal)) {
        return;
    }
    RefuseUnknown(value, path, {"watchToEnd", "closeAtSeconds", "clickAtSeconds"}, refusal);
    ReadBool(value, "watchToEnd", path, refusal, headless.watchToEnd);
    ReadNumber(value, "closeAtSeconds", path, 0.0, kLongestSeconds, refusal,
               headless.closeAtSeconds);
    ReadOptionalSeconds(value, "clickAtSeconds", path, refusal, headless.clickAtSeconds);
}

// Both sections are optional, so an empty object is valid and yields the plain defaults.
void ReadSettings(const Json& root, Refusal& refusal, NetworkSettings& settings) {
    if (!IsObject(root, "(top level)", refusal)) {
        return;
    }
    RefuseUnknown(root, "", {"headless", "networks"}, refusal);
    if (const auto it = root.find("headless"); it != root.end()) {
        ReadHeadless(*it, "headless", refusal, settings.headless);
    }
    const auto networks = root.find("networks");
    // Absent networks end the reading without a fault; networks of the wrong type are refused
    // inside IsObject.
    if (networks == root.end() || !IsObject(*networks, "networks", refusal)) {
        return;
    }
    for (const auto& [source, value] : networks->items()) {
        // Points into settings, so ReadNetwork writes straight into the result. Source names are
        // matched exactly, so "admob" is refused.
        NetworkSettings::Network* network = settings.ForSource(source);
        if (!network) {
            refusal.Refuse(Member("networks", source), "is not a network (Admob, TopOn or Unity)");
            return;
        }
        ReadNetwork(value, source, Member("networks", source), refusal, *network);
    }
}

}  // namespace

// An empty error in the result means the text was accepted. The settings can be used either way.
NetworkSettingsLoader::LoadResult NetworkSettingsLoader::LoadText(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // Gives the position only, as the byte count reported by the parser.
        return {NetworkSettings::Defaults(), fmt::format("not valid JSON at byte {}", error.byte)};
    }
    NetworkSettings settings = NetworkSettings::Defaults();
    Refusal refusal;
    ReadSettings(root, refusal, settings);
    if (refusal.Refused()) {
        // Fresh defaults, because settings may hold values read before the fault was met.
        return {NetworkSettings::Defaults(), refusal.Reason()};
    }
    return {std::move(settings), {}};
}

NetworkSettingsLoader::LoadResult NetworkSettingsLoader::LoadFile(
    const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {NetworkSettings::Defaults(), fmt::format("{}: cannot be read", path.string())};
    }
    // Takes the bytes as they are, white space included. An empty file gives empty text, which is
    // not valid JSON and so ends in the defaults.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    LoadResult result = LoadText(text);
    if (!result.error.empty()) {
        // Puts the file in front of the fault, as in "a.json: networks.Admob.initSeconds: must be
        // a number ...".
        result.error = fmt::format("{}: {}", path.string(), result.error);
    }
    return result;
}

// Hides failure from the caller: an unreadable or refused file shows only in the log, and settings
// are returned in both cases.
NetworkSettings NetworkSettingsLoader::LoadOrDefaults(const std::filesystem::path& path) {
    LoadResult result = LoadFile(path);
    if (!result.error.empty()) {
        engine::Log::Current().Error(fmt::format(
            "Ad network settings refused, the networks run on safe defaults: {}", result.error));
    }
    // The move is spelt out because a member of a local object, unlike the object itself, would be
    // copied on return.
    return std::move(result.settings);
}

}  // namespace Nolt::advertisement::networks

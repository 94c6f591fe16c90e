/*
 * Builds NetworkSettings from JSON by writing over a local copy of Defaults(), so whatever the
 * file leaves out keeps its default. The readers nest as the document does, ReadSettings to
 * ReadNetwork to ReadKind, and share one JsonReader that holds the error. Each returns false at
 * the first bad field and the && chains stop there, so a later step can count on the values read
 * before it. LoadText discards the half-written copy on failure, LoadFile puts the path before its
 * message, and LoadOrDefaults turns a refusal into a log line and the defaults.
 */
#include "advertisement/networks/NetworkSettingsLoader.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace Nolt::advertisement::networks {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;
constexpr auto Optional = JsonReader::Optional;

// Longer than any ad, so a value in milliseconds or minutes stands out.
constexpr double kLongestSeconds = 3600.0;
// A few kilobytes in practice; the cap only keeps a wrong file from being read whole.
constexpr std::size_t kMaxFileBytes = 1u << 20;

constexpr std::array<AdKind, 3> kKinds = {AdKind::Banner, AdKind::Interstitial,
                                          AdKind::RewardedVideo};
// The same AdKindName spelling serves as a kind's field name inside a network and as the value of
// a placement, so changing it changes both places in the file.
constexpr JsonReader::Names<AdKind, 3> kKindNames{
    {{AdKindName(AdKind::Banner), AdKind::Banner},
     {AdKindName(AdKind::Interstitial), AdKind::Interstitial},
     {AdKindName(AdKind::RewardedVideo), AdKind::RewardedVideo}}};

// Equal bounds pass and give a fixed latency; min 3 with max 2 is refused at the path of min. The
// comparison comes last because it needs both numbers already read.
bool ReadLoadSeconds(JsonReader& in, const Json& value, NetworkSettings::Kind& kind) {
    return in.Object(value, Optional("loadSeconds"), [&](const Json& bounds) {
        return in.Number(bounds, "min", kind.loadSecondsMin, 0.0, kLongestSeconds) &&
               in.Number(bounds, "max", kind.loadSecondsMax, 0.0, kLongestSeconds) &&
               (kind.loadSecondsMin <= kind.loadSecondsMax ||
                in.FailAt(in.Path("min"), fmt::format("must not exceed max ({}), got {}",
                                                      kind.loadSecondsMax, kind.loadSecondsMin)));
    });
}

// The reward moment is either a number or the word "end", which empties the optional. A number may
// not exceed kind.videoSeconds, so that field must be read first: with a 30-second video, 25 is
// accepted and 31 refused.
bool ReadRewardAt(JsonReader& in, const Json& value, NetworkSettings::Kind& kind) {
    return in.Field(value, Optional("rewardAtSeconds"), [&](const Json& at) {
        if (at.is_string() && at.get_ref<const std::string&>() == "end") {
            kind.rewardAtSeconds.reset();
            return true;
        }
        double seconds = 0.0;
        if (!in.AsNumber(at, seconds, 0.0, kind.videoSeconds)) {
            return false;
        }
        kind.rewardAtSeconds = seconds;
        return true;
    });
}

// The order of reads matters here: videoSeconds is the upper limit for closeButtonSeconds and, in
// ReadRewardAt, for the reward. A limit not given in the file is the default already in `kind`.
// Banners return before the video fields, and only rewarded videos go on to the reward field.
bool ReadKind(JsonReader& in, const Json& value, AdKind adKind, NetworkSettings::Kind& kind) {
    const bool common = ReadLoadSeconds(in, value, kind) &&
                        in.Number(value, Optional("fillRate"), kind.fillRate, 0.0, 1.0) &&
                        in.Number(value, Optional("loadErrorRate"), kind.loadErrorRate, 0.0, 1.0) &&
                        in.Number(value, Optional("showErrorRate"), kind.showErrorRate, 0.0, 1.0);
    if (adKind == AdKind::Banner) {
        return common && in.Number(value, Optional("refreshSeconds"), kind.refreshSeconds, 0.0,
                                   kLongestSeconds);
    }
    // A video of no length would be over before it is shown.
    const bool fullScreen =
        common &&
        in.Number(value, Optional("videoSeconds"), kind.videoSeconds, 0.1, kLongestSeconds) &&
        in.Bool(value, Optional("closeEarly"), kind.closeEarly) &&
        in.Number(value, Optional("closeButtonSeconds"), kind.closeButtonSeconds, 0.0,
                  kind.videoSeconds);
    return fullScreen && (adKind != AdKind::RewardedVideo || ReadRewardAt(in, value, kind));
}

// Adds to the map without clearing it: an id in the file replaces the default entry of that name,
// and default ids the file does not mention stay.
bool ReadPlacements(JsonReader& in, const Json& value, NetworkSettings::Network& network) {
    return in.Field(value, Optional("placements"), [&](const Json& placements) {
        return in.Entries(placements, [&](const std::string& id, const Json& kindName) {
            // Only a starting value; AsName sets the real kind before it is stored.
            AdKind kind = AdKind::Banner;
            if (id.empty()) {
                return in.Fail("a placement id must not be empty");
            }
            if (!in.AsName(kindName, kKindNames, kind)) {
                return false;
            }
            network.placements[id] = kind;
            return true;
        });
    });
}

// Overwrites `network` in place, field by field. `source` is the key the network stood under, and
// decides whether placements are read.
bool ReadNetwork(JsonReader& in, const Json& value, std::string_view source,
                 NetworkSettings::Network& network) {
    return in.Record(value, [&](const Json& n) {
        if (!in.Number(n, Optional("initSeconds"), network.initSeconds, 0.0, kLongestSeconds)) {
            return false;
        }
        for (AdKind kind : kKinds) {
            const auto readKind = [&](const Json& k) {
                return ReadKind(in, k, kind, network.For(kind));
            };
            if (!in.Object(n, Optional(AdKindName(kind)), readKind)) {
                return false;
            }
        }
        // Only Unity names its placements.
        return source != "Unity" || ReadPlacements(in, n, network);
    });
}

// clickAtSeconds goes through a local because its target is an optional: left out, it keeps its
// default, while 0 is a real tap at the very start of the ad.
bool ReadHeadless(JsonReader& in, const Json& value, NetworkSettings::Headless& headless) {
    double clickAt = 0.0;
    const bool read = in.Bool(value, Optional("watchToEnd"), headless.watchToEnd) &&
                      in.Number(value, Optional("closeAtSeconds"), headless.closeAtSeconds, 0.0,
                                kLongestSeconds) &&
                      in.Field(value, Optional("clickAtSeconds"), [&](const Json& seconds) {
                          if (!in.AsNumber(seconds, clickAt, 0.0, kLongestSeconds)) {
                              return false;
                          }
                          headless.clickAtSeconds = clickAt;
                          return true;
                      });
    return read;
}

// ForSource picks which member of `settings` an entry writes to, so a network the file does not
// list keeps all its defaults. A key that names no network fails the whole read.
bool ReadSettings(JsonReader& in, const Json& root, NetworkSettings& settings) {
    return in.Record(root, [&](const Json& r) {
        const auto readNetwork = [&](const std::string& source, const Json& value) {
            NetworkSettings::Network* network = settings.ForSource(source);
            return network ? ReadNetwork(in, value, source, *network)
                           : in.Fail("is not a network (Admob, TopOn or Unity)");
        };
        return in.Object(r, Optional("headless"), [&](const Json& h) {
            return ReadHeadless(in, h, settings.headless);
        }) && in.Field(r, Optional("networks"), [&](const Json& n) {
            return in.Entries(n, readNetwork);
        });
    });
}

}  // namespace

// The size limit is passed to the parser as well, so text that did not come through LoadFile is
// held to it too.
NetworkSettingsLoader::LoadResult NetworkSettingsLoader::LoadText(std::string_view text) {
    engine::Result<Json> root = JsonReader::Parse(
        text, {kMaxFileBytes, JsonReader::Limits{}.maxDepth, /*refuseRepeatedKeys=*/false});
    if (!root) {
        return LoadResult::Refused(std::move(root.error));
    }
    NetworkSettings settings = NetworkSettings::Defaults();
    JsonReader in;
    // On failure `settings` may already hold some of the file's values; it is dropped here, so no
    // mixture of file and defaults gets out.
    if (!ReadSettings(in, *root.value, settings)) {
        return LoadResult::Refused(in.Error());
    }
    return {std::move(settings), {}};
}

// A read error is passed on as ReadFile worded it. Only messages from LoadText get the path added,
// since that method does not know where its text came from.
NetworkSettingsLoader::LoadResult NetworkSettingsLoader::LoadFile(
    const std::filesystem::path& path) {
    engine::Result<std::string> text = JsonReader::ReadFile(path, kMaxFileBytes);
    if (!text) {
        return LoadResult::Refused(std::move(text.error));
    }
    LoadResult result = LoadText(*text.value);
    if (!result) {
        result.error = fmt::format("{}: {}", path.string(), result.error);
    }
    return result;
}

// Callers get usable settings either way; the log line is the only sign that the file was refused.
NetworkSettings NetworkSettingsLoader::LoadOrDefaults(const std::filesystem::path& path) {
    LoadResult result = LoadFile(path);
    if (!result) {
        engine::Log::Current().Error(fmt::format(
            "Ad network settings refused, the networks run on safe defaults: {}", result.error));
        return NetworkSettings::Defaults();
    }
    return std::move(*result.value);
}

}  // namespace Nolt::advertisement::networks

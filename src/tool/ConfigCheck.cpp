/*
 * Runs the two configuration texts through the game's own parsers, then walks the accepted JSON
 * once more for what would still leave players without ads. The framework text goes first, and the
 * ad text is looked at only when that one has no fault. Each check hands back its fault as text,
 * empty meaning none, and the name of the file is put in front at the end.
 */
#include "tool/ConfigCheck.h"

#include <fmt/format.h>

#include <set>

#include "advertisement/AdsControl.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/NOLTManager.h"
#include "engine/JsonReader.h"

namespace tool {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;
using Nolt::NOLTManager;
using Nolt::advertisement::AdvertManager;
// The game's readers have checked every member they know; the rest is not ours to refuse.
constexpr auto kIgnore = JsonReader::Unknown::Ignore;

constexpr std::string_view kVendorList = AdvertManager::CFG_TAG_VENDORLIST;
constexpr std::string_view kPlaceList = AdvertManager::CFG_TAG_PLACEMENTLIST;
constexpr std::string_view kRewardedVideo = advertisement::AdsControl::AD_PLACENAME_REWARDHINT;

// An empty fault has to stay empty: with a file name in front of it, a good configuration would
// read as a faulty one.
std::string Prefixed(std::string_view file, const std::string& fault) {
    return fault.empty() ? fault : std::string(file) + ": " + fault;
}

}  // namespace

std::string ConfigCheck::FirstFault(std::string_view gbcfgText, std::string_view adcfgText) {
    if (std::string fault = GbConfigFault(gbcfgText); !fault.empty()) {
        return Prefixed(NOLTManager::CONFIG_FILE_NAME, fault);
    }
    return Prefixed(AdvertManager::CONFIG_FILE_NAME, AdConfigFault(adcfgText));
}

std::string ConfigCheck::GbConfigFault(std::string_view text) {
    const engine::Result<Json> parsed = NOLTManager::parseGbConfig(text);
    if (!parsed) {
        return parsed.error;
    }
    // Every request names it and the game keeps a server copy only for the same channel.
    JsonReader in;
    std::string channel;
    const auto named = [&](const Json& c) {
        return in.Text(c, "channel", channel) &&
               (!channel.empty() || in.FailAt("channel", "must not be empty"));
    };
    // The outcome is not needed here, because a failed step leaves its message in the reader and
    // Error() hands it on.
    in.Record(*parsed.value, named, kIgnore);
    return in.Error();
}

std::string ConfigCheck::AdConfigFault(std::string_view text) {
    const engine::Result<Json> parsed = AdvertManager::readConfigText(text);
    if (!parsed) {
        return parsed.error;
    }
    JsonReader in;
    std::set<std::string> vendors;
    bool rewardedVideo = false;
    const auto vendor = [&](const Json& v, std::size_t) {
        std::string name;
        if (!in.Text(v, AdvertManager::CFG_TAG_NAME, name)) {
            return false;
        }
        vendors.insert(name);
        return true;
    };
    // A placement drops the ads of any source the vendor list does not register.
    std::string placement;
    // Reads `placement`, which the step below fills before it walks the ad list, so the message
    // can say where the ad stands.
    const auto ad = [&](const Json& a, std::size_t) {
        std::string source;
        return in.Text(a, AdvertManager::CFG_TAG_ADSOURCE, source) &&
               (vendors.contains(source) ||
                in.Fail(fmt::format("placement {} has an ad from {}, which {} does not name",
                                    placement, source, kVendorList)));
    };
    const auto place = [&](const Json& p, std::size_t) {
        if (!in.Text(p, AdvertManager::CFG_TAG_NAME, placement)) {
            return false;
        }
        // Once set, the flag stays set, so the rewarded placement may stand anywhere in the list.
        rewardedVideo = rewardedVideo || placement == kRewardedVideo;
        return in.Records(p, JsonReader::Optional(AdvertManager::CFG_TAG_ADLIST), ad, kIgnore);
    };
    const auto config = [&](const Json& c) {
        // The order matters: `vendors` must be complete before an ad is compared with it, and
        // `rewardedVideo` is settled only after the last placement.
        return in.Records(c, kVendorList, vendor, kIgnore) &&
               in.Records(c, kPlaceList, place, kIgnore) &&
               (rewardedVideo ||
                in.FailAt(kPlaceList,
                          fmt::format("has no {}, the placement of every rewarded video",
                                      kRewardedVideo)));
    };
    in.Record(*parsed.value, config, kIgnore);
    return in.Error();
}

}  // namespace tool

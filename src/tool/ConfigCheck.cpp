#include "tool/ConfigCheck.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "advertisement/AdsControl.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/NOLTManager.h"

namespace tool {

namespace {

using Json = nlohmann::ordered_json;
using Nolt::NOLTManager;
using Nolt::advertisement::AdvertManager;

const std::string kVendorList(AdvertManager::CFG_TAG_VENDORLIST);
const std::string kPlaceList(AdvertManager::CFG_TAG_PLACEMENTLIST);
const std::string kAdList(AdvertManager::CFG_TAG_ADLIST);
const std::string kName(AdvertManager::CFG_TAG_NAME);
const std::string kSource(AdvertManager::CFG_TAG_ADSOURCE);
const std::string kRewardedVideo(advertisement::AdsControl::AD_PLACENAME_REWARDHINT);

std::string Prefixed(std::string_view file, const std::string& fault) {
    return fault.empty() ? fault : std::string(file) + ": " + fault;
}

// The sources the vendor list registers; a placement drops the ads of any other.
std::set<std::string> Vendors(const Json& config) {
    std::set<std::string> names;
    for (const Json& vendor : config[kVendorList]) {
        names.insert(vendor.value(kName, ""));
    }
    return names;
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
    const std::optional<Json>& config = parsed.value;
    // Every request names it and the game keeps a server copy only for the same channel.
    if (config->value("channel", "").empty()) {
        return "channel is missing or empty";
    }
    return {};
}

std::string ConfigCheck::AdConfigFault(std::string_view text) {
    const engine::Result<Json> parsed = AdvertManager::readConfigText(text);
    if (!parsed) {
        return parsed.error;
    }
    const std::optional<Json>& config = parsed.value;
    for (const std::string& list : {kVendorList, kPlaceList}) {
        if (!config->contains(list)) {
            return list + " is missing";
        }
    }
    const std::set<std::string> vendors = Vendors(*config);
    bool rewardedVideo = false;
    for (const Json& place : (*config)[kPlaceList]) {
        const std::string name = place.value(kName, "");
        if (name == kRewardedVideo) {
            rewardedVideo = true;
        }
        const auto ads = place.find(kAdList);
        if (ads == place.end()) {
            continue;
        }
        for (const Json& ad : *ads) {
            const std::string source = ad.value(kSource, "");
            if (!vendors.contains(source)) {
                return "placement " + name + " has an ad from " + source +
                       ", which vendorList does not name";
            }
        }
    }
    if (!rewardedVideo) {
        return kPlaceList + " has no " + kRewardedVideo + ", the placement of every rewarded video";
    }
    return {};
}

}  // namespace tool

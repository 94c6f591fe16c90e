#include "services/NOLTUtil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTContext.h"
#include "services/Sha256.h"

namespace Nolt {

namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

std::string_view TrimAsciiSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

engine::PreferenceStore* StoreFor(std::string_view action, std::string_view tag) {
    engine::PreferenceStore* store = NOLTContext::Current().preferences;
    if (store == nullptr) {
        NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_ERROR, NOLTUtil::TAG,
                          "no preference store to " + std::string(action) + " " + std::string(tag));
    }
    return store;
}

std::optional<std::string> MachineIdFromFiles(const NOLTContext& context) {
    for (const auto& file : context.machineIdFiles) {
        if (auto text = ReadWholeFile(file)) {
            std::string_view id = TrimAsciiSpace(*text);
            if (!id.empty()) {
                return std::string(id);
            }
        }
    }
    return std::nullopt;
}

std::string RandomMachineId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::array<char, 9> part;
        std::snprintf(part.data(), part.size(), "%08x", static_cast<unsigned>(device()));
        id += part.data();
    }
    return id;
}

// A machine without a machine id gets a random one, kept so the device id stays the same.
std::string StandInMachineId() {
    if (NOLTContext::Current().preferences == nullptr) {
        NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_WARNING, NOLTUtil::TAG,
                          "no machine id and no preference store: the device id lasts for "
                          "this run only");
        return RandomMachineId();
    }
    std::optional<std::string> stored =
        NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_MACHINE_ID);
    if (!NOLTUtil::isNullorEmptyString(stored)) {
        return *stored;
    }
    std::string id = RandomMachineId();
    NOLTUtil::setPreferenceString(NOLTUtil::PREFERENCE_TAG_MACHINE_ID, id);
    return id;
}

}  // namespace

void NOLTUtil::NOLTLog(int type, std::string_view tag, std::string_view msg) {
    std::string line;
    line.reserve(8 + tag.size() + 1 + msg.size());
    line.append("NOLTMSG ").append(tag).append(" ").append(msg);
    engine::Log& log = engine::Log::Current();
    switch (type) {
        case LOG_TYPE_ERROR:
            log.Error(line);
            break;
        case LOG_TYPE_WARNING:
            log.Warning(line);
            break;
        default:
            log.Info(line);
            break;
    }
}

std::optional<std::string> NOLTUtil::getPreferenceString(std::string_view tag) {
    engine::PreferenceStore* store = StoreFor("read", tag);
    return store ? store->GetText(tag) : std::nullopt;
}

bool NOLTUtil::setPreferenceString(std::string_view tag, std::string_view value) {
    engine::PreferenceStore* store = StoreFor("write", tag);
    return store && store->SetText(tag, value);
}

int32_t NOLTUtil::getPreferenceInt(std::string_view tag) {
    engine::PreferenceStore* store = StoreFor("read", tag);
    return store ? store->GetInt(tag).value_or(-1) : -1;
}

bool NOLTUtil::setPreferenceInt(std::string_view tag, int32_t value) {
    engine::PreferenceStore* store = StoreFor("write", tag);
    return store && store->SetInt(tag, value);
}

bool NOLTUtil::delPreference(std::string_view tag) {
    engine::PreferenceStore* store = StoreFor("delete", tag);
    return store && store->Delete(tag);
}

int32_t NOLTUtil::AppRunCount() {
    const int32_t count = getPreferenceInt(PREFERENCE_TAG_APPRUNCOUNT);
    return count < 0 ? 0 : count;
}

bool NOLTUtil::setAppRunCount(int32_t value) {
    return setPreferenceInt(PREFERENCE_TAG_APPRUNCOUNT, value);
}

std::string NOLTUtil::DeviceID() {
    NOLTContext& context = NOLTContext::Current();
    if (!context.deviceId) {
        std::string machineId = MachineIdFromFiles(context).value_or("");
        if (machineId.empty()) {
            machineId = StandInMachineId();
        }
        context.deviceId = Sha256::Hex(Sha256::Hmac(machineId, context.applicationId));
    }
    return *context.deviceId;
}

std::optional<std::string> NOLTUtil::getStringFromAssets(std::string_view filename) {
    std::optional<std::filesystem::path> file =
        NOLTContext::Current().paths.ContentFile(std::string(filename) + ".txt");
    std::optional<std::string> text = file ? ReadWholeFile(*file) : std::nullopt;
    if (isNullorEmptyString(text)) {
        NOLTLog(LOG_TYPE_ERROR, TAG,
                "Read Local Config file failed, confirm Resources/" + std::string(filename) +
                    ".* is exist.");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> NOLTUtil::getStringFromStreamingAssets(std::string_view filename) {
    const engine::Paths& paths = NOLTContext::Current().paths;
    std::optional<std::filesystem::path> file = paths.ContentFile(filename);
    std::optional<std::string> text = file ? ReadWholeFile(*file) : std::nullopt;
    if (!text) {
        NOLTLog(LOG_TYPE_ERROR, TAG,
                "Read streaming assets file failed " +
                    (paths.ContentDir() / std::string(filename)).string());
    }
    return text;
}

NOLTUtil::WebForm NOLTUtil::getWebRequestParam(std::string_view channel) {
    const std::string did = DeviceID();
    const std::string& packageName = NOLTContext::Current().applicationId;
    WebForm form = {{"did", did},
                    {"package_name", packageName},
                    {"channel", std::string(channel)},
                    {"os", std::string(OPERATING_SYSTEM)}};
    NOLTLog(LOG_TYPE_DEBUG, TAG,
            "getWebRequestParam did " + did + " package_name " + packageName + " channel " +
                std::string(channel));
    return form;
}

void NOLTUtil::setString(const LabelIds& labels) {
    for (auto entry = labels.begin(); entry != labels.end(); ++entry) {
        engine::Label* label = entry->first;
        if (label == nullptr) {
            continue;
        }
        const bool listedBefore = std::any_of(
            labels.begin(), entry, [label](const auto& earlier) { return earlier.first == label; });
        if (!listedBefore) {
            label->SetText(NOLTLocalization::getString(entry->second));
        }
    }
}

}  // namespace Nolt

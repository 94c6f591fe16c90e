/*
 * Logging, preference access, the run counter, the device id, content files and downloads all go
 * through whatever NOLTContext::Current() holds at the time of the call. The preference functions
 * share one store lookup that turns a missing store into an error line and a fallback result. The
 * device id is built from a machine id, read from files or else drawn at random, and then cached
 * in the context. A download is a coroutine that settles where to save before it sends, waits for
 * the request, and swaps the finished file into place.
 */
#include "services/NOLTUtil.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <system_error>

#include "engine/FileText.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WebClient.h"
#include "engine/WebRequest.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTContext.h"
#include "services/Sha256.h"

namespace Nolt {

namespace {

// The result is a view into `text` and lives no longer than it does. For " ab\n" the first kept
// index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2. A text of spaces alone has no
// first index and gives an empty view.
std::string_view TrimAsciiSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Logs the missing store here, so callers only choose their fallback for null: no text, -1 or
// false. `action` is just the verb for that log line.
engine::PreferenceStore* StoreFor(std::string_view action, std::string_view tag) {
    engine::PreferenceStore* store = NOLTContext::Current().preferences;
    if (store == nullptr) {
        NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_ERROR, NOLTUtil::TAG,
                          "no preference store to " + std::string(action) + " " + std::string(tag));
    }
    return store;
}

// The files are tried in list order and the first one with something besides whitespace wins;
// unreadable or blank files are passed over. The id is copied out because it points into `text`,
// which ends with the loop step.
std::optional<std::string> MachineIdFromFiles(const NOLTContext& context) {
    for (const auto& file : context.machineIdFiles) {
        if (auto text = engine::FileText::Read(file)) {
            std::string_view id = TrimAsciiSpace(*text);
            if (!id.empty()) {
                return std::string(id);
            }
        }
    }
    return std::nullopt;
}

// Four draws of eight hex digits give 32 characters. The zero padding keeps the length fixed: a
// draw of 0x1f becomes "0000001f". The ninth char of `part` holds the terminator.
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
    // Tested before any preference call, so this case logs one warning rather than an error for
    // the read and another for the write. Each call here draws a new id; within a run it is the
    // copy cached by DeviceID that stays the same.
    if (NOLTContext::Current().preferences == nullptr) {
        NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_WARNING, NOLTUtil::TAG,
                          "no machine id and no preference store: the device id lasts for "
                          "this run only");
        return RandomMachineId();
    }
    std::optional<std::string> stored =
        NOLTUtil::getPreferenceString(NOLTUtil::PREFERENCE_TAG_MACHINE_ID);
    // A stored empty text counts as no id and is replaced by a fresh one.
    if (!NOLTUtil::isNullorEmptyString(stored)) {
        return *stored;
    }
    std::string id = RandomMachineId();
    NOLTUtil::setPreferenceString(NOLTUtil::PREFERENCE_TAG_MACHINE_ID, id);
    return id;
}

// Replaces `file` with `bytes` through a temporary file beside it, so a failed write never
// leaves half a file in its place. An empty text on success, else why it failed.
std::string ReplaceFile(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return error.message();
    }
    // Appending to the whole path turns "a.txt" into "a.txt.part" in the same folder, so the later
    // rename does not have to cross file systems.
    std::filesystem::path partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the test below also sees a write that fails only
        // at the end; the destructor would drop that error. A file that could not be opened is
        // caught by the same test.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return "cannot write " + partial.string();
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        // The cleanup gets its own error code, since reusing `error` would overwrite the reason
        // the rename failed before it is returned.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return error.message();
    }
    return {};
}

// Where a download may be saved: inside the data folder only.
std::optional<std::filesystem::path> DownloadTarget(const engine::Paths& paths,
                                                    std::string_view filename) {
    if (paths.DataDir().empty()) {
        return std::nullopt;
    }
    return engine::Paths::Inside(paths.DataDir(), filename);
}

}  // namespace

// The 8 in the reservation is the length of "NOLTMSG " and the 1 is the space after the tag.
// LOG_TYPE_DEBUG and LOG_TYPE_INFO both end in the default branch.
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

// A missing store also reads as -1, so a caller cannot tell a stored -1 from no value at all.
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
    // An absent counter arrives as -1 and becomes 0, so callers can add to the result directly.
    const int32_t count = getPreferenceInt(PREFERENCE_TAG_APPRUNCOUNT);
    return count < 0 ? 0 : count;
}

bool NOLTUtil::setAppRunCount(int32_t value) {
    return setPreferenceInt(PREFERENCE_TAG_APPRUNCOUNT, value);
}

// Computed on the first call and kept in the context, so applicationId has to be set before then;
// a later change does not alter the id. The first call may read the machine id files and write a
// preference.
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
    std::optional<std::string> text = file ? engine::FileText::Read(*file) : std::nullopt;
    // An empty file counts as a failure here, whereas getStringFromStreamingAssets returns an
    // empty text as a valid result.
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
    std::optional<std::string> text = file ? engine::FileText::Read(*file) : std::nullopt;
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

// Both texts are taken by value because the coroutine outlives the call: its frame needs its own
// copies after the wait, when a caller's strings may be gone.
engine::Task NOLTUtil::netRequest(std::string url, std::string filename) {
    NOLTLog(LOG_TYPE_DEBUG, TAG, "Download url " + url);
    NOLTContext& context = NOLTContext::Current();
    const std::optional<std::filesystem::path> target = DownloadTarget(context.paths, filename);
    std::shared_ptr<engine::WebRequest> request;
    if (!target) {
        // A refusal becomes an already failed request instead of an early return, so it passes
        // through the same wait, error line and closing log line as a real download.
        request = engine::WebRequest::Failed(
            url, "refused file name " + filename + ": it must stay inside the data folder");
    } else if (context.web == nullptr) {
        request = engine::WebRequest::Failed(url, "no web client");
    } else {
        request = context.web->Get(url);
    }
    co_await engine::WebRequest::Finished(request);
    NOLTLog(LOG_TYPE_DEBUG, TAG, "Download url " + url + " return ");
    // This test must come before the save: `target` is empty for a refused name, and dereferencing
    // it below relies on a request made by Failed reporting one of these two errors.
    if (request->IsNetworkError() || request->IsHttpError()) {
        NOLTLog(LOG_TYPE_ERROR, TAG, "RundelNetLoader netRequest error " + request->Error());
    } else if (std::string failure = ReplaceFile(*target, request->Bytes()); !failure.empty()) {
        NOLTLog(LOG_TYPE_ERROR, TAG,
                "RundelNetLoader netRequest error cannot save " + filename + ": " + failure);
    } else {
        NOLTLog(LOG_TYPE_DEBUG, TAG, "Download file save file " + filename);
    }
    NOLTLog(LOG_TYPE_DEBUG, TAG, "Download file return call");
}

void NOLTUtil::setString(const LabelIds& labels) {
    NOLTLocalization::setString(labels);
}

}  // namespace Nolt

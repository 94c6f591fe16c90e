#pragma once
// The framework's small shared services: its log line, typed preference access, the run
// counter, the device id, reading shipped text files, the form of the configuration requests,
// downloading a file and filling labels from the string table. It keeps nothing itself:
// everything lives in the preference store and the run context's NOLTContext.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Task.h"
#include "localization/NOLTLocalization.h"

namespace Nolt {

class NOLTUtil {
public:
    static constexpr std::string_view TAG = "NOLTUtil";

    static constexpr int LOG_TYPE_DEBUG = 1;
    static constexpr int LOG_TYPE_WARNING = 2;
    static constexpr int LOG_TYPE_ERROR = 3;
    static constexpr int LOG_TYPE_INFO = 5;

    static constexpr std::string_view PREFERENCE_TAG_ADCONFIG = "adconfig";
    static constexpr std::string_view PREFERENCE_TAG_GBCONFIG = "gbconfig";
    static constexpr std::string_view PREFERENCE_TAG_LASTSHOWINDEX = "last_show_index_";
    static constexpr std::string_view PREFERENCE_TAG_APPRUNCOUNT = "appruncount";
    // Our own: the random stand-in for a machine that has no machine id.
    static constexpr std::string_view PREFERENCE_TAG_MACHINE_ID = "nolt_machine_id";

    // Sent as "os" to the configuration server, which is ours and serves this desktop build.
    static constexpr std::string_view OPERATING_SYSTEM = "Linux";

    // Ordered name/value text fields of a form POST.
    using WebForm = std::vector<std::pair<std::string, std::string>>;
    // Labels and the string ids to fill them with, in filling order.
    using LabelIds = NOLTLocalization::LabelIds;

    NOLTUtil() = delete;

    // "NOLTMSG " + tag + " " + msg to the engine log: type 3 as an error, 2 as a warning,
    // anything else as an ordinary line. Nothing is filtered.
    static void NOLTLog(int type, std::string_view tag, std::string_view msg);

    static bool isNullorEmptyString(const char* s) { return s == nullptr || *s == '\0'; }
    static bool isNullorEmptyString(std::string_view s) { return s.empty(); }
    static bool isNullorEmptyString(const std::string& s) { return s.empty(); }
    static bool isNullorEmptyString(const std::optional<std::string>& s) {
        return !s || s->empty();
    }

    // Nothing when the key is absent (or holds an int).
    static std::optional<std::string> getPreferenceString(std::string_view tag);
    static bool setPreferenceString(std::string_view tag, std::string_view value);
    // -1 when the key is absent (or holds text).
    static int32_t getPreferenceInt(std::string_view tag);
    static bool setPreferenceInt(std::string_view tag, int32_t value);
    static bool delPreference(std::string_view tag);

    // Process starts counted so far; a stored negative value reads as 0.
    static int32_t AppRunCount();
    static bool setAppRunCount(int32_t value);

    // HMAC-SHA256 of the application id keyed with the machine id, in hex: stable for this
    // machine and application, and it does not give the machine id away.
    static std::string DeviceID();

    // content/<filename>.txt; nothing (with an error line) when it is missing, empty or
    // outside the content folder.
    static std::optional<std::string> getStringFromAssets(std::string_view filename);
    // content/<filename> as it is; nothing (with an error line) when it cannot be read.
    static std::optional<std::string> getStringFromStreamingAssets(std::string_view filename);

    // "did", "package_name", "channel", "os", in that order.
    static WebForm getWebRequestParam(std::string_view channel);

    // A frame task: downloads `url` through the context's web client and saves the body as
    // `filename`, a name inside the data folder (a name that would leave it is refused before
    // anything is sent). A failure writes nothing and ends the task with an error line.
    static engine::Task netRequest(std::string url, std::string filename);

    // Sets each label's text to its localized string, in list order. Null labels are skipped;
    // a label listed again keeps its first id.
    static void setString(const LabelIds& labels);
};

}  // namespace Nolt

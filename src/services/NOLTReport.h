#pragma once
// Analytics events for the host application: a name and ordered text parameters, flattened
// into one payload text ("reporter,unity|name,value|...") and handed to the host's
// "reportEvent". Fire-and-forget: nothing is queued, retried or answered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Nolt {

class NOLTReport {
public:
    // Parameters in the order they travel; a value may be absent.
    using EventParams = std::vector<std::pair<std::string, std::optional<std::string>>>;

    static constexpr std::string_view javaClassName = "com.pelvane.tosker.PLVInterfManager";

    static constexpr std::string_view TAG = "NOLTUnityReport";
    static constexpr std::string_view VD_UMENG = "umeng";

    static constexpr std::string_view EVENTNAME_STARTBUTTONDOWN = "StartButtonDown";
    static constexpr std::string_view EVENTNAME_LEVELBUTTONDOWN = "LevelButtonDown";
    static constexpr std::string_view EVENTNAME_ADEVENT = "ADEVENT";
    static constexpr std::string_view EVENTNAME_ADSHOW = "ADSHOW";

    static constexpr std::string_view LEVEL_STATUS_ENTER = "0";
    static constexpr std::string_view LEVEL_STATUS_WIN = "1";
    static constexpr std::string_view LEVEL_STATUS_LOST = "-1";

    static constexpr int32_t VIRCOIN_CHANNEL_REWARDVIDEO = 2;

    NOLTReport() = delete;

    // "reporter,unity", then "|" + name + "," + value for each parameter. Nothing is escaped;
    // an absent value leaves nothing after its ",".
    static std::string payload(const EventParams& eventParam);

    // Without parameters the payload is "reporter,unity".
    static void reportEvent(std::string_view eventName);
    static void reportEvent(std::string_view eventName, const EventParams& eventParam);

    // Adds "RunCount" = the run count at the end; a "RunCount" already in the list has its
    // value replaced where it stands. The caller's list is not changed.
    static void reportEventWithRunCount(std::string_view eventName, EventParams eventParam = {});

    static void reportLevel(std::string_view level, std::string_view status,
                            std::string_view duration, std::string_view user_level);
    static void reportPay(int32_t cash, int32_t source, int32_t coin, std::string_view item,
                          int32_t amount, std::string_view level, std::string_view user_level);
    static void reportBuy(std::string_view item, int32_t amount, std::string_view coin,
                          std::string_view level, std::string_view user_level);
    static void reportUse(std::string_view item, int32_t amount, std::string_view coin,
                          std::string_view level, std::string_view user_level);
    static void reportBouns(int32_t source, int32_t coin, std::string_view level,
                            std::string_view user_level);
};

}  // namespace Nolt

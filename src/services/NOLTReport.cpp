/*
 * Flattens analytics events into one text each and passes them to the host of the current context.
 * The typed reports (level, pay, buy, use, bonus) only build an ordered parameter list. They and
 * the run-count variant go through reportEvent, which logs the event and then hands it over. The
 * host is looked up anew for each event, so an event goes to whichever context is installed at
 * that moment.
 */
#include "services/NOLTReport.h"

#include "services/HostBridge.h"
#include "services/NOLTContext.h"
#include "services/NOLTUtil.h"

namespace Nolt {

namespace {

constexpr std::string_view kPayloadHead = "reporter,unity";

// Without a host the event is lost: the warning names it, but the payload is not kept.
void HandToHost(std::string_view eventName, const std::string& payload) {
    HostBridge* host = NOLTContext::Current().host;
    if (host == nullptr) {
        NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_WARNING, NOLTReport::TAG,
                          "no host, reportEvent dropped " + std::string(eventName));
        return;
    }
    // The order of the four arguments is part of the call: a null reference, the vendor tag, the
    // event name, the payload. Each text is copied into its HostArgument, so the views need not
    // outlive this call.
    host->CallStatic(NOLTReport::javaClassName, "reportEvent",
                     {HostArgument::Null(), NOLTReport::VD_UMENG, eventName, payload});
}

// Logs before the handover, so the full payload is in the log even when there is no host to take
// it.
void Send(std::string_view eventName, const std::string& payload) {
    NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_DEBUG, NOLTReport::TAG,
                      "reportEvent name " + std::string(eventName) + " param " + payload);
    HandToHost(eventName, payload);
}

NOLTReport::EventParams::value_type Param(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
}

NOLTReport::EventParams::value_type Param(std::string_view name, int32_t value) {
    return {std::string(name), std::to_string(value)};
}

}  // namespace

// For {("a", "1"), ("b", absent)} the result is "reporter,unity|a,1|b,". An absent value and an
// empty one give the same text.
std::string NOLTReport::payload(const EventParams& eventParam) {
    std::string text(kPayloadHead);
    for (const auto& [name, value] : eventParam) {
        text.append("|").append(name).append(",");
        if (value) {
            text.append(*value);
        }
    }
    return text;
}

void NOLTReport::reportEvent(std::string_view eventName) {
    Send(eventName, std::string(kPayloadHead));
}

void NOLTReport::reportEvent(std::string_view eventName, const EventParams& eventParam) {
    Send(eventName, payload(eventParam));
}

// The list is taken by value so it can be edited here. With a run count of 5, {("RunCount", "1"),
// ("a", "2")} becomes "reporter,unity|RunCount,5|a,2", while {("a", "2")} becomes
// "reporter,unity|a,2|RunCount,5".
void NOLTReport::reportEventWithRunCount(std::string_view eventName, EventParams eventParam) {
    constexpr std::string_view kRunCount = "RunCount";
    std::string runCount = std::to_string(NOLTUtil::AppRunCount());
    bool replaced = false;
    for (auto& [name, value] : eventParam) {
        if (name == kRunCount) {
            // Copied, not moved, because the loop runs on and gives every further "RunCount" entry
            // the same value.
            value = runCount;
            replaced = true;
        }
    }
    if (!replaced) {
        eventParam.emplace_back(std::string(kRunCount), std::move(runCount));
    }
    reportEvent(eventName, eventParam);
}

void NOLTReport::reportLevel(std::string_view level, std::string_view status,
                             std::string_view duration, std::string_view user_level) {
    NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_DEBUG, TAG,
                      "reportLevel level " + std::string(level) + " status " + std::string(status) +
                          " duration " + std::string(duration) + " user_level " +
                          std::string(user_level));
    reportEvent("um_plus_game_level",
                {Param("game_level", level), Param("game_status", status),
                 Param("game_duration", duration), Param("game_user_level", user_level)});
}

// Numbers travel as decimal text, so a cash of -3 is sent as "-3".
void NOLTReport::reportPay(int32_t cash, int32_t source, int32_t coin, std::string_view item,
                           int32_t amount, std::string_view level, std::string_view user_level) {
    reportEvent("um_plus_game_pay",
                {Param("game_cash", cash), Param("game_source", source), Param("game_coin", coin),
                 Param("game_item", item), Param("game_amount", amount), Param("game_level", level),
                 Param("game_user_level", user_level)});
}

void NOLTReport::reportBuy(std::string_view item, int32_t amount, std::string_view coin,
                           std::string_view level, std::string_view user_level) {
    reportEvent("um_plus_game_buy",
                {Param("game_item", item), Param("game_amount", amount), Param("game_coin", coin),
                 Param("game_level", level), Param("game_user_level", user_level)});
}

void NOLTReport::reportUse(std::string_view item, int32_t amount, std::string_view coin,
                           std::string_view level, std::string_view user_level) {
    reportEvent("um_plus_game_use",
                {Param("game_item", item), Param("game_amount", amount), Param("game_coin", coin),
                 Param("game_level", level), Param("game_user_level", user_level)});
}

// The source goes out as "game_bonus_source" here, but as "game_source" in reportPay.
void NOLTReport::reportBouns(int32_t source, int32_t coin, std::string_view level,
                             std::string_view user_level) {
    reportEvent("um_plus_game_bonus",
                {Param("game_bonus_source", source), Param("game_coin", coin),
                 Param("game_level", level), Param("game_user_level", user_level)});
}

}  // namespace Nolt

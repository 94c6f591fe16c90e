/*
 * Checks the text that game events turn into on their way to the host. An event is a name and an
 * ordered list of parameters, flattened into one payload that starts with "reporter,unity" and
 * continues with |name,value for each parameter. The typed reports for levels, payments and items
 * only choose the event name and parameter names and then take the same route. A recording host
 * keeps the calls, and the fixture's log shows the lines written along the way, including the case
 * in which no host is set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/HostBridge.h"
#include "services/NOLTReport.h"
#include "services/NOLTTestContext.h"
#include "services/NOLTUtil.h"
#include "services/RecordingHost.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::HostArgument;
using Nolt::NOLTReport;
using Nolt::RecordingHost;
using testing::ElementsAre;

class NOLTReportTest : public testing::Test {
protected:
    // Makes the recording host the one that reports go to; a test can take it away again by
    // setting the pointer to null.
    NOLTReportTest() { test_.context.host = &host_; }

    // The call each event must end in. Only name and payload differ; the object slot stays null
    // and the channel is "umeng".
    static RecordingHost::Call ReportCall(const std::string& name, const std::string& payload) {
        return {"com.pelvane.tosker.PLVInterfManager",
                "reportEvent",
                {HostArgument::Null(), "umeng", name, payload}};
    }

    // The line logged for each event. It carries the same payload as the call, so tests can
    // compare both against one string.
    static Log::Line ReportLine(const std::string& name, const std::string& payload) {
        return {Level::Info,
                "NOLTMSG NOLTUnityReport reportEvent name " + name + " param " + payload};
    }

    NOLTReport::EventParams AdmobInterstitialRequest() {
        return {{"ad-id", "ca-app-pub-3940256099942544/1033173712"}, {"event-name", "request"}};
    }

    nolt_test::NOLTTestContext test_;
    RecordingHost host_;
};

TEST_F(NOLTReportTest, PayloadsFollowTheFlatFormatWithNothingEscaped) {
    struct Case {
        const char* what;
        NOLTReport::EventParams params;
        std::string payload;
    };
    // An absent value and an empty one look alike: the comma stays and nothing follows it. Because
    // nothing is escaped, {"a|b", "c,d|e"} becomes a|b,c,d|e, which can't be split back into its
    // parts. Parameters keep the order given, and a repeated name is written twice.
    const Case cases[] = {
        {"ad request", AdmobInterstitialRequest(),
         "reporter,unity|ad-id,ca-app-pub-3940256099942544/1033173712|event-name,request"},
        {"absent value",
         {{"ad-id", "u1"}, {"event-value", std::nullopt}},
         "reporter,unity|ad-id,u1|event-value,"},
        {"empty value and name", {{"", ""}}, "reporter,unity|,"},
        {"separators pass unchanged", {{"a|b", "c,d|e"}}, "reporter,unity|a|b,c,d|e"},
        {"empty map", {}, "reporter,unity"},
        {"order as given, duplicates kept",
         {{"z", "1"}, {"a", "2"}, {"z", "3"}},
         "reporter,unity|z,1|a,2|z,3"},
    };
    for (const Case& c : cases) {
        // Calls and log lines pile up in the fixture, and the comparison below is for the complete
        // list.
        host_.Clear();
        test_.log.ClearRecent();
        NOLTReport::reportEvent("Admob-Interstitial", c.params);
        EXPECT_THAT(host_.Calls(), ElementsAre(ReportCall("Admob-Interstitial", c.payload)))
            << c.what;
        EXPECT_THAT(test_.Lines(), ElementsAre(ReportLine("Admob-Interstitial", c.payload)))
            << c.what;
    }
}

TEST_F(NOLTReportTest, AnEventWithoutAMapCarriesOnlyTheHead) {
    // Leaving the parameters out must give the same payload as the empty map in the test above.
    NOLTReport::reportEvent("ADSHOW_gethint_rv_show");
    EXPECT_THAT(host_.Calls(), ElementsAre(ReportCall("ADSHOW_gethint_rv_show", "reporter,unity")));
    EXPECT_THAT(test_.Lines(), ElementsAre(ReportLine("ADSHOW_gethint_rv_show", "reporter,unity")));
}

TEST_F(NOLTReportTest, TypedEventsNameTheirParametersInOrder) {
    struct Case {
        // Kept as a function so that the report runs inside the loop, after the host is cleared,
        // and not while the table is being built.
        std::function<void()> report;
        std::string name;
        std::string payload;
    };
    // The enum values are written as numbers: a lost level is -1 and the reward video channel 2.
    // Amounts pass unchanged even when negative, as -7 does. The order of the parameters is part
    // of the expected text, so reordering them in a report breaks its row.
    const Case cases[] = {
        {[] { NOLTReport::reportLevel("12", NOLTReport::LEVEL_STATUS_LOST, "95", "4"); },
         "um_plus_game_level",
         "reporter,unity|game_level,12|game_status,-1|game_duration,95|game_user_level,4"},
        {[] {
             NOLTReport::reportPay(300, NOLTReport::VIRCOIN_CHANNEL_REWARDVIDEO, 50, "pack", -7,
                                   "12", "4");
         },
         "um_plus_game_pay",
         "reporter,unity|game_cash,300|game_source,2|game_coin,50|game_item,pack|game_amount,-7|"
         "game_level,12|game_user_level,4"},
        {[] { NOLTReport::reportBuy("boost", 3, "120", "12", "4"); }, "um_plus_game_buy",
         "reporter,unity|game_item,boost|game_amount,3|game_coin,120|game_level,12|"
         "game_user_level,4"},
        {[] { NOLTReport::reportUse("boost", 1, "0", "12", "4"); }, "um_plus_game_use",
         "reporter,unity|game_item,boost|game_amount,1|game_coin,0|game_level,12|"
         "game_user_level,4"},
        {[] { NOLTReport::reportBouns(2, 25, "12", "4"); }, "um_plus_game_bonus",
         "reporter,unity|game_bonus_source,2|game_coin,25|game_level,12|game_user_level,4"},
    };
    for (const Case& c : cases) {
        host_.Clear();
        c.report();
        EXPECT_THAT(host_.Calls(), ElementsAre(ReportCall(c.name, c.payload))) << c.name;
    }
}

TEST_F(NOLTReportTest, ReportLevelLogsItsArgumentsBeforeTheEvent) {
    NOLTReport::reportLevel("3", NOLTReport::LEVEL_STATUS_WIN, "45", "7");
    // The arguments are logged in their raw form first; the line for the finished event follows
    // from the common route. A won level shows as status 1 in both.
    EXPECT_THAT(
        test_.Lines(),
        ElementsAre(Log::Line{Level::Info,
                              "NOLTMSG NOLTUnityReport reportLevel level 3 status 1 duration 45 "
                              "user_level 7"},
                    ReportLine("um_plus_game_level",
                               "reporter,unity|game_level,3|game_status,1|"
                               "game_duration,45|game_user_level,7")));
}

TEST_F(NOLTReportTest, RunCountIsAddedAtTheEndOrReplacedWhereItStands) {
    // Set once for all the cases. If it failed, each payload below would be wrong, so the test
    // stops here.
    ASSERT_TRUE(Nolt::NOLTUtil::setAppRunCount(7));
    struct Case {
        NOLTReport::EventParams params;
        std::string payload;
    };
    // A RunCount already in the list is overwritten in place: with a, RunCount 99 and b the result
    // is a,1|RunCount,7|b, and no second entry is added at the end. One without a value is filled
    // in the same way.
    const Case cases[] = {
        {{}, "reporter,unity|RunCount,7"},
        {AdmobInterstitialRequest(),
         "reporter,unity|ad-id,ca-app-pub-3940256099942544/1033173712|event-name,request|"
         "RunCount,7"},
        {{{"a", "1"}, {"RunCount", "99"}, {"b", std::nullopt}}, "reporter,unity|a,1|RunCount,7|b,"},
        {{{"RunCount", std::nullopt}}, "reporter,unity|RunCount,7"},
    };
    for (const Case& c : cases) {
        host_.Clear();
        NOLTReport::reportEventWithRunCount("iner_arrive", c.params);
        EXPECT_THAT(host_.Calls(), ElementsAre(ReportCall("iner_arrive", c.payload)));
    }
}

TEST_F(NOLTReportTest, WithoutAHostTheEventIsLoggedAndDropped) {
    // Without a host the event must not crash or vanish silently: the usual line comes first, then
    // a warning with the event's name.
    test_.context.host = nullptr;
    NOLTReport::reportEvent("level3_enter");
    EXPECT_THAT(test_.Lines(),
                ElementsAre(ReportLine("level3_enter", "reporter,unity"),
                            Log::Line{Level::Warning,
                                      "NOLTMSG NOLTUnityReport no host, reportEvent dropped "
                                      "level3_enter"}));
    // The recording host still exists but is no longer connected, so it must not have received
    // anything.
    EXPECT_TRUE(host_.Calls().empty());
}

}  // namespace

/*
 * Drives the free-diamonds panel through its daily claim, its series of rewarded videos and the
 * cool-down after a full series, with a real request to a loopback time service. A test first sets
 * the save record, the device clock and the service's answer, then starts the panel and runs
 * frames until the answer is in, and last reads back the record, the shown nodes, the toast, the
 * sounds and the log. Two clocks are at work and often set apart: the service's time decides about
 * renewal, while the device clock writes the stamps. The panel works on the fixture's own record
 * and balancing, so changes made by either side are seen by the other.
 */
#include "rewards/GetFreeCoin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FreeRewardsFixture.h"
#include "LoopbackServer.h"
#include "RefusingPort.h"
#include "app/BottomBarView.h"
#include "app/FreeDiamondsView.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/TimeText.h"
#include "services/ServerSettings.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The shipped balancing: 10 diamonds a reward, 3 videos a series, 7200 s of cool-down.
class GetFreeCoinTest : public FreeRewardsFixture {
protected:
    GetFreeCoinTest() {
        server.Routes().Get("/index.php",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                ++asked;
                                // The handler runs on a thread of the server while the test
                                // changes the answer on its own, so body and status are read under
                                // the lock.
                                std::lock_guard lock(answerLock);
                                // A request with any other index gets a 404, so a wrong query from
                                // the panel shows up as a missing time.
                                if (request.get_param_value("index") != "get_time") {
                                    response.status = 404;
                                    return;
                                }
                                response.status = answerStatus;
                                response.set_content(answer, "text/plain");
                            });
        EXPECT_TRUE(server.Start());

        engine::Node& bar = screens.Build("BottomBar", scene.Root());
        panel =
            &app::FreeDiamondsView::Build(screens, scene.Root().AddChild("Popups"), loop.Tasks(),
                                          clock, web, state::GameManager::Instance(), std::nullopt);
        app::BottomBarView::Bind(screens, bar, {.freeDiamonds = panel});
        EXPECT_EQ(screens.Error(), "");
        panel->config = &config;
        panel->database = &database;
        panel->video = video.Wire();
        UseServer(server.Origin());
        ServiceSays("2024-04-01 12:00:00");
    }

    void UseServer(const std::string& origin) {
        Nolt::ServerSettings settings;
        settings.timeService = origin;
        panel->timeUrl = settings.TimeUrl();
    }
    // Body and status change under one lock, so a request cannot be served a new body with the old
    // status.
    void Answer(std::string body, int status = 200) {
        std::lock_guard lock(answerLock);
        answer = std::move(body);
        answerStatus = status;
    }
    // The service answers with bare epoch seconds as text, made here from a local time.
    void ServiceSays(const std::string& now) { Answer(std::to_string(EpochSeconds(now))); }

    // Starts the panel (or brings it back) and waits for the time service's answer.
    void Begin(bool again = false) {
        // Both ways in send a request whose answer arrives on later frames, so the checks after
        // this call see the panel once it has settled. PumpUntil gives up after ten seconds of
        // real time.
        again ? panel->ReturnToForeground() : panel->Start();
        ASSERT_TRUE(PumpUntil([&] { return !panel->AskingForTime(); }));
    }

    // A reference into the live record: what a test writes here is what the panel finds on its
    // next start.
    state::FreeCoinData& Free() { return database.freeCashData; }
    bool ClaimShown() const { return panel->freeCashButton->IsShown(); }
    bool VideoShown() const { return panel->watchAdsButton->IsShown(); }
    bool CaptionShown() const { return panel->watchAdsLabel->IsShown(); }
    bool RemainingShown() const { return panel->watchAdsRemaining->GetNode().IsShown(); }
    std::string Remaining() const { return panel->watchAdsRemaining->Text(); }
    bool BadgeShown() const { return panel->notification[0]->IsShown(); }

    // A full series whose last video was `stamp`.
    void SeriesFullSince(const std::string& stamp) {
        // The count standing at the limit makes the series full, 3 with the shipped balancing; the
        // stamp then says when the cool-down began.
        Free().watchAds = config.freeCash.watchAdLimited;
        Free().lastTimeWatchAd = stamp;
    }

    // Guards answer and answerStatus. The counter below is atomic instead, as the handler raises
    // it before taking the lock.
    std::mutex answerLock;
    std::string answer = "0";
    int answerStatus = 200;
    std::atomic<int> asked{0};
    rewards::GetFreeCoin* panel = nullptr;
};

TEST_F(GetFreeCoinTest, TheDailyClaimComesBackOnANewCalendarDateByTheTimeService) {
    // The calendar date decides, not the time gone by: two seconds across midnight renew the
    // claim, while almost sixteen hours within one day do not.
    struct Case {
        const char* claimed;
        const char* serviceNow;
        bool renewed;
    };
    const Case cases[] = {
        {"2024-03-31 23:59:59", "2024-04-01 00:00:01", true},   // next day, next month
        {"2024-05-05 10:00:00", "2025-05-05 10:00:00", true},   // same day and month a year on
        {"2023-12-31 22:00:00", "2024-01-01 01:00:00", true},   // across the new year
        {"2024-01-15 12:00:00", "2024-02-15 12:00:00", true},   // same day of another month
        {"2024-05-05 08:00:00", "2024-05-05 23:59:59", false},  // later the same day
        {"2024-06-10 12:00:00", "2024-06-09 12:00:00", false},  // claimed "tomorrow"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.claimed) + " -> " + c.serviceNow);
        // The device clock says no time passed: only the service's time counts.
        clock.Set(At(c.claimed));
        Free().free = false;
        Free().lastTimeGetFree = c.claimed;
        ServiceSays(c.serviceNow);

        Begin();

        EXPECT_EQ(Free().free, c.renewed);
        EXPECT_EQ(ClaimShown(), c.renewed);
        // Claim and video take turns: the video button appears once the day's claim is gone, and
        // the badge goes with the claim.
        EXPECT_EQ(VideoShown(), !c.renewed);
        EXPECT_EQ(BadgeShown(), c.renewed);
        EXPECT_EQ(panel->currentTime, At(c.serviceNow));
    }
}

TEST_F(GetFreeCoinTest, ClaimingPaysTheBonusOnceAndStampsTheDeviceTime) {
    ServiceSays("2024-04-01 12:00:00");
    Begin();
    ASSERT_TRUE(ClaimShown());
    const int32_t before = database.diamond;
    // Moves the device away from the service's 12:00, so the stamp checked below shows which clock
    // wrote it.
    clock.Set(At("2024-04-01 18:30:00"));

    panel->GetFreeCash();
    // The first call has already used up the claim, so this one must add no diamonds and no second
    // sound.
    panel->GetFreeCash();

    EXPECT_EQ(database.diamond, before + 10);
    EXPECT_FALSE(Free().free);
    EXPECT_EQ(Free().lastTimeGetFree, "2024-04-01 18:30:00");
    EXPECT_EQ(Toast(), "Free diamonds +10!");
    EXPECT_THAT(Sounds(), ElementsAre("Rewarded"));
    EXPECT_FALSE(ClaimShown());
    EXPECT_TRUE(VideoShown());
    EXPECT_FALSE(BadgeShown());

    // Back the next day, the claim is there again.
    ServiceSays("2024-04-02 00:00:05");
    Begin(true);
    EXPECT_TRUE(ClaimShown());
}

// The device clock: 12:00. The last video of the full series: 11:50 by the device, which
// the time service (at 14:10) puts past the 2 h cool-down. The claim was made yesterday.
TEST_F(GetFreeCoinTest, WithoutATimeFromTheServiceNeitherTheDayNorTheSeriesIsChecked) {
    struct Case {
        const char* what;
        std::function<void()> serve;
        bool told;  // the service's time was used
        bool renewed;
        int watchAds;
        const char* remaining;
    };
    RefusingPort refusing;
    const Case cases[] = {
        {"a time", [this] { ServiceSays("2024-04-01 14:10:00"); }, true, true, 0, ""},
        {"an error status with a time in it",
         [this] { Answer(std::to_string(EpochSeconds("2024-04-01 14:10:00")), 500); }, false, false,
         3, "1h50m"},
        {"words", [this] { Answer("soon"); }, false, false, 3, "1h50m"},
        {"nothing", [this] { Answer(""); }, false, false, 3, "1h50m"},
        {"a number with rubbish after it",
         [this] { Answer(std::to_string(EpochSeconds("2024-04-01 14:10:00")) + "abc"); }, false,
         false, 3, "1h50m"},
        {"refused connection",
         [this, &refusing] { UseServer("http://127.0.0.1:" + std::to_string(refusing.Port())); },
         false, false, 3, "1h50m"},
        // With no service set, the device clock is the time: a new day, the series not over.
        {"no service set", [this] { panel->timeUrl.reset(); }, true, true, 3, "1h50m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the countdown the previous case left running, so each case starts from a panel at
        // rest.
        panel->SendToBackground();
        // Puts back the address, which a case may have pointed at the refusing port or cleared.
        UseServer(server.Origin());
        clock.Set(At("2024-04-01 12:00:00"));
        Free().free = false;
        Free().lastTimeGetFree = "2024-03-31 20:00:00";
        SeriesFullSince("2024-04-01 11:50:00");
        // Without this, the time taken in an earlier case would pass for an answer in this one.
        panel->currentTime.reset();
        quiet.ClearRecent();
        // Comes last in the setup, so that the case's own answer or address is the one in force.
        c.serve();

        Begin();

        // With no service set, currentTime is filled from the device clock, so that case expects a
        // value too.
        EXPECT_EQ(panel->currentTime.has_value(), c.told);
        EXPECT_EQ(Free().free, c.renewed);
        EXPECT_EQ(ClaimShown(), c.renewed);
        EXPECT_EQ(Free().watchAds, c.watchAds);
        EXPECT_EQ(panel->cooldown, c.watchAds == 3);
        EXPECT_EQ(CaptionShown(), c.watchAds != 3);
        EXPECT_EQ(RemainingShown(), c.watchAds == 3);
        if (c.watchAds == 3) {
            // The series ends at 11:50 plus 7200 s, which is 13:50. The device's 12:00 leaves
            // 1h50m, while the service's 14:10 is past the end and clears the count.
            EXPECT_EQ(Remaining(), c.remaining);
        }
        // Each failed request leaves exactly one warning, and a time that was taken leaves none.
        EXPECT_EQ(Warnings().size(), c.told ? 0u : 1u);
    }
}

TEST_F(GetFreeCoinTest, ASeriesOfVideosPaysEachThenCoolsDownFromTheLast) {
    Free().free = false;
    Begin();
    ASSERT_TRUE(VideoShown());
    ASSERT_TRUE(CaptionShown());
    const int32_t before = database.diamond;

    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        // Gives each video a stamp of its own, so the check after the loop can tell that the
        // cool-down counts from the third, at 12:03.
        clock.Advance(std::chrono::minutes(1));
        panel->WatchAdsFreeCash();
        ASSERT_TRUE(video.Finish(true));
        EXPECT_EQ(Free().watchAds, watched);
        EXPECT_EQ(database.diamond, before + 10 * watched);
        EXPECT_EQ(Toast(), "Free diamonds +10!");
    }
    EXPECT_EQ(Free().lastTimeWatchAd, engine::TimeText::Format(clock.Now()));
    EXPECT_TRUE(panel->cooldown);
    EXPECT_FALSE(CaptionShown());
    EXPECT_TRUE(RemainingShown());
    EXPECT_EQ(Remaining(), "2h");
    Seconds(1.0);
    // One second on, 7199 s are left, or 1h59m59s; the text keeps the two largest units.
    EXPECT_EQ(Remaining(), "1h59m");

    audio.ClearEffects();
    panel->WatchAdsFreeCash();
    // The cool-down turns the call away before a video is asked for, so there is nothing to
    // finish.
    EXPECT_THAT(video.pending, IsEmpty());
    EXPECT_EQ(Toast(), "Videos are cooling down. Please come back later.");
    EXPECT_THAT(Sounds(), ElementsAre("Notification"));
    EXPECT_EQ(database.diamond, before + 30);
}

TEST_F(GetFreeCoinTest, OnlyAVideoThatEarnedItsRewardCountsAndAFullSeriesPaysNoMore) {
    Free().free = false;
    Begin();
    const int32_t before = database.diamond;

    panel->WatchAdsFreeCash();
    ASSERT_TRUE(video.Finish(false));
    EXPECT_EQ(Free().watchAds, 0);
    EXPECT_EQ(database.diamond, before);

    // Two requests out when the series has one video left: the later one pays nothing.
    Free().watchAds = 2;
    // The count rises when a video ends and not when it is requested, so both calls find 2 of 3
    // and both go out.
    panel->WatchAdsFreeCash();
    panel->WatchAdsFreeCash();
    ASSERT_TRUE(video.Finish(true));
    // The first finish brought the count to 3 and paid 10; this one meets a full series, so
    // neither count nor diamonds move.
    ASSERT_TRUE(video.Finish(true));
    EXPECT_EQ(Free().watchAds, 3);
    EXPECT_EQ(database.diamond, before + 10);

    // No video to show.
    Free().watchAds = 0;
    // Ends the cool-down the full series began, so the refusal below comes from the missing video
    // and not from the countdown.
    panel->SendToBackground();
    video.ready = false;
    audio.ClearEffects();
    panel->WatchAdsFreeCash();
    EXPECT_THAT(video.pending, IsEmpty());
    EXPECT_EQ(Toast(), "No video available right now. Please try again later.");
    EXPECT_THAT(Sounds(), ElementsAre("Notification"));
}

TEST_F(GetFreeCoinTest, TheCountdownEndsTheCoolDownAndStartsANewSeries) {
    // The panel holds a pointer to this configuration, so the short cool-down applies without
    // building it again.
    config.freeCash.cooldownPerAds = 3;
    Free().free = false;
    SeriesFullSince(engine::TimeText::Format(clock.Now()));
    Begin();

    std::vector<std::string> shown;
    // The bound on the size keeps the loop finite should the cool-down not end.
    while (panel->cooldown && shown.size() < 10) {
        shown.push_back(Remaining());
        Seconds(1.0);
    }
    // The third second brings the rest to zero and ends the cool-down at once, so no "0s" is
    // shown.
    EXPECT_THAT(shown, ElementsAre("3s", "2s", "1s"));
    EXPECT_EQ(Free().watchAds, 0);
    EXPECT_TRUE(CaptionShown());
    EXPECT_FALSE(RemainingShown());

    panel->WatchAdsFreeCash();
    EXPECT_EQ(video.pending.size(), 1u);
}

// The countdown stops in the background and starts again from the time stamp on return.
// The last video at 12:00, the game opened at 13:10 and sent away at 13:30 by the device.
TEST_F(GetFreeCoinTest, AReturnPicksTheCoolDownUpFromItsTimeStamp) {
    struct Case {
        const char* what;
        bool serviceUp;
        int watchAds;
        const char* remaining;
    };
    const Case cases[] = {
        {"time service up, cool-down over by it", true, 0, ""},
        {"time service down: the device clock counts on", false, 3, "30m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SendToBackground();
        clock.Set(At("2024-04-01 13:10:00"));
        Free().free = false;
        SeriesFullSince("2024-04-01 12:00:00");
        ServiceSays("2024-04-01 13:10:00");
        Begin();
        // The cool-down ends at 14:00, two hours after the last video, and the service says 13:10.
        ASSERT_EQ(Remaining(), "50m");
        // The extra half second keeps the check clear of the tick: ten whole seconds have been
        // taken off 50m, which leaves 49m50s.
        Seconds(10.5);
        ASSERT_EQ(Remaining(), "49m50s");

        panel->SendToBackground();
        // The flag only tells that a countdown is running; the record still holds the full series
        // and its stamp, from which the return works.
        EXPECT_FALSE(panel->cooldown);
        clock.Advance(std::chrono::minutes(20));
        Seconds(5.0);
        EXPECT_EQ(Remaining(), "49m50s") << "the countdown stands still in the background";

        // Five seconds past the end at 14:00, so a service that answers closes the series.
        ServiceSays("2024-04-01 14:00:05");
        if (!c.serviceUp) {
            Answer("down for maintenance", 503);
        }
        Begin(true);
        EXPECT_EQ(Free().watchAds, c.watchAds);
        EXPECT_EQ(panel->cooldown, c.watchAds == 3);
        EXPECT_EQ(CaptionShown(), c.watchAds != 3);
        if (c.watchAds == 3) {
            // The device stands at 13:30, which leaves 30m until 14:00. Counting from the earlier
            // 13:10 answer would give 50m, and resuming the stopped countdown 49m50s.
            EXPECT_EQ(Remaining(), c.remaining);
        }
    }
}

TEST_F(GetFreeCoinTest, AnUnreadableTimeStampCountsAsNowAndIsWrittenSo) {
    ServiceSays("2024-04-01 12:00:00");
    Free().free = false;
    Free().lastTimeGetFree = "not a time";
    SeriesFullSince("");

    Begin();

    // A stamp that does not read is taken as now, which is the same date, so the claim is not
    // renewed on this start.
    EXPECT_FALSE(Free().free);
    EXPECT_EQ(Free().lastTimeGetFree, "2024-04-01 12:00:00");
    EXPECT_EQ(Free().lastTimeWatchAd, "2024-04-01 12:00:00");
    EXPECT_TRUE(panel->cooldown);
    // The cool-down starts in full from the stamp just written, so the whole 7200 s are left.
    EXPECT_EQ(Remaining(), "2h");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("not a time"));

    // So the claim comes back the next day rather than never.
    ServiceSays("2024-04-02 08:00:00");
    Begin(true);
    // The stamp written on the first start reads 2024-04-01, so the service's 2024-04-02 is a new
    // date.
    EXPECT_TRUE(Free().free);
}

// The web client works on a thread of its own, so the first request may or may not have gone
// out before the second replaced it; either way only the fresh answer counts.
TEST_F(GetFreeCoinTest, AskingAgainBeforeTheAnswerCameCountsOnlyTheFreshAnswer) {
    Free().free = false;
    Free().lastTimeGetFree = "2024-04-01 08:00:00";
    ServiceSays("2024-04-01 12:00:00");
    // No frame runs between the two calls, so the first answer cannot have been handled when the
    // second request replaces it.
    panel->Start();
    ServiceSays("2024-04-02 12:00:00");
    panel->ReturnToForeground();
    ASSERT_TRUE(PumpUntil([&] { return !panel->AskingForTime(); }));
    // The claim was made on 2024-04-01, so an answer from that day would leave it taken; a renewed
    // claim proves that the 2024-04-02 answer was used.
    EXPECT_TRUE(Free().free) << "the replaced request's answer was taken";
    EXPECT_GE(asked.load(), 1);
    EXPECT_LE(asked.load(), 2);
    // The replaced request must not linger in the client once the fresh answer is in.
    EXPECT_EQ(web.InFlight(), 0u);
}

}  // namespace

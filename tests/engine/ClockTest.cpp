/*
 * Checks the conversion between wall time and local time text, the distance between two times, and
 * the system clock. The text tests first set the zone of the whole process through a
 * ScopedTimeZone, because Format and Parse follow whichever zone is in force when they are called.
 * Expected instants are built in UTC, independent of that zone, so an error in the local
 * conversion cannot cancel itself out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/SystemClock.h"
#include "engine/TimeText.h"

namespace {

using engine::SystemClock;
using engine::TimeText;
using engine::WallTime;
using namespace std::chrono;

// POSIX rules rather than zone names, so the tests do not depend on installed zone data.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kTokyo = "JST-9";  // no daylight saving

// Puts TZ back the way it was, so later tests see the machine's zone again.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copies the text, because the pointer from getenv may no longer be valid once setenv
            // has changed the variable.
            previous_ = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; without it the conversions could go on using the
        // previous zone.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty means that TZ was not set at all. The destructor then removes the variable, since a TZ
    // set to an empty text is not the same as none.
    std::optional<std::string> previous_;
};

// Joins the parts by calendar arithmetic alone, with no zone involved. The date is not checked, so
// callers pass valid ones.
WallTime Utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    return sys_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute} +
           seconds{second};
}

TEST(TimeTextTest, WritesLocalTimeAndReadsItBack) {
    ScopedTimeZone zone(kBerlin);
    struct Case {
        WallTime time;
        const char* text;
    };
    const Case cases[] = {
        {Utc(2024, 1, 15, 12, 0, 0), "2024-01-15 13:00:00"},    // winter, +1
        {Utc(2024, 7, 15, 12, 0, 0), "2024-07-15 14:00:00"},    // summer, +2
        {Utc(2024, 12, 31, 23, 30, 5), "2025-01-01 00:30:05"},  // local new year
        {Utc(2024, 3, 31, 1, 0, 0), "2024-03-31 03:00:00"},     // first summer second
        {Utc(2024, 2, 29, 8, 9, 7), "2024-02-29 09:09:07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeText::Format(c.time), c.text);
        // Reading back works for each of these cases because none falls into the autumn hour that
        // occurs twice.
        EXPECT_EQ(TimeText::Parse(c.text), c.time) << c.text;
    }
}

TEST(TimeTextTest, DropsTheFractionOfASecondEvenBefore1970) {
    ScopedTimeZone zone(kBerlin);
    EXPECT_EQ(TimeText::Format(Utc(2024, 1, 15, 12, 0, 0) + milliseconds(999)),
              "2024-01-15 13:00:00");
    // Half a second before the epoch still belongs to 00:59:59 local.
    EXPECT_EQ(TimeText::Format(Utc(1970, 1, 1, 0, 0, 0) - milliseconds(500)),
              "1970-01-01 00:59:59");
}

TEST(TimeTextTest, RoundTripsAcrossDecadesInAZoneWithoutDaylightSaving) {
    ScopedTimeZone zone(kTokyo);
    EXPECT_EQ(TimeText::Format(Utc(2024, 6, 30, 20, 15, 0)), "2024-07-01 05:15:00");
    // The step is about 14.3 days and not a whole number of hours, so the loop passes through many
    // dates and times of day. Without clock changes each local time stands for one instant, which
    // the round trip depends on.
    for (WallTime t = Utc(1971, 1, 1, 0, 0, 0); t < Utc(2037, 1, 1, 0, 0, 0);
         t += seconds(1'234'567)) {
        std::string text = TimeText::Format(t);
        ASSERT_EQ(TimeText::Parse(text), t) << text;
    }
}

TEST(TimeTextTest, RefusesAnythingButAValidTimeOfThePattern) {
    ScopedTimeZone zone(kBerlin);
    // Each entry breaks one aspect, such as length, separators, digits or ranges. The entry with
    // the embedded zero byte needs its explicit length of 19, as the text would otherwise end at
    // 18 characters and be refused merely for being short. The skipped 02:30 is invalid only under
    // the Berlin rules set above.
    const std::string refused[] = {
        "",
        "2024-01-15 13:00",
        "2024-01-15 13:00:00 ",
        " 2024-01-15 13:00:00",
        "2024-01-15 13:00:000",
        "2024-1-15 13:00:00",
        "2024-01-15T13:00:00",
        "2024/01/15 13:00:00",
        "20a4-01-15 13:00:00",
        "2024-01-15 13:0x:00",
        "+024-01-15 13:00:00",
        "2024-00-15 13:00:00",
        "2024-13-01 13:00:00",
        "2024-01-00 13:00:00",
        "2024-01-32 13:00:00",
        "2024-04-31 13:00:00",
        "2024-02-30 13:00:00",
        "2023-02-29 13:00:00",
        "1900-02-29 13:00:00",
        "2024-01-15 24:00:00",
        "2024-01-15 13:60:00",
        "2024-01-15 13:00:60",
        "2024-03-31 02:30:00",  // skipped when the clocks went forward
        std::string("2024-01-15 13:00:0\0", 19),
        "15.01.2024 13:00:00",
        "01/15/2024, 1:00:00 PM",
        "1013-03-02 10:00:00",  // before the years the wall clock holds
        "9999-12-31 23:59:59",  // after them
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(TimeText::Parse(text), std::nullopt) << '"' << text << '"';
    }
    // The year 2000 is divisible by 400 and so has a 29 February, unlike 1900 in the list above.
    EXPECT_TRUE(TimeText::Parse("2000-02-29 23:59:59"));
    EXPECT_TRUE(TimeText::Parse("2024-12-31 00:00:00"));
}

TEST(TimeTextTest, TheRepeatedAutumnHourReadsAsItsFirstOccurrence) {
    ScopedTimeZone zone(kBerlin);
    // The first 02:30 is still summer time, two hours ahead of UTC, hence 00:30. The second comes
    // an hour later, at 01:30 UTC.
    EXPECT_EQ(TimeText::Parse("2024-10-27 02:30:00"), Utc(2024, 10, 27, 0, 30, 0));
    // So the second 02:30 does not read back as itself: the text carries no offset.
    EXPECT_EQ(TimeText::Format(Utc(2024, 10, 27, 1, 30, 0)), "2024-10-27 02:30:00");
}

TEST(TimeTextTest, SecondsBetweenFollowsLocalClockChanges) {
    // A lambda, so that both texts are parsed anew under the zone of each block below.
    const auto day = [] {
        return TimeText::SecondsBetween(*TimeText::Parse("2024-03-30 12:00:00"),
                                        *TimeText::Parse("2024-03-31 12:00:00"));
    };
    {
        ScopedTimeZone zone(kBerlin);
        // Noon is 11:00 UTC on the first day and 10:00 UTC on the second, which leaves 23 hours.
        EXPECT_EQ(day(), 23 * 3600.0);  // the night the clocks go forward
    }
    {
        ScopedTimeZone zone(kTokyo);
        EXPECT_EQ(day(), 24 * 3600.0);
    }
    WallTime t = Utc(2024, 5, 1, 0, 0, 0);
    // Fractions are kept, and the result is negative when the second time is the earlier one.
    EXPECT_EQ(TimeText::SecondsBetween(t, t + milliseconds(1500)), 1.5);
    EXPECT_EQ(TimeText::SecondsBetween(t + seconds(90), t), -90.0);
}

TEST(SystemClockTest, ReadsTheSystemTime) {
    SystemClock clock;
    // The reading is bracketed by two direct ones, so no tolerance is needed as long as the system
    // time is not set back in between.
    WallTime before = system_clock::now();
    WallTime now = clock.Now();
    WallTime after = system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace

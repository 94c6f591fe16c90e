/*
 * Turns wall-clock times into local "2024-03-09 07:05:00" text and back, and spells out lengths of
 * time in two units at most. Parsing goes through three gates: the shape of the text, the
 * calendar, and whether the local zone has that time at all. Each gate relies on the one before
 * it, so their order matters. Formatting refuses years that would not fit the four digits parsing
 * expects.
 */
#include "engine/TimeText.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

struct LocalFields {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The size test comes first because the loop indexes both strings by the same position.
bool MatchesPattern(std::string_view text) {
    if (text.size() != kPattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool wantDigit = kPattern[i] == 'd';
        if (wantDigit ? !IsDigit(text[i]) : text[i] != kPattern[i]) {
            return false;
        }
    }
    return true;
}

// Needs digits already checked by MatchesPattern; "2024" builds up as 2, 20, 202, 2024.
int Number(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

LocalFields ReadFields(std::string_view text) {
    return {Number(text, 0, 4),  Number(text, 5, 2),  Number(text, 8, 2),
            Number(text, 11, 2), Number(text, 14, 2), Number(text, 17, 2)};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, as it indexes the table. February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before DaysInMonth uses it. Fields read from digits cannot be negative, so
// the time needs upper limits only.
bool IsRealDateTime(const LocalFields& f) {
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= DaysInMonth(f.year, f.month) &&
           f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

std::tm ToTm(const LocalFields& f, int isDst) {
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_isdst = isDst;
    return tm;
}

bool SameLocalTime(const std::tm& tm, const LocalFields& f) {
    return tm.tm_year == f.year - 1900 && tm.tm_mon == f.month - 1 && tm.tm_mday == f.day &&
           tm.tm_hour == f.hour && tm.tm_min == f.minute && tm.tm_sec == f.second;
}

struct Reading {
    std::time_t time;
    int isDst;
};

// mktime moves a time that falls into a skipped hour, and a forced daylight-saving flag that
// does not apply; either way the text does not name that instant.
std::optional<Reading> ReadAs(const LocalFields& f, int isDst) {
    std::tm tm = ToTm(f, isDst);
    std::time_t time = std::mktime(&tm);
    // mktime normalises `tm` in place, so a skipped 02:30 comes back as another hour and fails the
    // comparison. A flag of -1 accepts whichever one mktime settles on.
    if (!SameLocalTime(tm, f) || (isDst >= 0 && tm.tm_isdst != isDst)) {
        return std::nullopt;
    }
    return Reading{time, tm.tm_isdst};
}

std::optional<WallTime> ToWallTime(const LocalFields& f) {
    std::optional<Reading> reading = ReadAs(f, -1);  // the zone rules decide
    if (!reading) {
        return std::nullopt;
    }
    // In the repeated autumn hour the other flag reads too; the C library may pick either, so
    // take the earlier one.
    std::optional<Reading> other = ReadAs(f, reading->isDst > 0 ? 0 : 1);
    // If 02:30 occurs twice, the daylight-saving reading is normally 3600 seconds earlier and
    // wins.
    std::time_t time = other ? std::min(reading->time, other->time) : reading->time;
    // The wall clock counts nanoseconds, so it holds about the years 1678 to 2261: a text
    // outside them names no time the game can keep.
    constexpr auto kMostSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(WallTime::duration::max()).count();
    // Checked before from_time_t, whose conversion to nanoseconds would overflow beyond these
    // limits.
    if (time > kMostSeconds || time < -kMostSeconds) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(time);
}

}  // namespace

std::string TimeText::Format(WallTime time) {
    // Floor, not truncation towards zero, so times before 1970 keep their second.
    auto whole = std::chrono::floor<std::chrono::seconds>(time);
    std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    std::tm tm{};
    // localtime_r need not read the zone settings itself, so they are loaded first.
    tzset();
    if (localtime_r(&seconds, &tm) == nullptr || tm.tm_year < -1900 || tm.tm_year > 9999 - 1900) {
        Log::Current().Error("TimeText: no local time text for " + std::to_string(seconds));
        return {};
    }
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<WallTime> TimeText::Parse(std::string_view text) {
    if (!MatchesPattern(text)) {
        return std::nullopt;
    }
    LocalFields fields = ReadFields(text);
    if (!IsRealDateTime(fields)) {
        return std::nullopt;
    }
    return ToWallTime(fields);
}

// Negative when `to` is before `from`; fractions of a second are kept.
double TimeText::SecondsBetween(WallTime from, WallTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// Shows the largest unit that fits and the next one down unless that is zero; smaller remainders
// are dropped. 90000 gives 1 day 1 hour, 3605 just 1 hour, 125 gives 2 minutes 5 seconds.
std::string TimeText::Duration(int32_t seconds, const DurationUnits& units) {
    constexpr int32_t kDay = 86400;
    constexpr int32_t kHour = 3600;
    constexpr int32_t kMinute = 60;
    const int32_t d = seconds / kDay;
    const int32_t h = (seconds % kDay) / kHour;
    const int32_t m = (seconds % kHour) / kMinute;
    const int32_t s = seconds % kMinute;
    std::string text;
    const auto add = [&text](int32_t value, const std::string& unit) {
        text += std::to_string(value);
        text += unit;
    };
    if (seconds >= kDay) {
        add(d, units.day);
        if (h > 0) {
            add(h, units.hour);
        }
    } else if (seconds % kDay >= kHour) {
        add(h, units.hour);
        if (m > 0) {
            add(m, units.minute);
        }
    } else if (seconds % kHour < kMinute) {
        // Zero lands here too, so the text reads 0 seconds rather than being empty.
        add(s, units.second);
    } else {
        add(m, units.minute);
        if (s > 0) {
            add(s, units.second);
        }
    }
    return text;
}

}  // namespace engine

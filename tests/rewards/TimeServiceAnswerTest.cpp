// The time service's answer is a server's word: only a plain decimal number of seconds, perhaps
// with a fraction and the line break the page ends on, becomes a time, in whole seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "rewards/TimeServiceAnswer.h"

namespace {

using rewards::TimeServiceAnswer;

// One answer of the service and what must come of it. An empty `seconds` means the body is
// refused. The body is a std::string, since one case holds a NUL and others are joined from
// pieces.
struct Case {
    std::string_view what;
    std::string body;
    std::optional<int64_t> seconds;
};

TEST(TimeServiceAnswerTest, OnlyAPlainDecimalNumberOfSecondsIsATime) {
    const std::string longest = std::to_string(TimeServiceAnswer::kMaxSeconds);
    // Ten short of the cap, which leaves room for the ten digits of 1718123456: padding plus
    // digits is exactly kMaxBodyBytes long and passes. With one more space in front the same
    // number is a byte too long and is refused, so whitespace counts towards the cap.
    const std::string padded(TimeServiceAnswer::kMaxBodyBytes - 10, ' ');
    // kMaxSeconds passes, even with .9 after it, while kMaxSeconds + 1 does not. Whitespace may
    // surround the number but not split it. The NUL case states its length, 11, because the string
    // would otherwise end at the last digit.
    const Case cases[] = {
        {"a PHP page's answer", "1718123456\n", 1718123456},
        {"bare digits", "1718123456", 1718123456},
        {"spaces, tabs and CRLF around", " \t1718123456\r\n", 1718123456},
        {"the epoch", "0", 0},
        {"leading zeros", "0001718123456", 1718123456},
        {"the wall clock's last second", longest, TimeServiceAnswer::kMaxSeconds},
        {"padded up to the cap", padded + "1718123456", 1718123456},
        {"empty", "", std::nullopt},
        {"only whitespace", " \n", std::nullopt},
        {"negative", "-1718123456", std::nullopt},
        {"plus sign", "+1718123456", std::nullopt},
        {"a web server's millisecond clock", "1798733510.626", 1798733510},
        {"a fraction is dropped, never rounded up", "1798733510.999\n", 1798733510},
        {"one digit of fraction", "1718123456.5", 1718123456},
        {"a zero fraction", "1718123456.000", 1718123456},
        {"the wall clock's last second and a bit", longest + ".9", TimeServiceAnswer::kMaxSeconds},
        {"a point with no fraction", "1718123456.", std::nullopt},
        {"a fraction with no seconds", ".626", std::nullopt},
        {"two points", "1718123456.6.2", std::nullopt},
        {"a comma for the point", "1718123456,626", std::nullopt},
        {"a signed fraction", "1718123456.-6", std::nullopt},
        {"letters in the fraction", "1718123456.6s", std::nullopt},
        {"a space before the fraction", "1718123456 .626", std::nullopt},
        {"negative with a fraction", "-1718123456.626", std::nullopt},
        {"exponent", "1.7e9", std::nullopt},
        {"hex", "0x66690000", std::nullopt},
        {"letters after", "1718123456s", std::nullopt},
        {"junk before", "t=1718123456", std::nullopt},
        {"two numbers", "1718123456 1718123457", std::nullopt},
        {"space inside", "1718 123456", std::nullopt},
        {"an HTML error page", "<html>502 Bad Gateway</html>", std::nullopt},
        {"a NUL after the digits", std::string("1718123456\0", 11), std::nullopt},
        {"non-ASCII space", "\u00a01718123456", std::nullopt},
        {"past the wall clock", std::to_string(TimeServiceAnswer::kMaxSeconds + 1), std::nullopt},
        {"past 64 bits", "99999999999999999999", std::nullopt},
        {"longer than the cap", padded + " 1718123456", std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing optionals keeps the epoch's 0 apart from a refusal, which equals only nullopt.
        EXPECT_EQ(TimeServiceAnswer::Parse(c.body), c.seconds) << c.what;
    }
}

TEST(TimeServiceAnswerTest, EveryAcceptedCountBecomesTheSameWallTime) {
    for (const int64_t seconds :
         {int64_t{0}, int64_t{1718123456}, TimeServiceAnswer::kMaxSeconds}) {
        const std::optional<int64_t> parsed = TimeServiceAnswer::Parse(std::to_string(seconds));
        // Ends the test on a refusal, because the optional is dereferenced next.
        ASSERT_EQ(parsed, seconds);
        const engine::WallTime time{std::chrono::seconds(*parsed)};
        // The clock's own unit may be finer than a second, so the time is cast back before the
        // counts are compared. kMaxSeconds is the value at which a finer unit would overflow
        // first.
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count(),
                  seconds);
    }
}

}  // namespace

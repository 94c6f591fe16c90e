#pragma once
// Reads the time service's answer: the current time as a decimal number of seconds since
// 1970-01-01 00:00:00 UTC, perhaps with a fraction (a web server's millisecond clock gives
// "1798733510.626") and the line break a PHP page ends on. The service is not ours to trust,
// so anything else counts as no answer.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rewards {

class TimeServiceAnswer {
public:
    // A longer body is refused unread; a count of seconds needs a dozen characters.
    static constexpr std::size_t kMaxBodyBytes = 64;
    // The last second the wall clock (engine::WallTime) can hold, in the year 2262; a larger
    // count would overflow when it becomes a time.
    static constexpr int64_t kMaxSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max())
            .count();

    // The whole seconds the body names: digits (leading zeros allowed), optionally a point and
    // at least one digit of fraction, which is dropped; no sign, no exponent, nothing around
    // them but ASCII whitespace, at most kMaxSeconds and the body at most kMaxBodyBytes long.
    // Nothing otherwise.
    static std::optional<int64_t> Parse(std::string_view body);
};

}  // namespace rewards

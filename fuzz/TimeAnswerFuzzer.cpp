// The time service's answer against a plain reading of its format: a count of seconds, with
// or without a fraction ("1798733510.626", as a web server's millisecond clock gives), only
// ASCII whitespace around it, at most kMaxSeconds, the body within the length cap. What is
// accepted also becomes a wall time and prints back as the whole seconds' digits.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/Clock.h"
#include "rewards/TimeServiceAnswer.h"

namespace {

using rewards::TimeServiceAnswer;

bool IsSpace(char c) {
    return std::string_view(" \t\n\r\v\f").find(c) != std::string_view::npos;
}

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The whole seconds' digits of the body without leading zeros ("0" for zero); nothing when
// the body is not of the format at all.
std::optional<std::string> CanonicalDigits(std::string_view body) {
    std::size_t first = 0;
    std::size_t last = body.size();
    while (first < last && IsSpace(body[first])) {
        ++first;
    }
    while (last > first && IsSpace(body[last - 1])) {
        --last;
    }
    const std::string_view number = body.substr(first, last - first);
    const std::size_t point = number.find('.');
    const std::string_view digits = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : number.substr(point + 1);
    if (digits.empty() || fraction.empty() || !AllDigits(digits) || !AllDigits(fraction)) {
        return std::nullopt;
    }
    const std::size_t nonZero = digits.find_first_not_of('0');
    return nonZero == std::string_view::npos ? "0" : std::string(digits.substr(nonZero));
}

// Whether decimal `a` is at most decimal `b`, both without leading zeros.
bool AtMost(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<int64_t> seconds = TimeServiceAnswer::Parse(body);

    const std::optional<std::string> digits = CanonicalDigits(body);
    const bool expected = size <= TimeServiceAnswer::kMaxBodyBytes && digits &&
                          AtMost(*digits, std::to_string(TimeServiceAnswer::kMaxSeconds));
    KT_FUZZ_CHECK(seconds.has_value() == expected, "accepted exactly when of the format");
    if (!seconds) {
        return 0;
    }
    KT_FUZZ_CHECK(*seconds >= 0 && *seconds <= TimeServiceAnswer::kMaxSeconds, "in range");
    KT_FUZZ_CHECK(std::to_string(*seconds) == *digits, "prints back as the body's digits");
    const engine::WallTime time{std::chrono::seconds(*seconds)};
    KT_FUZZ_CHECK(
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count() ==
            *seconds,
        "becomes a wall time without overflow");
    return 0;
}

/*
 * Narrows a response body to whole seconds in stages: size cap, whitespace trim, split at the
 * first point, digit checks, conversion. Parse returns nullopt at the first stage that fails, so
 * no partly read number gets out.
 */
#include "rewards/TimeServiceAnswer.h"

#include <charconv>
#include <system_error>

namespace rewards {

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for empty text too, so Parse tests for emptiness separately.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

std::string_view TrimAsciiSpace(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<int64_t> TimeServiceAnswer::Parse(std::string_view body) {
    if (body.size() > kMaxBodyBytes) {
        return std::nullopt;
    }
    const std::string_view number = TrimAsciiSpace(body);
    // With no point, find gives npos and substr takes the whole text. "1.2.3" splits into "1" and
    // "2.3", and the second point then fails the digit check.
    const std::size_t point = number.find('.');
    const std::string_view digits = number.substr(0, point);
    // Whole seconds are what counts; the fraction only has to be digits.
    if (point != std::string_view::npos) {
        const std::string_view fraction = number.substr(point + 1);
        if (fraction.empty() || !AllDigits(fraction)) {
            return std::nullopt;
        }
    }
    // from_chars alone would take a leading minus sign.
    if (digits.empty() || !AllDigits(digits)) {
        return std::nullopt;
    }
    int64_t seconds = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, seconds);
    // A count too large for int64_t comes back as an error; one that fits can still pass
    // kMaxSeconds.
    if (error != std::errc{} || stop != end || seconds > kMaxSeconds) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace rewards

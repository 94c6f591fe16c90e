#include "economy/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

namespace economy {

namespace {

constexpr int kSignificantDigits = 15;
// Below this every whole double has at most 15 digits and is exact as an integer.
constexpr double kPlainIntegerLimit = 1e15;

char* Copy(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* Zeros(std::size_t count, char* out) {
    std::memset(out, '0', count);
    return out + count;
}

// The value rounded to 15 significant digits: the digits without trailing zeros and the
// decimal exponent of the first one.
struct Digits {
    char digits[kSignificantDigits];
    int count = 0;
    int exponent = 0;
};

Digits Significant(double magnitude) {
    // d.dddddddddddddde+XXX
    char scientific[32];
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    Digits digits;
    const char* at = scientific;
    for (; at != result.ptr && *at != 'e'; ++at) {
        if (*at != '.') {
            digits.digits[digits.count++] = *at;
        }
    }
    std::from_chars(*(at + 1) == '+' ? at + 2 : at + 1, result.ptr, digits.exponent);
    while (digits.count > 1 && digits.digits[digits.count - 1] == '0') {
        --digits.count;
    }
    return digits;
}

char* WriteFixed(const Digits& d, char* out) {
    if (d.exponent < 0) {
        out = Copy("0.", out);
        out = Zeros(static_cast<std::size_t>(-d.exponent - 1), out);
        return Copy({d.digits, static_cast<std::size_t>(d.count)}, out);
    }
    const int whole = d.exponent + 1;
    if (d.count <= whole) {
        out = Copy({d.digits, static_cast<std::size_t>(d.count)}, out);
        return Zeros(static_cast<std::size_t>(whole - d.count), out);
    }
    out = Copy({d.digits, static_cast<std::size_t>(whole)}, out);
    *out++ = '.';
    return Copy({d.digits + whole, static_cast<std::size_t>(d.count - whole)}, out);
}

}  // namespace

char* NumberText::Write(double value, char* out) {
    if (std::isnan(value)) {
        value = 0.0;
    } else if (std::isinf(value)) {
        value = value > 0.0 ? std::numeric_limits<double>::max()
                            : std::numeric_limits<double>::lowest();
    }
    if (value == 0.0) {
        *out++ = '0';  // negative zero too: "-0" would only puzzle the player
        return out;
    }
    // Most amounts on screen are whole: print them as integers, which is the same text.
    if (std::fabs(value) < kPlainIntegerLimit && std::trunc(value) == value) {
        return std::to_chars(out, out + kMaxLength, static_cast<int64_t>(value)).ptr;
    }
    if (value < 0.0) {
        *out++ = '-';
    }
    return WriteFixed(Significant(std::fabs(value)), out);
}

std::string NumberText::General(double value) {
    char text[kMaxLength];
    return std::string(text, Write(value, text));
}

std::string NumberText::SmallRate(double perSecond) {
    const int decimals = std::max(2, 1 - static_cast<int>(std::floor(std::log10(perSecond))));
    const double scale = std::pow(10.0, decimals);
    return General(std::nearbyint(perSecond * scale) / scale) + "/s";
}

}  // namespace economy

#include "economy/AmountNotation.h"

#include <cmath>

#include "economy/NumberText.h"
#include "economy/Rounding.h"
#include "engine/RunContext.h"

namespace economy {

namespace {

constexpr int kSignificantDigits = 3;

}  // namespace

// The context holds the style by reference, so a change shows in the next text.
AmountNotation::Style AmountNotation::Current() {
    engine::RunContext* run = engine::RunContext::Installed();
    const Style* style = run ? run->Find<Style>() : nullptr;
    return style ? *style : Style::Letters;
}

std::string AmountNotation::Exponent(double input, Style style) {
    int exponent = static_cast<int>(std::floor(std::log10(input)));
    const int step = style == Style::Engineering ? 3 : 1;
    // Floor division, so the mantissa stays at 1 or above.
    exponent -= ((exponent % step) + step) % step;
    const int integerDigits = static_cast<int>(std::floor(std::log10(input))) - exponent + 1;
    const int decimals = kSignificantDigits - integerDigits;
    const double scale = std::pow(10.0, decimals);
    double mantissa = Rounding::RoundEven(input / std::pow(10.0, exponent) * scale) / scale;
    // Rounding can reach the next power (9.996e3 reads 1e4, 999.6e3 reads 1e6).
    if (mantissa >= std::pow(10.0, step)) {
        mantissa /= std::pow(10.0, step);
        exponent += step;
    }
    char text[NumberText::kMaxLength];
    std::string written(text, NumberText::Write(mantissa, text));
    return written + "e" + std::to_string(exponent);
}

std::string_view AmountNotation::Name(Style style) {
    switch (style) {
        case Style::Scientific:
            return "scientific";
        case Style::Engineering:
            return "engineering";
        case Style::Letters:
            break;
    }
    return "letters";
}

std::optional<AmountNotation::Style> AmountNotation::FromName(std::string_view name) {
    for (Style style : {Style::Letters, Style::Scientific, Style::Engineering}) {
        if (Name(style) == name) {
            return style;
        }
    }
    return std::nullopt;
}

}  // namespace economy

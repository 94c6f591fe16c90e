/*
 * Pins down the exact strings that number, currency and duration formatting produce, and the
 * seconds counted between a saved time and a clock. Most tests walk a table of inputs with
 * expected results, so a change in rounding, suffix choice or clamping shows up as a changed
 * string. Notation and logging reach the tested functions through a live engine::RunContext rather
 * than through arguments, so a context has to exist before the call it should affect. Time comes
 * from a fake clock, which keeps the time-away tests independent of the real date.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "economy/AmountNotation.h"
#include "economy/GameUtilities.h"
#include "economy/NumberText.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"

namespace {

using economy::GameUtilities;
using economy::NumberText;
using Currencies = economy::GameUtilities::Currencies;
using DateTime = economy::GameUtilities::DateTime;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
    double value;
    std::string text;
};

TEST(NumberTextTest, GeneralFormHasFifteenSignificantDigitsAndNoExponent) {
    const std::vector<NumberCase> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {7.0, "7"},
        {-50.0, "-50"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-1.25, "-1.25"},
        {1234.5, "1234.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1000000000000000"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {-123456.7890123456, "-123456.789012346"},
        {1e-7, "0.0000001"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(NumberText::General(c.value), c.text);
    }
}

// What a label shows for a number that went wrong: never "NaN" or "Infinity".
TEST(NumberTextTest, NonFiniteNumbersReadAsFiniteOnes) {
    const double largest = std::numeric_limits<double>::max();
    // Negative zero and a NaN with its sign bit set must both read as a plain "0", with no stray
    // minus.
    EXPECT_EQ(NumberText::General(std::nan("")), "0");
    EXPECT_EQ(NumberText::General(-std::nan("")), "0");
    EXPECT_EQ(NumberText::General(kInf), NumberText::General(largest));
    EXPECT_EQ(NumberText::General(-kInf), NumberText::General(-largest));
    EXPECT_EQ(NumberText::General(kInf).substr(0, 5), "17976");
}

TEST(NumberTextTest, ExtremeMagnitudesFitTheDocumentedLength) {
    const std::string smallest = NumberText::General(-std::numeric_limits<double>::denorm_min());
    // The smallest denormal is about 4.94e-324, so its text is "-0.", then 323 zeros, then 15
    // digits: 341 characters. The largest double needs only a sign and 309 digits, which makes the
    // tiny negative value the one that sets the buffer bound.
    EXPECT_EQ(smallest.size(), NumberText::kMaxLength);
    EXPECT_EQ(smallest.substr(0, 4), "-0.0");
    EXPECT_EQ(smallest.substr(smallest.size() - 15), "494065645841247");
    const std::string largest = NumberText::General(-std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 310u);
    EXPECT_EQ(largest.substr(0, 16), "-179769313486232");
}

// A German-style numeric locale: decimal comma, dot as the thousands separator.
class CommaPunctuation : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The escape is a character of value 3, meaning groups of three digits; the printable
    // character '3' would mean groups of 51.
    std::string do_grouping() const override { return "\3"; }
};

// A small rate keeps the decimals it needs instead of reading "0/s".
TEST(NumberTextTest, SmallRatesAreWrittenWithTheirDecimals) {
    // Rounding still applies to small rates: 0.0123 loses its last digit, and 9.999 becomes 10
    // without a trailing ".00".
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5/s"},   {0.25, "0.25/s"}, {0.004, "0.004/s"}, {0.0123, "0.012/s"},
        {2.25, "2.25/s"}, {9.999, "10/s"},  {1.0, "1/s"},
    };
    for (const auto& [rate, text] : cases) {
        EXPECT_EQ(NumberText::SmallRate(rate), text) << rate;
    }
}

TEST(NumberTextTest, DecimalPointIgnoresTheLocale) {
    // The std::locale takes ownership of the facet, so nothing deletes it here. A locale built
    // from a custom facet has no name, so installing it can't be relied on to change the C locale,
    // which is why setlocale is called separately.
    const std::locale previousGlobal =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    // The C locale as well, where this machine has a decimal-comma locale installed.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // A null return means the name isn't installed and leaves the C locale as it was. If none of
    // the names is available, the test still covers the C++ global locale.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            break;
        }
    }
    // Both strings are produced while the foreign locales are active, then compared after the
    // restore, so later tests and failure messages run under the original settings.
    const std::string text = NumberText::General(1234.5);
    const std::string amount = Currencies::Convert(1500.0);
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previousGlobal);
    EXPECT_EQ(text, "1234.5");
    EXPECT_EQ(amount, "1.5K");
}

TEST(CurrenciesTest, ConvertShortensAmountsWithASuffixPerPowerOfThousand) {
    // Amounts under 100 of a suffix keep one decimal, larger ones none, and ties go to the even
    // digit. For example 99950 is 999.5 tenths of K, which rounds to 1000 tenths and reads 100K.
    // Because the suffix is already fixed by then, 999999 reads 1000K and not 1M. Suffixes run K,
    // M, B, T, then aa, so 1e15, the fifth power of 1000, is the first with two letters.
    const std::vector<NumberCase> cases = {
        {0.0, "0"},
        {999.4, "999"},
        {999.5, "1000"},  // rounded after the suffix test, so no suffix
        {0.5, "0"},
        {1.5, "2"},
        {-0.4, "0"},
        {-50.0, "-50"},
        {-1e20, "-100000000000000000000"},  // negatives never get a suffix
        {1000.0, "1K"},
        {1500.0, "1.5K"},
        {12250.0, "12.2K"},  // 122.5 tenths, half to even
        {12345.0, "12.3K"},
        {99949.0, "99.9K"},
        {99950.0, "100K"},
        {123456.0, "123K"},
        {999999.0, "1000K"},
        {2.5e9, "2.5B"},
        {4.56e12, "4.6T"},
        {1e15, "1aa"},
        {3.21e50, "321al"},
        {1e92, "100az"},
        {9.9999e92, "1000az"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Currencies::Convert(c.value), c.text) << c.value;
    }
}

// The same amounts in the three notations a player can choose: below 1000 all agree, above
// three significant digits, with the exponent a multiple of 3 in engineering.
TEST(CurrenciesTest, ConvertWritesTheChosenNotation) {
    using Style = economy::AmountNotation::Style;
    struct Case {
        double value;
        const char* letters;
        const char* scientific;
        const char* engineering;
    };
    // The exponent styles carry after rounding, unlike the letters: 999999 is 1000K but 1e6.
    // Engineering moves the point to reach a multiple of 3, so 4.56e46 becomes 45.6e45 while
    // scientific keeps one digit before the point.
    const std::vector<Case> cases = {
        {-5000.0, "-5000", "-5000", "-5000"},
        {999.5, "1000", "1000", "1000"},
        {1000.0, "1K", "1e3", "1e3"},
        {1500.0, "1.5K", "1.5e3", "1.5e3"},
        {12345.0, "12.3K", "1.23e4", "12.3e3"},
        {123456.0, "123K", "1.23e5", "123e3"},
        {999999.0, "1000K", "1e6", "1e6"},
        {9996.0, "10K", "1e4", "10e3"},  // rounded up to the next power
        {1.23e45, "1.2ak", "1.23e45", "1.23e45"},
        {4.56e46, "45.6ak", "4.56e46", "45.6e45"},
        {1e23, "100ac", "1e23", "100e21"},  // not exactly 10^23 as a double
        {1e93, "1000az", "1e93", "1e93"},
    };
    for (const Case& c : cases) {
        for (const auto& [style, text] :
             {std::pair{Style::Letters, c.letters}, std::pair{Style::Scientific, c.scientific},
              std::pair{Style::Engineering, c.engineering}}) {
            const Style chosen = style;
            // Each pass builds its own context, which lives until the end of the loop body, so the
            // Convert call below sees just this row's style.
            const engine::RunContext run{chosen};
            EXPECT_EQ(Currencies::Convert(c.value), text)
                << c.value << " in " << economy::AmountNotation::Name(style);
        }
    }
    // An infinity reads as the largest double, never "inf".
    const Style engineering = Style::Engineering;
    const engine::RunContext run{engineering};
    // The largest double is about 1.797e308, or 179.7e306 in engineering form, and three digits
    // round that to 180.
    EXPECT_EQ(Currencies::Convert(std::numeric_limits<double>::infinity()), "180e306");
    EXPECT_EQ(Currencies::Convert(std::nan("")), "0");
    {
        // A nested context holds while it lives.
        const Style letters = Style::Letters;
        const engine::RunContext inner{letters};
        EXPECT_EQ(Currencies::Convert(1500.0), "1.5K");
    }
}

TEST(CurrenciesTest, ConvertKeepsCountingInAzBeyondTheLastSuffix) {
    // With no suffix above az, the number in front grows instead and is written out in full:
    // 1.23456e96 divided by 1e90 is 1234560, not shortened to three digits.
    EXPECT_EQ(Currencies::Convert(1e93), "1000az");
    EXPECT_EQ(Currencies::Convert(1.23456e96), "1234560az");
    EXPECT_EQ(Currencies::Convert(1e110), "100000000000000000000az");
}

TEST(CurrenciesTest, ConvertNeverShowsNaNOrInfinity) {
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(Currencies::Convert(std::nan("")), "0");
    EXPECT_EQ(Currencies::Convert(kInf), Currencies::Convert(largest));
    EXPECT_EQ(Currencies::Convert(-kInf), Currencies::Convert(-largest));
    // The last entry overflows to infinity at run time or compile time alike, standing for an
    // amount that outgrew a double.
    for (const double amount : {std::nan(""), kInf, -kInf, largest, 1e308 * 10.0}) {
        const std::string text = Currencies::Convert(amount);
        EXPECT_EQ(text.find("Infinity"), std::string::npos) << text;
        EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
    EXPECT_TRUE(Currencies::Convert(kInf).ends_with("az"));
}

TEST(CurrenciesTest, SuffixScalesAreTheDoublesPowGives) {
    volatile double thousand = 1000.0;  // keeps pow a run-time call, not a compile-time fold
    for (std::size_t i = 0; i < Currencies::scale.size(); ++i) {
        // Equality is exact on purpose, since suffix choice near a power depends on the last bit
        // of these doubles. Entry i holds 1000 to the power i + 1, so entry 0 is 1000.
        EXPECT_EQ(Currencies::scale[i],
                  std::pow(static_cast<double>(thousand), static_cast<double>(i + 1)))
            << i;
    }
}

TEST(CurrenciesTest, SuffixIsPickedBeforeRoundingEvenAtAnExactPower) {
    // 1e33 / 1e30 is a hair below 1000 as a double, so it stays in the lower suffix.
    EXPECT_EQ(Currencies::Convert(1e33), "1000af");
    // These powers do reach their own suffix, so the lower suffix for 1e33 comes from how that
    // value is represented, not from a strict comparison at each power.
    EXPECT_EQ(Currencies::Convert(1e36), "1ah");
    EXPECT_EQ(Currencies::Convert(1e6), "1M");
}

TEST(DateTimeTest, ConvertShowsAtMostTwoUnits) {
    struct Case {
        int32_t second;
        std::string text;
    };
    // The second unit is the one directly below the first, and is dropped when zero: a day and 59
    // seconds reads 1d, not 1d59s. Smaller remainders are cut, not rounded, so 86399 reads 23h59m.
    // The int32 maximum is 24855 days plus 11647 seconds, hence 3h.
    const std::vector<Case> cases = {
        {0, "0s"},         {59, "59s"},
        {60, "1m"},        {61, "1m1s"},
        {3599, "59m59s"},  {3600, "1h"},
        {3661, "1h1m"},    {7200, "2h"},
        {86399, "23h59m"}, {86400, "1d"},
        {90061, "1d1h"},   {86400 + 59, "1d"},
        {-5, "-5s"},       {std::numeric_limits<int32_t>::max(), "24855d3h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::Convert(c.second), c.text) << c.second;
    }
}

// Starts each test with the clock exactly at the saved time, so the time away is zero until the
// test moves it. Member order matters: the log is built before the context that uses it and
// destroyed after it, and saved is set before the clock copies its start from it.
class OfflineTest : public ::testing::Test {
protected:
    static constexpr const char* kSaved = "2024-03-10 12:00:00";

    OfflineTest() : saved(*engine::TimeText::Parse(kSaved)), clock(saved) {}

    engine::Log log{engine::Log::Echo::Quiet};
    engine::RunContext run{log};
    engine::WallTime saved;
    engine::FakeClock clock;
};

TEST_F(OfflineTest, CountsWholeSecondsSinceTheSavedTimeHalvesToEven) {
    using std::chrono::duration;
    struct Case {
        double away;
        int32_t seconds;
    };
    const std::vector<Case> cases = {
        {0.0, 0}, {90.5, 90}, {91.5, 92}, {90.6, 91}, {-30.0, -30}, {-2.5, -2}, {86400.0, 86400},
    };
    for (const Case& c : cases) {
        // Advance moves on from the clock's current time, so without this reset the rows would add
        // up.
        clock.Set(saved);
        clock.Advance(duration<double>(c.away));
        EXPECT_EQ(DateTime::Offline(kSaved, clock), c.seconds) << c.away;
    }
    EXPECT_TRUE(log.Recent().empty());
}

TEST_F(OfflineTest, SaturatesAtTheInt32Limits) {
    // A hundred years of 365 days is 3153600000 seconds, beyond the int32 maximum of 2147483647,
    // so the result must clamp instead of wrapping.
    clock.Advance(std::chrono::hours(24 * 365 * 100));
    EXPECT_EQ(DateTime::Offline(kSaved, clock), std::numeric_limits<int32_t>::max());
    clock.Set(saved - std::chrono::hours(24 * 365 * 100));
    EXPECT_EQ(DateTime::Offline(kSaved, clock), std::numeric_limits<int32_t>::min());
}

TEST_F(OfflineTest, EmptyTextIsNoTimeAwayWithoutALogLine) {
    clock.Advance(std::chrono::seconds(500));
    EXPECT_EQ(DateTime::Offline("", clock), 0);
    EXPECT_TRUE(log.Recent().empty());
}

TEST_F(OfflineTest, UnreadableTextIsNoTimeAwayWithOneLogLine) {
    // The clock is moved so that a result of 0 can't simply come from no time having passed.
    clock.Advance(std::chrono::seconds(500));
    for (const char* text : {"10/03/2024 12:00:00", "2024-02-30 12:00:00", "yesterday"}) {
        // Clearing per pass lets the size check below count the lines of this text alone.
        log.ClearRecent();
        EXPECT_EQ(DateTime::Offline(text, clock), 0) << text;
        const auto lines = log.Recent();
        // ASSERT leaves the test on failure, which protects the lines[0] accesses that follow.
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].level, engine::Log::Level::Warning);
        EXPECT_NE(lines[0].text.find(text), std::string::npos) << lines[0].text;
    }
}

TEST(StringTest, ToTextMakesTheLabelShowExactlyTheContent) {
    engine::Label label("old");
    GameUtilities::String::ToText(label, "12.3K");
    EXPECT_EQ(label.Text(), "12.3K");
    // Setting the same content twice must leave it unchanged, neither appended nor cleared.
    GameUtilities::String::ToText(label, "12.3K");
    EXPECT_EQ(label.Text(), "12.3K");
    GameUtilities::String::ToText(label, "");
    EXPECT_EQ(label.Text(), "");
}

}  // namespace

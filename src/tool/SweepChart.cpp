/*
 * Draws one fixed-size SVG page straight to the stream. SweepChart::Write first has MakeFrame
 * settle the x of each value and the decades of the time scale, then Axes lays down the plot area,
 * grid and labels, and then each series goes on top with its bars, dots, line and legend entry.
 * Grid and points both get their height from Frame::Y, so a change to the scale there moves them
 * together. Text handed in by the caller passes through Escape before it reaches the page.
 */
#include "tool/SweepChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tool {

namespace {

constexpr double kWidth = 960.0;
constexpr double kHeight = 540.0;
constexpr double kLeft = 80.0;
constexpr double kRight = 300.0;  // room for the legend
constexpr double kTop = 50.0;
constexpr double kBottom = 50.0;
constexpr const char* kInk = "#3A2A1E";
// The autoplay chart's colours first, then more of the same warm family.
constexpr std::array<const char*, 10> kColours{"#2E9C9C", "#E8553D", "#7A4A2A", "#F2B632",
                                               "#5B7DB1", "#8E5BA8", "#3E8E41", "#C8824A",
                                               "#D14F8E", "#6B6B6B"};
// Times are drawn on a log scale of minutes from here, so a milestone at 0 s sits on the floor.
constexpr double kLowestMinutes = 0.1;

// Works one character at a time from the input, so the & of an entity just written is not escaped
// again. Single quotes pass through, so an attribute holding this text must stand in double
// quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The whole text must be a number: "12" gives 12, while "12 h" and empty text give none.
// from_chars also accepts "inf" and "nan"; they are turned away because they have no place on an
// axis.
std::optional<double> AsNumber(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The mapping from data to page coordinates. highDecade must stay above lowDecade, as Y divides by
// their difference; lowDecade of -1 is the logarithm of kLowestMinutes.
struct Frame {
    std::vector<double> xs;  // plot x of each value
    int lowDecade = -1;
    int highDecade = 1;

    // SVG's y grows downwards, so the share is taken off the bottom edge. With decades -1 to 1, 60
    // s is decade 0, share 0.5 and y 270; 600 s is decade 1, share 1 and y 50, the top edge. The
    // clamp keeps log10 away from zero.
    double Y(double seconds) const {
        const double decade = std::log10(std::max(seconds / 60.0, kLowestMinutes));
        const double share = (decade - lowDecade) / (highDecade - lowDecade);
        return kHeight - kBottom - share * (kHeight - kTop - kBottom);
    }
};

Frame MakeFrame(const std::vector<std::string>& values,
                const std::vector<SweepChart::Series>& series) {
    Frame frame;
    // Values keep 30 units clear of both sides of the plot, here x 110 to 630, so the sideways
    // nudge of the bars has room.
    const double left = kLeft + 30.0;
    const double width = kWidth - kRight - 30.0 - left;
    std::vector<double> numbers;
    for (const std::string& value : values) {
        if (const auto number = AsNumber(value)) {
            numbers.push_back(*number);
        }
    }
    // The order of these tests matters: the size check comes before the dereferences, which need a
    // non-empty list. Requiring the largest to exceed the smallest keeps the division by high -
    // low below from being one by zero.
    const bool scaled = numbers.size() == values.size() && values.size() > 1 &&
                        *std::max_element(numbers.begin(), numbers.end()) >
                            *std::min_element(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Without a scale the values are spread evenly, and a lone one sits in the middle. To
        // scale, 1, 2 and 10 get shares 0, 1/9 and 1, so x is 110, about 167.8 and 630.
        double share = values.size() > 1 ? static_cast<double>(i) / (values.size() - 1) : 0.5;
        if (scaled) {
            const double low = *std::min_element(numbers.begin(), numbers.end());
            const double high = *std::max_element(numbers.begin(), numbers.end());
            share = (numbers[i] - low) / (high - low);
        }
        frame.xs.push_back(left + share * width);
    }
    // Starting at one minute keeps the top decade at 0 or more even when no point exists. A latest
    // time of 1500 s is 25 minutes, whose logarithm of about 1.4 rounds up to 2, so the axis ends
    // at 100 minutes.
    double top = 60.0;
    for (const SweepChart::Series& line : series) {
        for (const auto& point : line.points) {
            if (point) {
                top = std::max(top, point->high);
            }
        }
    }
    frame.highDecade = std::max(static_cast<int>(std::ceil(std::log10(top / 60.0))), 0);
    return frame;
}

void Axes(std::ostream& out, const Frame& frame, const std::vector<std::string>& values,
          const std::string& title) {
    const double bottom = kHeight - kBottom;
    out << fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#FFF4E0\" stroke=\"{}\"/>\n",
        kLeft, kTop, kWidth - kLeft - kRight, bottom - kTop, kInk);
    // One grid line a decade, labelled in the unit that suits it: decades -1 to 2 read 6 s, 1 min,
    // 10 min and 1.66667 h.
    for (int decade = frame.lowDecade; decade <= frame.highDecade; ++decade) {
        const double minutes = std::pow(10.0, decade);
        const double y = frame.Y(minutes * 60.0);
        const std::string label = minutes >= 60.0  ? fmt::format("{:g} h", minutes / 60.0)
                                  : minutes >= 1.0 ? fmt::format("{:g} min", minutes)
                                                   : fmt::format("{:g} s", minutes * 60.0);
        out << fmt::format(
            "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#C8824A\" "
            "stroke-opacity=\"0.3\"/>\n<text x=\"{}\" y=\"{:.1f}\" "
            "text-anchor=\"end\">{}</text>\n",
            kLeft, y, kWidth - kRight, y, kLeft - 6, y + 4, label);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n",
                           frame.xs[i], bottom + 18, Escape(values[i]));
    }
    out << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n",
                       (kLeft + kWidth - kRight) / 2, kHeight - 10, Escape(title));
    out << fmt::format(
        "<text x=\"{}\" y=\"30\">time of play (log): median, and earliest to latest over the "
        "runs</text>\n",
        kLeft);
}

}  // namespace

void SweepChart::Write(std::ostream& out, const std::string& title,
                       const std::vector<std::string>& values, const std::vector<Series>& series) {
    const Frame frame = MakeFrame(values, series);
    out << fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {} {}\" width=\"{}\" "
        "height=\"{}\" font-family=\"sans-serif\" font-size=\"12\" fill=\"{}\">\n",
        kWidth, kHeight, kWidth, kHeight, kInk);
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    Axes(out, frame, values, title);
    for (std::size_t s = 0; s < series.size(); ++s) {
        // Colours repeat after the tenth series.
        const char* colour = kColours[s % kColours.size()];
        // Nudged apart so bars of one value do not hide each other.
        const double nudge = (static_cast<double>(s) - (series.size() - 1) / 2.0) * 3.0;
        std::string points;
        // Stops at the shorter of the two lists, so a series with more points than there are
        // values does not read past the frame.
        for (std::size_t i = 0; i < series[s].points.size() && i < frame.xs.size(); ++i) {
            const auto& point = series[s].points[i];
            // A value that no run reached gets no bar or dot, and the line joins its neighbours
            // straight across the gap.
            if (!point) {
                continue;
            }
            const double x = frame.xs[i] + nudge;
            out << fmt::format(
                "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\" "
                "stroke-opacity=\"0.5\" stroke-width=\"2\"/>\n"
                "<circle cx=\"{0:.1f}\" cy=\"{4:.1f}\" r=\"3\" fill=\"{3}\"/>\n",
                x, frame.Y(point->low), frame.Y(point->high), colour, frame.Y(point->median));
            points += fmt::format("{:.1f},{:.1f} ", x, frame.Y(point->median));
        }
        out << fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", colour,
            points);
        // Legend entries stand 16 units apart to the right of the plot, one for each series, even
        // for one without a single point.
        const double y = kTop + 14.0 + 16.0 * static_cast<double>(s);
        out << fmt::format(
            "<rect x=\"{}\" y=\"{:.1f}\" width=\"12\" height=\"4\" fill=\"{}\"/>\n"
            "<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\">{}</text>\n",
            kWidth - kRight + 14, y - 4, colour, kWidth - kRight + 32, y,
            Escape(series[s].milestone));
    }
    out << "</svg>\n";
}

}  // namespace tool

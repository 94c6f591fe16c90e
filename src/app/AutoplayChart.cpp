/*
 * Turns the rows and milestones of a run into one SVG document written to a stream. Write first
 * has MakeFrame find the ranges of the data, and that fixed frame then maps hours, income and
 * floors to pixels for everything drawn, so axes, marks and curves line up. Elements are written
 * back to front, since SVG paints later ones over earlier ones.
 */
#include "app/AutoplayChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {

// Sizes are in SVG units. The margins leave a plot 820 wide and 450 high, from x 80 to 900 and y
// 40 to 490.
constexpr double kWidth = 960.0;
constexpr double kHeight = 540.0;
constexpr double kLeft = 80.0;
constexpr double kRight = 60.0;
constexpr double kTop = 40.0;
constexpr double kBottom = 50.0;
// Shared by each curve and its legend entry, so the two cannot drift apart.
constexpr const char* kIdleColour = "#2E9C9C";
constexpr const char* kEarnedColour = "#E8553D";
constexpr const char* kFloorsColour = "#7A4A2A";
constexpr const char* kInk = "#3A2A1E";

// SVG's y grows downwards, so both vertical scales subtract from the bottom edge at 490. `hours`
// and `maxFloor` must be above zero and `highDecade` above `lowDecade`, or the divisions fail;
// MakeFrame sees to that.
struct Frame {
    double hours = 1.0;
    int lowDecade = 0;
    int highDecade = 1;
    int32_t maxFloor = 1;

    // Takes seconds of play. On a 10-hour frame, 18000 seconds is halfway: 80 + 0.5 * 820 = 490.
    double X(double played) const {
        return kLeft + (played / 3600.0) / hours * (kWidth - kLeft - kRight);
    }
    double IncomeY(double income) const {
        // Income below the lowest decade is raised to it, which keeps log10 away from zero. With
        // decades 0 to 4, an income of 100 has a share of 0.5 and lands at 490 - 225 = 265.
        const double decade = std::log10(std::max(income, std::pow(10.0, lowDecade)));
        const double share = (decade - lowDecade) / (highDecade - lowDecade);
        return kHeight - kBottom - share * (kHeight - kTop - kBottom);
    }
    double FloorY(double floors) const {
        return kHeight - kBottom - floors / maxFloor * (kHeight - kTop - kBottom);
    }
};

// Zero and non-finite incomes are left out of the range, as a log scale has no place for them.
// Incomes from 3 to 4500 give decades 0 to 4.
Frame MakeFrame(const std::vector<AutoplayRecorder::Row>& rows, int32_t maxFloor) {
    Frame frame;
    frame.maxFloor = std::max(maxFloor, 1);
    double top = 1.0;
    // Stands for "no income seen"; if it is still there after the loop, the low decade falls back
    // to 0.
    double bottom = 1e300;
    for (const AutoplayRecorder::Row& row : rows) {
        frame.hours = std::max(frame.hours, row.played / 3600.0);
        for (double income : {row.idleIncome, row.earnedIncome}) {
            if (income > 0.0 && std::isfinite(income)) {
                top = std::max(top, income);
                bottom = std::min(bottom, income);
            }
        }
    }
    // Rounds up to whole hours, so a run of 2.3 hours gets an axis of 3. The default of 1 keeps a
    // short or empty run from collapsing.
    frame.hours = std::ceil(frame.hours);
    frame.highDecade = static_cast<int>(std::ceil(std::log10(top)));
    frame.lowDecade = bottom < 1e300 ? static_cast<int>(std::floor(std::log10(bottom))) : 0;
    // When all incomes are exactly 1, both decades come out as 0; the top is moved up by one so
    // that IncomeY does not divide by zero.
    if (frame.highDecade <= frame.lowDecade) {
        frame.highDecade = frame.lowDecade + 1;
    }
    return frame;
}

// Builds the point list of one polyline. An income that cannot be shown on the log scale is
// dropped, and the curve then joins its neighbours directly; floor counts are linear, so a zero is
// drawn. No rows give an empty list.
std::string Line(const std::vector<AutoplayRecorder::Row>& rows, const Frame& frame,
                 double (*value)(const AutoplayRecorder::Row&), bool floors) {
    std::string points;
    for (const AutoplayRecorder::Row& row : rows) {
        const double v = value(row);
        if (!floors && !(v > 0.0 && std::isfinite(v))) {
            continue;
        }
        const double y = floors ? frame.FloorY(v) : frame.IncomeY(v);
        points += fmt::format("{:.1f},{:.1f} ", frame.X(row.played), y);
    }
    return points;
}

void Axes(std::ostream& out, const Frame& frame) {
    const double bottom = kHeight - kBottom;
    out << fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#FFF4E0\" stroke=\"{}\"/>\n",
        kLeft, kTop, kWidth - kLeft - kRight, bottom - kTop, kInk);
    // One grid line with its label per power of ten, both ends included. The 4 added to the
    // label's y moves the text baseline down so the digits sit centred on the line.
    for (int decade = frame.lowDecade; decade <= frame.highDecade; ++decade) {
        const double y = frame.IncomeY(std::pow(10.0, decade));
        out << fmt::format(
            "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#C8824A\" "
            "stroke-opacity=\"0.3\"/>\n<text x=\"{}\" y=\"{:.1f}\" "
            "text-anchor=\"end\">1e{}</text>\n",
            kLeft, y, kWidth - kRight, y, kLeft - 6, y + 4, decade);
    }
    // Aims at about six labels: 30 floors give steps of 5. Below 6 the division yields 0, and the
    // lower limit of 1 keeps the loop moving.
    const int floorStep = std::max(frame.maxFloor / 6, 1);
    for (int floor = 0; floor <= frame.maxFloor; floor += floorStep) {
        out << fmt::format("<text x=\"{}\" y=\"{:.1f}\">{}</text>\n", kWidth - kRight + 6,
                           frame.FloorY(floor) + 4, floor);
    }
    // The same idea with about twelve labels: 30 hours are marked every 2, and anything under 24
    // every hour.
    const int hourStep = std::max(static_cast<int>(frame.hours / 12.0), 1);
    for (int hour = 0; hour <= static_cast<int>(frame.hours); hour += hourStep) {
        out << fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n",
                           frame.X(hour * 3600.0), bottom + 18, hour);
    }
    out << fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">hours of play</text>\n",
                       (kLeft + kWidth - kRight) / 2, kHeight - 10);
    out << fmt::format(
        "<text x=\"{}\" y=\"24\">income per second (log)</text>\n"
        "<text x=\"{}\" y=\"24\" text-anchor=\"end\">floors</text>\n",
        kLeft, kWidth - 10);
}

}  // namespace

void AutoplayChart::Write(std::ostream& out, const std::vector<AutoplayRecorder::Row>& rows,
                          const std::vector<AutoplayRecorder::Milestone>& milestones,
                          int32_t maxFloor) {
    const Frame frame = MakeFrame(rows, maxFloor);
    out << fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {} {}\" width=\"{}\" "
        "height=\"{}\" font-family=\"sans-serif\" font-size=\"12\" fill=\"{}\">\n",
        kWidth, kHeight, kWidth, kHeight, kInk);
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    Axes(out, frame);
    for (const AutoplayRecorder::Milestone& milestone : milestones) {
        // Only barriers, recognised by the word "cleared" in the name, and the last floor are
        // marked. Renaming those milestones in the recorder would silently drop their lines here.
        const bool barrier = milestone.name.find("cleared") != std::string::npos;
        if (!barrier && milestone.name != AutoplayRecorder::kLastFloor) {
            continue;
        }
        const double x = frame.X(milestone.played);
        // The label turns by -90 degrees around its own anchor, 12 right of the line and 120 below
        // the top edge, so it reads upwards beside the line.
        out << fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{}\" x2=\"{:.1f}\" y2=\"{}\" stroke=\"#F2B632\" "
            "stroke-dasharray=\"4 3\"/>\n<text x=\"{:.1f}\" y=\"{}\" font-size=\"10\" "
            "transform=\"rotate(-90 {:.1f} {})\">{}</text>\n",
            x, kTop, x, kHeight - kBottom, x + 12, kTop + 120, x + 12, kTop + 120, milestone.name);
    }
    // Earned income goes first, so the idle curve stays visible where the two overlap. The lambdas
    // capture nothing, which lets them pass as the plain function pointer Line expects.
    out << fmt::format(
        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", kEarnedColour,
        Line(
            rows, frame, [](const AutoplayRecorder::Row& r) { return r.earnedIncome; }, false));
    out << fmt::format(
        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", kIdleColour,
        Line(
            rows, frame, [](const AutoplayRecorder::Row& r) { return r.idleIncome; }, false));
    out << fmt::format(
        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" stroke-dasharray=\"6 3\" "
        "points=\"{}\"/>\n",
        kFloorsColour,
        Line(
            rows, frame,
            [](const AutoplayRecorder::Row& r) { return static_cast<double>(r.floors); }, true));
    // The placeholders are numbered because the three legend entries share one y, argument 1.
    out << fmt::format(
        "<g font-size=\"13\"><text x=\"{0}\" y=\"{1}\" fill=\"{2}\">earned /s</text>"
        "<text x=\"{3}\" y=\"{1}\" fill=\"{4}\">idle /s</text>"
        "<text x=\"{5}\" y=\"{1}\" fill=\"{6}\">floors</text></g>\n",
        kLeft + 10, kTop + 18, kEarnedColour, kLeft + 90, kIdleColour, kLeft + 150, kFloorsColour);
    out << "</svg>\n";
}

}  // namespace app

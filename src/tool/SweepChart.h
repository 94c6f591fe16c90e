#pragma once
// One chart of a sweep as SVG, in the autoplay chart's colours: the time of play at which
// each milestone came against the values of one varied field, the median over the runs of a
// value as a point on a line and the spread from the earliest to the latest as a bar.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tool {

class SweepChart {
public:
    struct Point {
        double low = 0.0;  // seconds of play: earliest, median and latest of the runs
        double median = 0.0;
        double high = 0.0;
    };
    struct Series {
        std::string milestone;
        std::vector<std::optional<Point>> points;  // one per value; none when no run got there
    };

    // `values` label the x axis; when every one is a number they are placed to scale.
    static void Write(std::ostream& out, const std::string& title,
                      const std::vector<std::string>& values, const std::vector<Series>& series);
};

}  // namespace tool

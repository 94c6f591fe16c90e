#pragma once
// Draws an autoplay run as an SVG chart: idle and earned income per second on a log scale on
// the left axis and the number of floors on the right, against hours of play, with the
// barriers and the last floor marked.

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/AutoplayRecorder.h"

namespace app {

class AutoplayChart {
public:
    static void Write(std::ostream& out, const std::vector<AutoplayRecorder::Row>& rows,
                      const std::vector<AutoplayRecorder::Milestone>& milestones, int32_t maxFloor);
};

}  // namespace app

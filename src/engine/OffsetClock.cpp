#include "engine/OffsetClock.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

// Far enough for any absence worth playing, near enough that a time point cannot overflow.
constexpr double kLimitSeconds = 100.0 * 365.25 * 24 * 3600;

}  // namespace

bool OffsetClock::Advance(std::chrono::duration<double> by) {
    const double total = std::chrono::duration<double>(offset_).count() + by.count();
    if (!std::isfinite(by.count()) || std::abs(total) > kLimitSeconds) {
        Log::Current().Error(fmt::format("Clock: a move of {} s is refused", by.count()));
        return false;
    }
    // Kept in the clock's own ticks, so many small moves add up without rounding drift.
    offset_ += std::chrono::duration_cast<WallTime::duration>(by);
    return true;
}

}  // namespace engine

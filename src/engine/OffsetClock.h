#pragma once
// A wall clock that runs with another clock but can be set ahead or back by any amount, so a
// scripted run can play time spent away (or a clock turned back) without waiting for it.

#include <chrono>

#include "engine/Clock.h"

namespace engine {

class OffsetClock final : public Clock {
public:
    // `base` must outlive this clock.
    explicit OffsetClock(const Clock& base) : base_(base) {}

    WallTime Now() const override { return base_.Now() + offset_; }

    // Moves the clock by `by` on top of earlier moves; negative sets it back. False, with a
    // log line, for a move that is not a number or would take the clock more than a century
    // away from its base: the clock stays where it was.
    bool Advance(std::chrono::duration<double> by);
    std::chrono::duration<double> Offset() const { return offset_; }

private:
    const Clock& base_;
    WallTime::duration offset_{0};
};

}  // namespace engine

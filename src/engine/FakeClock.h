#pragma once
// A wall clock that only moves when told to: tests and the autoplay tool set it forward (or
// back) to play absences, clock changes and day boundaries without waiting.

#include <chrono>

#include "engine/Clock.h"

namespace engine {

class FakeClock final : public Clock {
public:
    explicit FakeClock(WallTime start) : now_(start) {}

    WallTime Now() const override { return now_; }
    void Set(WallTime now) { now_ = now; }
    void Advance(std::chrono::duration<double> by) {
        now_ += std::chrono::duration_cast<WallTime::duration>(by);
    }

private:
    WallTime now_;
};

}  // namespace engine

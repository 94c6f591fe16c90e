#pragma once
// The wall clock the game measures time away with. Components receive a Clock from the scene
// and never read the system time themselves, so tests can swap in a FakeClock.

#include <chrono>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
};

}  // namespace engine

/*
 * Gives the system's current wall time on each call.
 */
#include "engine/SystemClock.h"

namespace engine {

WallTime SystemClock::Now() const {
    return std::chrono::system_clock::now();
}

}  // namespace engine

#include "engine/LoopTime.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LoopTime::BeginFrame(double realSeconds) {
    ++frame_;
    if (paused_) {
        deltaTime_ = 0.0;
        return;
    }
    if (fixedStep_) {
        deltaTime_ = *fixedStep_;
    } else if (!std::isfinite(realSeconds) || realSeconds < 0.0) {
        // A clock that jumped back gives no time rather than negative time.
        deltaTime_ = 0.0;
    } else {
        deltaTime_ = std::min(realSeconds, maxDelta_);
    }
    total_ += deltaTime_;
}

}  // namespace engine

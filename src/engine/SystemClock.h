#pragma once
// The real wall clock. Only the scene creates one and hands it to components as a Clock;
// local time is applied when a time is turned into text (TimeText).

#include "engine/Clock.h"

namespace engine {

class SystemClock final : public Clock {
public:
    WallTime Now() const override;
};

}  // namespace engine

#pragma once
// A cook in the dining room who is only there for the looks: he goes from one cooking pose to
// another every few seconds, never the same one twice in a row.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"

namespace engine {
class TaskScheduler;
}

namespace production {

class RandomChef : public engine::Component {
public:
    static constexpr std::array<std::string_view, 4> animations{"Making_01", "Making_02",
                                                                "Making_03", "Making_04"};

    // `random` picks the poses: a source for looks, never the game state's. Both must outlive
    // the cook.
    RandomChef(engine::TaskScheduler& tasks, engine::Random& random);

    // Seconds per pose (set on the view).
    int32_t changeTime = 4;
    // The pose played last.
    int32_t lastIndex = 0;
    // The figure; the first one on the cook's node or below it when left unwired.
    engine::SkeletonAnimation* animator = nullptr;

    // Takes the figure and starts the poses. Once.
    void Start();
    void SetSpeed(int value);

private:
    engine::Task PoseCycle();

    engine::TaskGroup tasks_;
    engine::Random& random_;
    bool started_ = false;
};

}  // namespace production

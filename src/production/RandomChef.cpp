/*
 * Plays a looping pose, waits and picks another, in an endless task that Start launches once.
 */
#include "production/RandomChef.h"

#include "engine/Node.h"
#include "engine/TaskWaits.h"

namespace production {

RandomChef::RandomChef(engine::TaskScheduler& tasks, engine::Random& random)
    : tasks_(tasks), random_(random) {}

void RandomChef::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    if (!animator) {
        animator = GetNode().GetComponentInChildren<engine::SkeletonAnimation>();
    }
    tasks_.Start(PoseCycle());
}

void RandomChef::SetSpeed(int value) {
    if (animator) {
        animator->SetSpeed(static_cast<float>(value));
    }
}

// changeTime is read once, when the task begins, so setting it later does not alter the pace.
// Because lastIndex starts at 0, the first pose played is not the first in the list unless
// lastIndex is set beforehand.
engine::Task RandomChef::PoseCycle() {
    const engine::Seconds waitForSeconds{static_cast<double>(changeTime)};
    const auto count = static_cast<int32_t>(animations.size());
    for (;;) {
        int32_t index = random_.Range(0, count);
        while (index == lastIndex) {
            index = random_.Range(0, count);
        }
        lastIndex = index;
        if (animator) {
            animator->Play(animations[static_cast<std::size_t>(index)], true);
        }
        co_await waitForSeconds;
    }
}

}  // namespace production

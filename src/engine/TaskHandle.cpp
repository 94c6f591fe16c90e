/*
 * A task that is running is only flagged to stop, since destroying a coroutine frame that is not
 * suspended is undefined; otherwise Stop destroys it at once.
 */
#include "engine/TaskHandle.h"

#include "engine/TaskState.h"

namespace engine {

bool TaskHandle::IsRunning() const {
    auto state = state_.lock();
    return state && state->Alive() && !state->finished;
}

void TaskHandle::Stop() {
    auto state = state_.lock();
    if (!state || !state->Alive()) {
        return;
    }
    if (state->running) {
        state->stopRequested = true;
    } else {
        state->DestroyFrame();
    }
}

}  // namespace engine

/*
 * Destroys coroutine frames with their Task and switches between child and parent by returning the
 * handle to resume, so nesting does not deepen the stack.
 */
#include "engine/Task.h"

#include "engine/TaskState.h"

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying the source keeps one frame from being destroyed twice.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.continuation) {
        return promise.continuation;
    }
    // Reached only without a waiting parent, so nested tasks leave the shared state unfinished.
    if (promise.state) {
        promise.state->finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::NestedAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}

}  // namespace engine

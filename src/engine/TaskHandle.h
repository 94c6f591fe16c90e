#pragma once
// Refers to a started frame task without owning it: lets its starter ask whether it still
// runs and stop it. Stopping a task that already ended does nothing.

#include <memory>

namespace engine {

struct TaskState;

class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> state) : state_(std::move(state)) {}

    bool IsRunning() const;

    // Ends the task at its current suspension point, running its destructors. A task that
    // stops itself ends when it next suspends.
    void Stop();

private:
    std::weak_ptr<TaskState> state_;
};

}  // namespace engine

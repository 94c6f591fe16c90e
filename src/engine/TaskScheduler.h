#pragma once
// Resumes frame tasks once per frame, in the order they were started, each when its wait is
// over. The main loop owns one; components start tasks through a TaskGroup so that a task
// never outlives the component it belongs to.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/LoopTime.h"
#include "engine/Task.h"
#include "engine/TaskHandle.h"
#include "engine/TaskState.h"

namespace engine {

class TaskScheduler {
public:
    explicit TaskScheduler(const LoopTime& time) : time_(time) {}
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Runs the task up to its first wait and keeps it until it ends or is stopped.
    TaskHandle Start(Task task);

    // Resumes every task whose wait is over. Tasks started during the tick wait for the next.
    void Tick();

    // Tasks that have not ended yet.
    std::size_t Count() const;

    const LoopTime& Time() const { return time_; }

private:
    bool WaitIsOver(const TaskState& state) const;
    void Resume(TaskState& state);

    const LoopTime& time_;
    std::vector<std::shared_ptr<TaskState>> tasks_;
};

}  // namespace engine

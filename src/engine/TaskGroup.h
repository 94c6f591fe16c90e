#pragma once
// The tasks of one owner. A component keeps a TaskGroup as a member and starts its tasks
// through it; when the component goes, every task it started ends with it.

#include <vector>

#include "engine/Task.h"
#include "engine/TaskHandle.h"

namespace engine {

class TaskScheduler;

class TaskGroup {
public:
    explicit TaskGroup(TaskScheduler& scheduler) : scheduler_(&scheduler) {}
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() { StopAll(); }

    TaskHandle Start(Task task);
    void StopAll();

private:
    TaskScheduler* scheduler_;
    std::vector<TaskHandle> handles_;
};

}  // namespace engine

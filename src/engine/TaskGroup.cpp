#include "engine/TaskGroup.h"

#include <algorithm>

#include "engine/TaskScheduler.h"

namespace engine {

TaskHandle TaskGroup::Start(Task task) {
    // Forget handles of tasks that already ended, so a long-lived owner does not pile them up.
    std::erase_if(handles_, [](const TaskHandle& h) { return !h.IsRunning(); });
    TaskHandle handle = scheduler_->Start(std::move(task));
    handles_.push_back(handle);
    return handle;
}

void TaskGroup::StopAll() {
    // Move out first: stopping may run destructors that start or stop other tasks.
    std::vector<TaskHandle> handles = std::move(handles_);
    handles_.clear();
    for (TaskHandle& handle : handles) {
        handle.Stop();
    }
}

}  // namespace engine

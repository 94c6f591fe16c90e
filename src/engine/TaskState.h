#pragma once
// What the scheduler knows of one top-level task: its coroutine frame, the point to resume
// and what that point waits for. Shared by the scheduler (owner) and handles (observers).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class TaskScheduler;

struct TaskState {
    enum class Wait { None, NextFrame, Seconds, Until };

    TaskScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;         // owned; null once the task has ended
    std::coroutine_handle<> resumePoint;  // innermost suspended frame
    Wait wait = Wait::None;
    uint64_t waitFrame = 0;  // frame in which the wait began
    double wakeAt = 0.0;     // game time, for Wait::Seconds
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState() { DestroyFrame(); }

    bool Alive() const { return static_cast<bool>(root); }

    // Ends the task now: every frame of it is destroyed, running its locals' destructors.
    void DestroyFrame() {
        condition = nullptr;
        if (root) {
            auto frame = std::exchange(root, {});
            resumePoint = {};
            frame.destroy();
        }
    }
};

}  // namespace engine

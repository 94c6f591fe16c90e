#include "engine/TaskScheduler.h"

#include <algorithm>

#include "engine/TaskWaits.h"

namespace engine {

namespace {

// Game time is a sum of frame deltas; a wait of exactly n frames must not miss by rounding.
constexpr double kTimeSlack = 1e-9;

TaskState& StateOf(Task::Handle waiting) {
    return *waiting.promise().state;
}

void BeginWait(TaskState& state, std::coroutine_handle<> waiting, TaskState::Wait kind) {
    state.resumePoint = waiting;
    state.wait = kind;
    state.waitFrame = state.scheduler->Time().Frame();
}

}  // namespace

void NextFrame::await_suspend(Task::Handle waiting) const noexcept {
    BeginWait(StateOf(waiting), waiting, TaskState::Wait::NextFrame);
}

void Seconds::await_suspend(Task::Handle waiting) const noexcept {
    TaskState& state = StateOf(waiting);
    BeginWait(state, waiting, TaskState::Wait::Seconds);
    state.wakeAt = state.scheduler->Time().Now() + seconds;
}

void Until::await_suspend(Task::Handle waiting) const {
    TaskState& state = StateOf(waiting);
    BeginWait(state, waiting, TaskState::Wait::Until);
    state.condition = condition;
}

TaskScheduler::~TaskScheduler() {
    // Frames may hold handles into each other's owners; end them all before any state goes.
    for (auto& state : tasks_) {
        state->DestroyFrame();
    }
}

TaskHandle TaskScheduler::Start(Task task) {
    auto state = std::make_shared<TaskState>();
    Task::Handle root = task.Release();
    if (!root) {
        return {};
    }
    state->scheduler = this;
    state->root = root;
    state->resumePoint = root;
    root.promise().state = state.get();
    tasks_.push_back(state);
    Resume(*state);
    return TaskHandle(state);
}

void TaskScheduler::Tick() {
    // Only tasks that existed when the tick began; a task started now waits for the next one.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TaskState> state = tasks_[i];  // tasks_ may grow while this one runs
        if (state->Alive() && WaitIsOver(*state)) {
            Resume(*state);
        }
    }
    std::erase_if(tasks_, [](const std::shared_ptr<TaskState>& s) { return !s->Alive(); });
}

std::size_t TaskScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return s->Alive(); }));
}

bool TaskScheduler::WaitIsOver(const TaskState& state) const {
    if (time_.Frame() <= state.waitFrame) {
        return false;
    }
    switch (state.wait) {
        case TaskState::Wait::NextFrame:
            return true;
        case TaskState::Wait::Seconds:
            return time_.Now() + kTimeSlack >= state.wakeAt;
        case TaskState::Wait::Until:
            return !state.condition || state.condition();
        case TaskState::Wait::None:
            return false;
    }
    return false;
}

void TaskScheduler::Resume(TaskState& state) {
    state.wait = TaskState::Wait::None;
    state.condition = nullptr;
    state.running = true;
    state.resumePoint.resume();
    state.running = false;
    // A task that ended, or was stopped while it ran, is destroyed at this suspension point.
    if (state.finished || state.stopRequested) {
        state.DestroyFrame();
    }
}

}  // namespace engine

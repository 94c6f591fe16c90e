#pragma once
// A frame task: a coroutine that waits in game time (a frame, some seconds, a condition) and
// is resumed by the TaskScheduler once its wait is over. Tasks start lazily: a TaskGroup
// starts a top-level task, and a task that awaits another runs it to its end before going on.
//
// Keep coroutine parameters by value: references dangle across suspension points.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct TaskState;

class Task {
public:
    struct promise_type {
        TaskState* state = nullptr;            // the top-level task this frame runs under
        std::coroutine_handle<> continuation;  // the awaiting task, for a nested task

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept { return FinalAwaiter{}; }
        void return_void() noexcept {}
        // Game code does not throw; a task that does is a programming error worth a crash.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // Awaiting a task runs it inside the awaiting one, sharing its wait and its stop.
    auto operator co_await() && noexcept { return NestedAwaiter{handle_}; }

    // Hands the coroutine frame over to a new owner (the scheduler).
    Handle Release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Task(Handle handle) : handle_(handle) {}

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Handle handle_;
};

}  // namespace engine

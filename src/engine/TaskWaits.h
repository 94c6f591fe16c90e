#pragma once
// The three things a frame task can wait for: the next frame, some seconds of game time, or a
// condition that the scheduler checks once a frame. Each is a small reusable value.

#include <functional>

#include "engine/Task.h"

namespace engine {

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame at which `seconds` of game time have passed.
struct Seconds {
    double seconds = 0.0;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, else in the first frame it holds.
// Build the lambda before the co_await expression: GCC 12 mis-compiles a capturing lambda
// written inside it.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Task::Handle waiting) const;
    void await_resume() const noexcept {}
};

}  // namespace engine

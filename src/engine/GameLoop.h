#pragma once
// One frame of the game, in a fixed order: advance game time, update the shown components,
// move the web requests on, resume the frame tasks whose waits are over, delete what was
// destroyed. The window program feeds it real time; headless runs and tests step it with a
// fixed frame time.

#include <cstdint>

#include "engine/LoopTime.h"
#include "engine/Scene.h"
#include "engine/TaskScheduler.h"

namespace engine {

class WebClient;

class GameLoop {
public:
    explicit GameLoop(Scene& scene) : scene_(scene) {}

    LoopTime& Time() { return time_; }
    const LoopTime& Time() const { return time_; }
    TaskScheduler& Tasks() { return tasks_; }

    // Polled every frame before the tasks run, so a task waiting for a request resumes in
    // the frame its answer arrived. Not owned; null (the default) polls nothing.
    void SetWebClient(WebClient* web) { web_ = web; }

    // One frame after `realSeconds` of real time (ignored in fixed-step mode).
    void Step(double realSeconds);

    // `frames` fixed-step frames of `frameSeconds` each.
    void RunFixedFrames(uint64_t frames, double frameSeconds = 1.0 / 60.0);

private:
    Scene& scene_;
    LoopTime time_;
    TaskScheduler tasks_{time_};
    WebClient* web_ = nullptr;
};

}  // namespace engine

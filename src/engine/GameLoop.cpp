/*
 * Runs single frames over the scene, web client and tasks, or a batch at a fixed step.
 */
#include "engine/GameLoop.h"

#include "engine/WebClient.h"

namespace engine {

void GameLoop::Step(double realSeconds) {
    time_.BeginFrame(realSeconds);
    scene_.Update(time_.DeltaTime());
    if (web_ != nullptr) {
        web_->Poll();
    }
    tasks_.Tick();
    scene_.FlushDestroyed();
}

void GameLoop::RunFixedFrames(uint64_t frames, double frameSeconds) {
    // Restored after the batch, so the caller's timing mode survives it.
    const auto previous = time_.FixedStep();
    time_.SetFixedStep(frameSeconds);
    for (uint64_t i = 0; i < frames; ++i) {
        Step(frameSeconds);
    }
    time_.SetFixedStep(previous);
}

}  // namespace engine

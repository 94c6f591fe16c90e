#pragma once
// Game time as the main loop sees it: the delta of the current frame, the total game time and
// the frame number. The loop feeds it the real time that passed; headless runs and tests use a
// fixed step so every run is the same, and while the game is paused game time stands still.

#include <cstdint>
#include <optional>

namespace engine {

class LoopTime {
public:
    // A fixed step makes every frame advance exactly `step` seconds, whatever really passed.
    void SetFixedStep(std::optional<double> step) { fixedStep_ = step; }
    std::optional<double> FixedStep() const { return fixedStep_; }

    // Paused frames still count, but carry no game time (the game is in the background).
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // Starts the next frame after `realSeconds` of real time.
    void BeginFrame(double realSeconds);

    double DeltaTime() const { return deltaTime_; }
    double Now() const { return total_; }
    uint64_t Frame() const { return frame_; }

private:
    std::optional<double> fixedStep_;
    // A long stall (a debugger, a suspended laptop) must not become one giant frame.
    double maxDelta_ = 0.25;
    bool paused_ = false;
    double deltaTime_ = 0.0;
    double total_ = 0.0;
    uint64_t frame_ = 0;
};

}  // namespace engine

#pragma once
// The whole game scene as the headless program runs it, on a data folder of its own holding a
// prepared save: fake wall clock, fixed frame time, seeded draws, ads that end by themselves,
// no loading screen. Benchmarks time its frames and its parts.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "FullTowerSave.h"
#include "app/GameScene.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"

namespace bench {

class HeadlessGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Stores the save of `shape`, starts the game on it and plays `warmUpSeconds`, so every
    // worker is under way. Check Error() before use.
    explicit HeadlessGame(FullTowerSave::Shape shape, double warmUpSeconds = 30.0);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Empty when the game runs on the prepared save.
    const std::string& Error() const { return error_; }

    app::GameScene& Game() { return *game_; }
    void Frame() { game_->Step(kFrame); }
    void Play(double seconds);

    // Every cook, the cabin and every waiter is busy, and every station has its manager.
    bool AllWorking() const;
    // The counter has taken money since the game started.
    bool Earned() const;
    int Cooks() const;
    int Waiters() const;
    // Nodes in the whole scene.
    int NodeCount() const;

private:
    std::filesystem::path folder_;
    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
    engine::FakeClock clock_{std::chrono::system_clock::now()};
    engine::RecordingAudio audio_;
    std::unique_ptr<app::GameScene> game_;
    std::string error_;
    double startCash_ = 0.0;
};

}  // namespace bench

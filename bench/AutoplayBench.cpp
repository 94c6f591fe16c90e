// How fast the autoplay tool plays the top of the tower: the real scene headless on a save
// with every floor built and every station managed, the bot looking at the screen every half
// second of game time as the tool does, counted in game seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>

#include "HeadlessGame.h"
#include "app/AutoplayBot.h"

namespace {

using bench::HeadlessGame;

constexpr int kMaxFloors = 30;
// The tool's rhythm: one look by the bot every 30 frames.
constexpr int kTurnFrames = 30;
constexpr double kGameSecondsPerIteration = 60.0;

void BM_AutoplayTopOfTower(benchmark::State& state) {
    HeadlessGame game({.floors = kMaxFloors});
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    app::AutoplayBot bot(game.Game(), app::AutoplayBot::Options{});
    const int frames = static_cast<int>(kGameSecondsPerIteration / HeadlessGame::kFrame);
    double played = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= frames; ++frame) {
            game.Frame();
            if (frame % kTurnFrames == 0) {
                bot.Turn(played + frame * HeadlessGame::kFrame);
            }
        }
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played += kGameSecondsPerIteration;
    }
    if (!game.AllWorking()) {
        state.SkipWithError("a worker stopped while the bot played");
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? played / wallSeconds : 0.0;
}
BENCHMARK(BM_AutoplayTopOfTower)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

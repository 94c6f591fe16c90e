/*
 * Plays a plan of on and off stretches against a real game with a bot at the controls, and gathers
 * the results. Playing stretches advance the game frame by frame, while absences only move the
 * fake clock between a trip to the background and back. The bot, the recorder and the watch all
 * look at the same running game, so when the game asks for a restart all three must be handed the
 * new one before the loop goes on. At the end the findings are copied into the result and, if a
 * folder was given, written to files.
 */
#include "app/AutoplayRun.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <system_error>

#include "app/AutoplayChart.h"
#include "app/AutoplaySummary.h"
#include "app/GameScene.h"
#include "engine/AudioOutput.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "state/GameManager.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
// Must stay the inverse of kFrame: stretches are turned into frames with this one, and frames back
// into seconds with the other.
constexpr uint64_t kFramesPerSecond = 60;
// The bot looks at the game twice a second, about as quick as a player's eye.
constexpr uint64_t kTurnFrames = 30;
// 3600 frames, a minute of play.
constexpr uint64_t kRowFrames = 60 * kFramesPerSecond;
// 216000 frames, an hour of play.
constexpr uint64_t kPoolFrames = 3600 * kFramesPerSecond;
// A fixed start, so the days of the free diamonds fall the same in every run.
constexpr auto kStart =
    std::chrono::sys_days{std::chrono::year{2025} / 3 / 3} + std::chrono::hours{8};

// The run is silent: nothing to hear, and nothing kept of what was played.
class Silence final : public engine::AudioOutput {
public:
    void StartEffect(std::shared_ptr<const engine::AudioClip>, float, bool) override {}
    void StartLoop(std::shared_ptr<const engine::AudioClip>, float, bool) override {}
    void StopLoop() override {}
    void ApplyMute(engine::AudioChannel, bool) override {}
    void ChangeLoopVolume(float) override {}
};

// A data folder of the run's own, gone with it.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> runs{0};
        path_ = fs::temp_directory_path() /
                fmt::format("kt-autoplay-{}-{}", ::getpid(), runs.fetch_add(1));
        // The overloads taking an error_code don't throw, which matters most in the destructor,
        // where an exception would end the program. Clearing the path first removes what an
        // earlier process with the same id may have left; the counter keeps runs within one
        // process apart.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Real time, not the fake clock's; a steady clock is not moved by changes to the system time.
double WallSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Eight hours of play and sixteen away come out as "8.0 h on, 16.0 h off; seed 1; videos on;
// balancing shipped".
std::string AutoplayRun::Describe(const Options& options) {
    std::string plan;
    for (const AutoplayPlan::Stretch& stretch : options.plan.Stretches()) {
        plan +=
            fmt::format("{}{} {}", plan.empty() ? "" : ", ",
                        AutoplaySummary::Duration(stretch.seconds), stretch.playing ? "on" : "off");
    }
    return fmt::format("{}; seed {}; videos {}; balancing {}", plan, options.seed,
                       options.videos ? "on" : "off",
                       options.balanceFile.empty() ? "shipped" : options.balanceFile.string());
}

AutoplayRun::Result AutoplayRun::Play(const Options& options) {
    Result result;
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    // Locals are destroyed in reverse order, so the folder, the clock and the audio declared here
    // outlast the game that is built on them.
    ScratchFolder folder;
    engine::FakeClock clock{kStart};
    Silence audio;

    GameOptions gameOptions{
        engine::Paths(engine::Paths::FromEnvironment().ContentDir(), folder.Path()), "en"};
    gameOptions.headlessAds = true;
    // One seed feeds both the ads and the game's own randomness.
    gameOptions.adSeed = options.seed;
    gameOptions.randomSeed = options.seed;
    gameOptions.loadingSeconds = 0.0f;
    gameOptions.balanceFile = options.balanceFile;
    auto game = std::make_unique<GameScene>(gameOptions, clock, audio);
    // Without a started game there is nothing to record, so this returns before any output is
    // written, even when a folder was asked for.
    if (!game->Start()) {
        result.error = game->Error();
        return result;
    }
    result.started = true;
    game->Loop().Time().SetFixedStep(kFrame);
    state::GameManager& hub = state::GameManager::Instance();
    result.maxFloor = hub.configuration->kitchen.maxFloor;

    AutoplayBot::Options botOptions;
    botOptions.videos = options.videos;
    AutoplayBot bot(*game, botOptions);
    AutoplayRecorder recorder(hub);
    AutoplayWatch watch(hub, game->Scene());

    uint64_t frames = 0;
    double away = 0.0;
    // Derived from the frame count instead of summed up, since 1/60 has no exact binary form and
    // its error would grow over millions of frames.
    auto played = [&frames] { return static_cast<double>(frames) * kFrame; };
    bot.onPurchase = [&](const AutoplayOffers::Offer&) { recorder.Purchased(played()); };
    bot.onBarrierBoughtOff = [&recorder] { recorder.BarrierFinishedWithDiamonds(); };
    std::optional<std::pair<double, double>> fullTowerFrom;  // (played, wall) when it began
    const double total = options.plan.TotalSeconds();

    // Another restaurant was chosen: the game starts again in place on the same folder, as
    // the program does, and the bot and its recorders follow the new one.
    auto restart = [&]() {
        // The order matters. The recorder listens to the old game and must let go while it still
        // exists, and the old game is destroyed before the next is built, so the two never
        // overlap. The bot and the watch still point at the old one until their Attach calls
        // below, so nothing may use them in between.
        recorder.Detach();
        game->Quit();
        game.reset();
        game = std::make_unique<GameScene>(gameOptions, clock, audio);
        if (!game->Start()) {
            result.error = "the game did not start again after a switch: " + game->Error();
            return false;
        }
        // The fixed step was set on the old game's loop, so the new one needs it again.
        game->Loop().Time().SetFixedStep(kFrame);
        state::GameManager& next = state::GameManager::Instance();
        bot.Attach(*game);
        recorder.Attach(next);
        watch.Attach(next, game->Scene());
        return true;
    };

    // A row and a pool count at time zero, before any frame, give the later figures a starting
    // point.
    recorder.Sample(0.0, 0.0);
    watch.SamplePools(0.0);
    bool stopped = false;
    for (const AutoplayPlan::Stretch& stretch : options.plan.Stretches()) {
        if (stopped) {
            break;
        }
        // An absence adds to `away` but not to `frames`, so limits measured in play time don't see
        // it. The clock has to jump while the game is in the background, so that the return finds
        // the time gone by. After 2 h of play and a 3 h absence it reads 13:00 on the first day.
        if (!stretch.playing) {
            game->SendToBackground();
            away += stretch.seconds;
            clock.Set(kStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(played() + away)));
            game->ReturnToForeground();
            bot.NewSession();
            continue;
        }
        // Rounded to whole frames: a stretch of 0.51 s is 30.6 frames and plays 31.
        const auto stretchFrames =
            static_cast<uint64_t>(std::llround(stretch.seconds * kFramesPerSecond));
        for (uint64_t i = 0; i < stretchFrames; ++i) {
            ++frames;
            const double now = played();
            // The clock moves before the step, so the frame already sees its own time.
            clock.Set(kStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(now + away)));
            game->Step(kFrame);
            // Handled before the bot's turn, so the bot, the watch and the recorder don't work on
            // a game that is about to be replaced. If the new game fails to start, both loops end.
            if (game->RestartRequested() && !restart()) {
                stopped = true;
                break;
            }
            if (frames % kTurnFrames == 0) {
                bot.Turn(now);
                watch.Check(now);
                recorder.Observe(now, now + away, bot.CheapestOffer());
                // Taken once, at the first turn that finds the milestone, with play time and real
                // time side by side for the speed worked out below.
                if (!fullTowerFrom && recorder.Find(AutoplayRecorder::kFullAutomation)) {
                    fullTowerFrom.emplace(now, WallSince(wallStart));
                }
            }
            if (frames % kRowFrames == 0) {
                recorder.Sample(now, now + away);
                // Calling an empty std::function would throw.
                if (options.progress) {
                    options.progress(now + away, total);
                }
            }
            if (frames % kPoolFrames == 0) {
                watch.SamplePools(now);
            }
        }
    }
    result.played = played();
    result.elapsed = result.played + away;
    result.wallSeconds = WallSince(wallStart);
    // If the tower was full at 3600 s of play and 10 s of real time, and the run ended at 7200 s
    // and 16 s, the speed is 3600 / 6 = 600.
    if (fullTowerFrom && result.wallSeconds > fullTowerFrom->second) {
        result.fullTowerSpeed =
            (result.played - fullTowerFrom->first) / (result.wallSeconds - fullTowerFrom->second);
    }
    if (!stopped) {
        // A run of 90 s has rows at 0 and 60 s and gets its last one here; a run that ends on a
        // whole minute already has it.
        if (recorder.Rows().back().played < result.played) {
            recorder.Sample(result.played, result.elapsed);
        }
        watch.SamplePools(result.played);
        watch.Finish();
        game->Quit();
    }

    result.bot = bot.Done();
    result.rows = recorder.Rows();
    result.milestones = recorder.Milestones();
    result.pacing = recorder.Pacing(result.played, result.elapsed);
    result.longestUnaffordable = recorder.LongestUnaffordable();
    result.longestWithoutPurchase = recorder.LongestWithoutPurchase();
    result.violations = watch.Violations();
    result.pools = watch.Pools();
    if (!options.outDir.empty()) {
        result.error = WriteFiles(options, result, recorder);
    }
    return result;
}

// Returns an empty string on success, else the first problem met. Later files are then not
// attempted, and those already written stay.
std::string AutoplayRun::WriteFiles(const Options& options, const Result& result,
                                    const AutoplayRecorder& recorder) {
    std::error_code error;
    fs::create_directories(options.outDir, error);
    // The error is tested and not the return value, which is also false when the folder already
    // exists.
    if (error) {
        return fmt::format("cannot make {}: {}", options.outDir.string(), error.message());
    }
    auto write = [&](const char* name, const auto& fill) -> std::string {
        std::ofstream out(options.outDir / name);
        fill(out);
        // Closing flushes what is still buffered, so a write that fails that late also shows in
        // the stream's state. A file that could not be opened fails the same test.
        out.close();
        return out ? std::string()
                   : fmt::format("cannot write {}", (options.outDir / name).string());
    };
    std::string problem = write(kSeriesFile, [&](std::ostream& out) { recorder.WriteSeries(out); });
    if (problem.empty()) {
        problem = write(kMilestonesFile, [&](std::ostream& out) { recorder.WriteMilestones(out); });
    }
    if (problem.empty()) {
        problem = write(kChartFile, [&](std::ostream& out) {
            AutoplayChart::Write(out, result.rows, result.milestones, result.maxFloor);
        });
    }
    if (problem.empty()) {
        problem = write(kSummaryFile, [&](std::ostream& out) {
            AutoplaySummary::Write(out, Describe(options), result);
        });
    }
    return problem;
}

}  // namespace app

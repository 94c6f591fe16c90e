#pragma once
// One autoplay run: a new game on a data folder of its own, run headless at 60 fixed frames
// per game second as fast as the machine allows, with the bot playing and the wall clock
// faked, so absences in the plan pass in no time and come back with offline earnings. It
// records the run and, asked to, writes the series, milestones, chart and summary to a folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/AutoplayPlan.h"
#include "app/AutoplayRecorder.h"
#include "app/AutoplayWatch.h"

namespace app {

class AutoplayRun {
public:
    struct Options {
        AutoplayPlan plan;
        // Empty: the content folder's balancing file.
        std::filesystem::path balanceFile;
        uint64_t seed = 1;
        bool videos = true;
        // Empty: nothing written.
        std::filesystem::path outDir;
        // Told now and then how far the run is: game seconds of the plan done, and in all.
        std::function<void(double done, double total)> progress;
    };

    struct Result {
        bool started = false;
        std::string error;  // why the game did not start, or the output could not be written
        double played = 0.0;
        double elapsed = 0.0;
        double wallSeconds = 0.0;
        int32_t maxFloor = 0;
        AutoplayBot::Counts bot;
        std::vector<AutoplayRecorder::Row> rows;
        std::vector<AutoplayRecorder::Milestone> milestones;
        std::vector<AutoplayRecorder::Check> pacing;
        double longestUnaffordable = 0.0;
        double longestWithoutPurchase = 0.0;
        std::vector<std::string> violations;
        std::vector<AutoplayWatch::PoolSizes> pools;
        // Game seconds per wall second while every floor was built and managed; 0 when the
        // run never got there.
        double fullTowerSpeed = 0.0;

        double Speed() const { return wallSeconds > 0.0 ? played / wallSeconds : 0.0; }
    };

    // Plays the whole plan.
    static Result Play(const Options& options);
    // What a run plays, in a line: the plan, the seed, videos and the balancing file.
    static std::string Describe(const Options& options);

    // The files written to outDir.
    static constexpr const char* kSeriesFile = "series.csv";
    static constexpr const char* kMilestonesFile = "milestones.csv";
    static constexpr const char* kChartFile = "chart.svg";
    static constexpr const char* kSummaryFile = "summary.txt";

private:
    static std::string WriteFiles(const Options& options, const Result& result,
                                  const AutoplayRecorder& recorder);
};

}  // namespace app

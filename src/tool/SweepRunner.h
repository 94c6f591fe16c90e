#pragma once
// Plays the runs of a sweep on this machine, a given number at a time, each in a process of
// its own (the tool's autoplay) so that a crash or a hang costs one run and not the sweep. A
// run that outlives its time is killed with its process group; each run's output goes to its
// log file in the output folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tool/RunResult.h"
#include "tool/Sweep.h"

namespace tool {

class SweepRunner {
public:
    struct Outcome {
        std::string status;  // one of SweepDatabase's
        std::string detail;
        std::optional<RunResult> result;
        double wallSeconds = 0.0;
    };

    struct Options {
        std::filesystem::path folder;  // the output folder: each run's working folder
        int jobs = 1;
        // Where runs keep their throwaway data folders (TMPDIR); empty: the machine's default.
        std::filesystem::path scratch;
        // Asked between checks on the runs; true kills what runs and ends the sweep early.
        std::function<bool()> stopRequested;
        // Told of every run that ended, in the order they end.
        std::function<void(const Sweep::Run&, const Outcome&)> finished;
    };

    // False when stopped early: the runs still going are killed and not reported.
    static bool RunAll(const std::vector<const Sweep::Run*>& runs, const Options& options);

    // What the machine can run at once: the processors this process may use.
    static int Cores();
    // A folder in memory for the runs' data folders, when the machine has one. Every run saves
    // its game durably every 30 s of play; on a disk, runs side by side queue for its flushes.
    static std::filesystem::path MemoryScratch();

    // How a run that has ended went, from its wait status and its result file.
    static Outcome Judge(const Sweep::Run& run, const std::filesystem::path& folder, int waitStatus,
                         bool timedOut);
};

}  // namespace tool

#pragma once
// `kitchen-tower-tool sweep`: expands a sweep file into runs, records them in the output
// folder, and then plays the runs not yet done on this machine, or writes them out for a
// scheduler, or merges the result files a scheduler brought back; every way ends with the
// same report.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tool {

class SweepCommand {
public:
    struct Options {
        std::filesystem::path file;  // the sweep file (not for --collect)
        std::filesystem::path out = "sweep-out";
        std::optional<int> jobs;  // unset: every core
        std::optional<double> timeoutSeconds;
        bool emitJobs = false;
        std::filesystem::path collect;  // set: merge this output folder's results
        std::filesystem::path tool;     // the program that plays a run; empty: this one
    };

    // Exit statuses beside 0.
    static constexpr int kBadInput = 1;
    // Some run did not end with a result, or some variant was refused.
    static constexpr int kIncomplete = 3;

    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace tool

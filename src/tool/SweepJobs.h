#pragma once
// Hands a sweep to a scheduler instead of running it here: a job list with one autoplay
// command line a run (GNU parallel reads it, on this machine or across several with
// --sshloginfile) and a Slurm job array script beside it that plays one line a task. Every
// line runs in the output folder and writes its own result file, which `sweep --collect`
// then merges.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tool/Sweep.h"

namespace tool {

class SweepJobs {
public:
    static constexpr const char* kJobsFile = "jobs.txt";
    static constexpr const char* kSlurmFile = "sweep.sbatch";

    // Writes both files for `runs` into `folder` (an absolute path) and tells `out` how to
    // start them. False with `error` when a file cannot be written.
    static bool Write(const std::filesystem::path& folder,
                      const std::vector<const Sweep::Run*>& runs, const std::string& toolName,
                      std::ostream& out, std::string& error);

    // The Slurm script for `count` lines of the job list, each given `timeoutSeconds`.
    static std::string SlurmScript(const std::filesystem::path& folder, std::size_t count,
                                   double timeoutSeconds);
};

}  // namespace tool

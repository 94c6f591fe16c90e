/*
 * Turns the given runs into a job list, one command a line, and a batch script whose array tasks
 * each play one line of it. Write gathers the commands and the longest timeout in one pass, writes
 * the list, has SlurmScript fill in the template, then prints the ways to start them. Task N reads
 * line N, so the count given to SlurmScript must equal the number of lines written.
 */
#include "tool/SweepJobs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tool {

namespace {

namespace fs = std::filesystem;

bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first flushes the buffer, so a disk that fills up at the end still shows in the
    // stream state tested below.
    out.close();
    if (!out) {
        error = fmt::format("cannot write {}", file.string());
    }
    return static_cast<bool>(out);
}

// Slurm's time limit, whole minutes rounded up: "H:MM:00".
std::string SlurmTime(double seconds) {
    // 90 s is 1.5 minutes, rounded up to 2, giving "0:02:00"; 5401 s becomes 91 minutes,
    // "1:31:00".
    const auto minutes = static_cast<long>(std::ceil(seconds / 60.0));
    return fmt::format("{}:{:02}:00", minutes / 60, minutes % 60);
}

}  // namespace

std::string SweepJobs::SlurmScript(const fs::path& folder, std::size_t count,
                                   double timeoutSeconds) {
    // Doubled braces come out of fmt as single ones, so bash sees its own task variable, while the
    // single-braced names are filled in here. sed prints just the task's line, and an empty one
    // ends the task with an error instead of running nothing.
    return fmt::format(
        "#!/bin/bash\n"
        "# Plays the runs of {jobs} as a Slurm job array, one line a task: sbatch {script}\n"
        "# When every task has ended: kitchen-tower-tool sweep --collect {folder}\n"
        "# Clusters cap the size of an array (MaxArraySize); above it, split the list.\n"
        "#SBATCH --job-name=kitchen-tower-sweep\n"
        "#SBATCH --array=1-{count}\n"
        "#SBATCH --ntasks=1\n"
        "#SBATCH --cpus-per-task=1\n"
        "#SBATCH --time={time}\n"
        "#SBATCH --chdir={folder}\n"
        "#SBATCH --output=logs/slurm-%A_%a.log\n"
        "set -euo pipefail\n"
        "# The run's throwaway save is flushed every 30 s of play: keep it in memory if we can.\n"
        "if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi\n"
        "line=$(sed -n \"${{SLURM_ARRAY_TASK_ID}}p\" {jobs})\n"
        "if [ -z \"$line\" ]; then\n"
        "  echo \"no line ${{SLURM_ARRAY_TASK_ID}} in {jobs}\" >&2\n"
        "  exit 1\n"
        "fi\n"
        "exec bash -c \"$line\"\n",
        fmt::arg("jobs", kJobsFile), fmt::arg("script", kSlurmFile),
        fmt::arg("folder", Sweep::Quote(folder.string())), fmt::arg("count", count),
        fmt::arg("time", SlurmTime(timeoutSeconds)));
}

bool SweepJobs::Write(const fs::path& folder, const std::vector<const Sweep::Run*>& runs,
                      const std::string& toolName, std::ostream& out, std::string& error) {
    std::string lines;
    // One limit serves the whole list, so it is the longest of the runs' timeouts and at least a
    // minute.
    double timeout = 60.0;
    for (const Sweep::Run* run : runs) {
        lines += run->Command() + "\n";
        timeout = std::max(timeout, run->timeoutSeconds);
    }
    if (!WriteText(folder / kJobsFile, lines, error)) {
        return false;
    }
    const std::string quoted = Sweep::Quote(folder.string());
    out << fmt::format("wrote {} run(s) to {}\n", runs.size(), (folder / kJobsFile).string());
    // With no lines the array range would be 1-0, so the script is not written; the job list has
    // already been replaced by an empty one.
    if (runs.empty()) {
        out << "every run is done already\n";
        return true;
    }
    if (!WriteText(folder / kSlurmFile, SlurmScript(folder, runs.size(), timeout), error)) {
        return false;
    }
    // Rounded up so that the whole-second limit is not shorter than the longest run's own: 90.2
    // becomes 91.
    const long seconds = static_cast<long>(std::ceil(timeout));
    out << fmt::format(
        "and a Slurm job array to {slurm}. Start them with one of:\n"
        "  cd {folder} && TMPDIR=/dev/shm parallel --will-cite --timeout {seconds} "
        "--joblog parallel.log < {jobs}\n"
        "  cd {folder} && TMPDIR=/dev/shm parallel --will-cite --timeout {seconds} --env TMPDIR "
        "--sshloginfile HOSTS --workdir {folder} < {jobs}\n"
        "      (across machines: the tool and this folder at the same paths on each)\n"
        "  sbatch {slurm}\n"
        "then merge what came back:\n"
        "  {tool} sweep --collect {folder}\n",
        fmt::arg("slurm", (folder / kSlurmFile).string()), fmt::arg("folder", quoted),
        fmt::arg("seconds", seconds), fmt::arg("jobs", kJobsFile), fmt::arg("tool", toolName));
    return true;
}

}  // namespace tool

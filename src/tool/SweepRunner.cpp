/*
 * Runs a list of commands as child processes, at most a given number at once, and turns the end of
 * each into a status, a detail text and, after success, a parsed result. RunAll holds the one
 * loop: it fills free slots through Start, polls the children, kills those past their time and
 * passes each ended run to Judge. Judge works from the wait status and from the log and result
 * files the child left in the output folder. Everything happens on the calling thread, so a slow
 * callback delays the next poll.
 */
#include "tool/SweepRunner.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <thread>

#include "tool/SweepDatabase.h"

extern char** environ;

namespace tool {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Short, so a core does not stand idle long between one run and the next.
constexpr auto kPoll = std::chrono::milliseconds(5);
constexpr std::size_t kLongestDetail = 200;

// A child not yet reaped. The run is borrowed from the caller's list, and the pid doubles as the
// process group id, which is why RunAll signals the negative pid.
struct Running {
    const Sweep::Run* run = nullptr;
    pid_t pid = 0;
    Clock::time_point started;
};

// The last line a run printed, to say why it ended badly.
std::string LastLine(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        // Blank lines are passed over, so empty output after a message does not hide it.
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            last = line;
        }
    }
    return last.size() > kLongestDetail ? last.substr(0, kLongestDetail) + "..." : last;
}

// Starts the run in its own process group, in the output folder, with its output in its log.
// This process's environment, with TMPDIR pointing at `scratch` when one is given.
std::vector<std::string> Environment(const fs::path& scratch) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        // The inherited TMPDIR is dropped only when a new one follows; two entries would leave it
        // open which one the child reads.
        if (scratch.empty() || std::strncmp(*variable, "TMPDIR=", 7) != 0) {
            variables.emplace_back(*variable);
        }
    }
    if (!scratch.empty()) {
        variables.push_back("TMPDIR=" + scratch.string());
    }
    return variables;
}

// Needs at least one argument, the program's path, as no PATH search is made. On failure `error`
// is filled and no process is left to wait for.
std::optional<pid_t> Start(const Sweep::Run& run, const fs::path& folder,
                           const std::vector<std::string>& environment, std::string& error) {
    // A result file left by an earlier run would otherwise be read by Judge as this run's own.
    std::error_code ignored;
    fs::remove(folder / run.resultFile, ignored);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added, so the folder change comes
    // first and a relative log name lands where Judge looks for it.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of the log: before it, stderr would copy this process's stdout.
    // Sharing one open file also keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> argv;
    for (const std::string& argument : run.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value here, not errno.
    const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        error = fmt::format("cannot start {}: {}", run.arguments[0], std::strerror(failed));
        return std::nullopt;
    }
    return pid;
}

// Blocks until the child is gone and reaps it; a signal arriving meanwhile only repeats the wait.
// RunAll calls it right after SIGKILL.
int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

int SweepRunner::Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only permitted processors: a process pinned to 4 of 16 gets 4. The
    // fallback may report 0, hence the floor of 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(CPU_COUNT(&set), 1);
    }
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

fs::path SweepRunner::MemoryScratch() {
    const fs::path shared = "/dev/shm";
    std::error_code error;
    return fs::is_directory(shared, error) && ::access(shared.c_str(), W_OK | X_OK) == 0
               ? shared
               : fs::path();
}

SweepRunner::Outcome SweepRunner::Judge(const Sweep::Run& run, const fs::path& folder,
                                        int waitStatus, bool timedOut) {
    Outcome outcome;
    // Comes before the wait status is looked at, because RunAll passes 0 for a killed run and that
    // would read as a normal exit.
    if (timedOut) {
        outcome.status = SweepDatabase::kTimedOut;
        outcome.detail = fmt::format("stopped after {:.0f} s", run.timeoutSeconds);
        return outcome;
    }
    // Stands for each failure below; only a readable result file replaces it.
    outcome.status = SweepDatabase::kCrashed;
    if (WIFSIGNALED(waitStatus)) {
        outcome.detail = fmt::format("killed by signal {} ({})", WTERMSIG(waitStatus),
                                     strsignal(WTERMSIG(waitStatus)));
        return outcome;
    }
    const int code = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    if (code != 0) {
        const std::string last = LastLine(folder / run.logFile);
        outcome.detail = fmt::format("exit status {}{}{}", code, last.empty() ? "" : ": ", last);
        return outcome;
    }
    engine::Result<RunResult> result = RunResult::Read(folder / run.resultFile);
    outcome.result = std::move(result.value);
    if (!outcome.result) {
        outcome.detail = "no result: " + result.error;
        return outcome;
    }
    outcome.status = SweepDatabase::kDone;
    return outcome;
}

bool SweepRunner::RunAll(const std::vector<const Sweep::Run*>& runs, const Options& options) {
    std::deque<const Sweep::Run*> waiting(runs.begin(), runs.end());
    std::vector<Running> running;
    // With no slot at all nothing would start and the loop would never end, so 0 or less counts as
    // 1.
    const auto jobs = static_cast<std::size_t>(std::max(options.jobs, 1));
    const std::vector<std::string> environment = Environment(options.scratch);
    auto report = [&](const Sweep::Run& run, Outcome outcome, Clock::time_point started) {
        outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (options.finished) {
            options.finished(run, outcome);
        }
    };
    while (!waiting.empty() || !running.empty()) {
        if (options.stopRequested && options.stopRequested()) {
            for (const Running& r : running) {
                ::kill(-r.pid, SIGKILL);
                WaitFor(r.pid);
            }
            return false;
        }
        while (running.size() < jobs && !waiting.empty()) {
            const Sweep::Run* run = waiting.front();
            waiting.pop_front();
            std::string error;
            const auto started = Clock::now();
            if (const std::optional<pid_t> pid = Start(*run, options.folder, environment, error)) {
                running.push_back({run, *pid, started});
            } else {
                report(*run, {SweepDatabase::kCrashed, error, std::nullopt, 0.0}, started);
            }
        }
        for (auto r = running.begin(); r != running.end();) {
            int status = 0;
            const pid_t ended = ::waitpid(r->pid, &status, WNOHANG);
            // Taken after the wait call, and used only if the child is still going: a run limited
            // to 60 s that is found ended at 60.003 s is judged by its own status.
            const bool late =
                Clock::now() - r->started > std::chrono::duration<double>(r->run->timeoutSeconds);
            if (ended == 0 && late) {
                ::kill(-r->pid, SIGKILL);
                WaitFor(r->pid);
                report(*r->run, Judge(*r->run, options.folder, 0, true), r->started);
            } else if (ended == r->pid) {
                report(*r->run, Judge(*r->run, options.folder, status, false), r->started);
            } else {
                ++r;
                continue;
            }
            // Erasing yields the next entry, so only the branch for a run still going advances the
            // iterator itself.
            r = running.erase(r);
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

}  // namespace tool

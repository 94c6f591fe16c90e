#pragma once
// Runs a program as a child process for the tests of the whole game binary: arguments and
// extra environment in; how it ended, what it printed and its peak memory out. A child still
// running when the run is destroyed is killed and reaped, so a failed test leaves none behind.

#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class ProgramRun {
public:
    // Variables set for the child on top of this process's environment (same name: replaced).
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Starts `program` at once, stdin from /dev/null, stdout and stderr kept aside in memory.
    // `heldSignals` start blocked in the child, as a launcher may hand them over: one sent
    // at once waits until the program itself unblocks it.
    ProgramRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const Environment& environment = {}, const std::vector<int>& heldSignals = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Whether the child is started; Problem() says why not.
    bool Started() const { return pid_ > 0; }
    const std::string& Problem() const { return problem_; }

    // Waits for the child to end. False when it is still running after `timeout`.
    bool Wait(std::chrono::milliseconds timeout);
    bool Running() const { return Started() && !ended_; }
    // False when the child was never started or has been reaped.
    bool Signal(int signal);

    // How it ended, once Wait returned true.
    bool Exited() const { return ended_ && WIFEXITED(status_); }
    int ExitStatus() const { return Exited() ? WEXITSTATUS(status_) : -1; }
    int KilledBy() const { return ended_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
    long PeakMemoryKilobytes() const { return peakKilobytes_; }

    std::string Output() const { return ReadAll(outFd_); }
    std::string Errors() const { return ReadAll(errFd_); }
    // "exit status 2" or "killed by signal 9", then what it wrote to stderr: for messages.
    std::string Describe() const;

private:
    static std::string ReadAll(int fd);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool ended_ = false;
    int status_ = 0;
    long peakKilobytes_ = 0;
    std::string problem_;
};

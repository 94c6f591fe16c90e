/*
 * Starts a child with posix_spawn and gathers its result without pipes or reader threads. The
 * constructor points the child's stdout and stderr at two memory files this object holds, so a
 * child that prints a lot never blocks on a full pipe and its text stays readable after it ends.
 * Wait polls wait4 and records the exit status and peak memory once; Running, Signal, Describe and
 * the destructor all rest on that record. A failed start leaves pid_ at -1 and its reason in
 * problem_.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kPollInterval{5};

// This process's variables with `extra` laid over them, as "NAME=value" lines.
std::vector<std::string> MergedEnvironment(const ProgramRun::Environment& extra) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const std::size_t equals = line.find('=');
        // Only the first '=' splits, so "A=b=c" is the variable A with the value "b=c"; an entry
        // without one is dropped.
        if (equals != std::string::npos) {
            variables[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : extra) {
        variables[name] = value;
    }
    std::vector<std::string> lines;
    for (const auto& [name, value] : variables) {
        lines.push_back(name + "=" + value);
    }
    return lines;
}

// The pointers lead into the strings' own buffers, so the vector must stay unchanged until
// posix_spawn returns. The null at the end tells it where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun::ProgramRun(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments, const Environment& environment,
                       const std::vector<int>& heldSignals) {
    // Both descriptors close on exec, but dup2 clears that flag on its copies, so the program
    // holds the files only as its descriptors 1 and 2.
    outFd_ = memfd_create("program-stdout", MFD_CLOEXEC);
    errFd_ = memfd_create("program-stderr", MFD_CLOEXEC);
    if (outFd_ < 0 || errFd_ < 0) {
        problem_ = std::string("no memory file for the output: ") + std::strerror(errno);
        return;
    }
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = MergedEnvironment(environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd_, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : heldSignals) {
        sigaddset(&held, signal);
    }
    // The mask counts only with the flag set; with no held signals the child inherits the caller's
    // mask.
    if (!heldSignals.empty()) {
        posix_spawnattr_setsigmask(&attributes, &held);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    const int error = posix_spawn(&pid_, argv.front().c_str(), &actions, &attributes,
                                  argvPointers.data(), envpPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // posix_spawn may leave the pid undefined on failure; -1 keeps Started() false.
        pid_ = -1;
        problem_ = "cannot start " + program.string() + ": " + std::strerror(error);
    }
}

ProgramRun::~ProgramRun() {
    if (Running()) {
        ::kill(pid_, SIGKILL);
        Wait(std::chrono::hours(1));
    }
    for (int fd : {outFd_, errFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool ProgramRun::Wait(std::chrono::milliseconds timeout) {
    if (!Started()) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is asked before the clock, so a timeout of 0 still notices one that has ended. An
    // interrupted wait4 is tried again until the deadline.
    while (!ended_) {
        rusage usage{};
        const pid_t done = ::wait4(pid_, &status_, WNOHANG, &usage);
        if (done == pid_) {
            ended_ = true;
            peakKilobytes_ = usage.ru_maxrss;
        } else if (done < 0 && errno != EINTR) {
            problem_ = std::string("waiting for the program failed: ") + std::strerror(errno);
            return false;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        } else {
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    return true;
}

bool ProgramRun::Signal(int signal) {
    // Once reaped, the pid may belong to another process, so Running() is asked first.
    return Running() && ::kill(pid_, signal) == 0;
}

std::string ProgramRun::Describe() const {
    std::string how;
    if (!Started()) {
        how = problem_;
    } else if (!ended_) {
        how = "still running";
    } else if (Exited()) {
        how = "exit status " + std::to_string(ExitStatus());
    } else {
        how = "killed by signal " + std::to_string(KilledBy());
    }
    const std::string errors = Errors();
    return errors.empty() ? how : how + "; stderr:\n" + errors;
}

std::string ProgramRun::ReadAll(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        // pread leaves the file offset alone. The child's descriptor shares that offset, and
        // moving it would misplace the child's next write.
        const ssize_t got =
            ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    return text;
}

// The window program as a player starts it, on SDL's dummy video driver: the wall time of a
// whole run of one frame (process start to the first drawn frame and out again, an upper
// bound of the start-up; target at most 300 ms) and the peak memory of a run of 300 frames
// (target at most 120 MB). The binary is $KT_GAME_BINARY, else the one built with this suite.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
    std::string problem;  // empty when the program ran and exited with status 0
    long peakKilobytes = 0;
};

std::string GameBinary() {
    const char* chosen = std::getenv("KT_GAME_BINARY");
    return chosen && *chosen ? chosen : KT_GAME_PATH;
}

// A data folder of the benchmark's own, removed when it ends.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "kt-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~DataFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// This process's environment, with a dummy window and silent sound for the game.
std::vector<std::string> GameEnvironment() {
    std::vector<std::string> variables{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (line.rfind("SDL_VIDEODRIVER=", 0) != 0 && line.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            variables.push_back(line);
        }
    }
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the game to its end; its output goes nowhere.
Finished RunGame(const fs::path& dataDir, const std::string& frames) {
    std::vector<std::string> arguments{GameBinary(), "--frames", frames, "--data-dir",
                                       dataDir.string()};
    std::vector<std::string> environment = GameEnvironment();
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return {"cannot start " + arguments.front() + ": " + std::strerror(error)};
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return {std::string("cannot wait for the game: ") + std::strerror(errno)};
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {arguments.front() + " failed (wait status " + std::to_string(status) + ")"};
    }
    return {{}, usage.ru_maxrss};
}

void BM_ProgramStartToFirstFrame(benchmark::State& state) {
    DataFolder data;
    // The first run makes the save every later run loads, as a returning player's does.
    if (Finished first = RunGame(data.Path(), "1"); !first.problem.empty()) {
        state.SkipWithError(first.problem.c_str());
        return;
    }
    for (auto _ : state) {
        const Finished run = RunGame(data.Path(), "1");
        if (!run.problem.empty()) {
            state.SkipWithError(run.problem.c_str());
            return;
        }
    }
}
BENCHMARK(BM_ProgramStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProgramPeakMemory(benchmark::State& state) {
    DataFolder data;
    long peak = 0;
    for (auto _ : state) {
        const Finished run = RunGame(data.Path(), "300");
        if (!run.problem.empty()) {
            state.SkipWithError(run.problem.c_str());
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ProgramPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

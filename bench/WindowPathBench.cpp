// The window program on the path a player's window takes: a real X display (Xvfb) with the
// renderer the game picks when the player asks for none (on a display without a GPU, SDL's
// software renderer, the GL never loaded), with the OpenGL renderer asked for (Mesa's software
// GL here) and with SDL's software renderer asked for. Each run's label says which renderer
// showed the window, as the game's log tells it. Idle
// CPU of the whole process (all threads) on the main screen with the window focused and then
// with the focus on another window; Ctrl+Q to process exit, the save included; a whole run of
// one frame (start to first frame and out again, an upper bound of the start); the peak
// memory of 300 frames on a save with every floor built; the longest frame when a screen opens
// for the first time and when the window is resized. Needs Xvfb and xdotool (scripts/setup
// installs both). The machine may be shared: compare figures of one run with each other.
// Targets: bench/targets.json.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "FullTowerSave.h"
#include "GameProgram.h"
#include "HeadlessGame.h"
#include "app/desktop/WindowFrontEnd.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Button.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What SDL_RENDER_DRIVER says, by the benchmarks' argument: the empty text asks for nothing.
const char* const kRenderers[] = {"opengl", "software", ""};

// The window's renderer as the game's log in `dataDir` tells it; empty without that line.
std::string RendererInLog(const fs::path& dataDir) {
    std::ifstream log(dataDir / "kitchen-tower.log");
    const std::string prefix = "Window: ";
    std::string found;
    for (std::string line; std::getline(log, line);) {
        if (const std::size_t at = line.find(prefix); at != std::string::npos) {
            found = line.substr(at + prefix.size());
        }
    }
    return found;
}

// The run's label: what was asked for and what showed the window.
std::string Label(const char* renderer, const std::string& shown) {
    const std::string asked = *renderer != '\0' ? std::string(renderer) + " asked" : "none asked";
    return asked + ": " + (shown.empty() ? "renderer not logged" : shown);
}

using bench::GameBinary;

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with `extra` on top (same name: replaced).
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> variables = extra;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            return line.rfind(e.substr(0, e.find('=') + 1), 0) == 0;
        });
        if (!replaced) {
            variables.push_back(line);
        }
    }
    return variables;
}

// Starts `arguments` with stdin and stderr on /dev/null and stdout into `out` (or nowhere).
pid_t Spawn(std::vector<std::string> arguments, const std::vector<std::string>& extra,
            int out = -1) {
    std::vector<std::string> environment = Environment(extra);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

struct Ended {
    bool ok = false;
    long peakKilobytes = 0;
};

Ended Reap(pid_t pid) {
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return {};
        }
    }
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
}

// What a command printed, its first line; empty when it failed.
std::string Output(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t pid = Spawn(arguments, env, pipeFds[1]);
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (pid < 0 || !Reap(pid).ok) {
        return {};
    }
    return text.substr(0, text.find('\n'));
}

// A private X display on a free number, ended with the benchmark.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return;
        }
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                      "1280x1024x24", "-nolisten", "tcp"},
                     {}, -1);
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        close(pipeFds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            Reap(pid_);
        }
    }
    // Empty when Xvfb did not start.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The game in a window on `display`, as a player starts it (loading screen included).
class WindowedGame {
public:
    WindowedGame(const VirtualDisplay& display, const char* renderer, const fs::path& dataDir,
                 std::vector<std::string> extraArguments = {})
        : env_{"DISPLAY=" + display.Name(), std::string("SDL_RENDER_DRIVER=") + renderer,
               "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"} {
        std::vector<std::string> arguments{GameBinary(), "--data-dir", dataDir.string()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        started_ = Clock::now();
        pid_ = Spawn(arguments, env_);
    }
    ~WindowedGame() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Reap(pid_);
        }
    }
    bool Started() const { return pid_ > 0; }
    Clock::time_point StartedAt() const { return started_; }

    // Waits for the window to show and gives it the focus; false when it never showed.
    bool Focus() {
        if (window_.empty()) {
            window_ = Output(
                {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(pid_)},
                env_);
        }
        if (window_.empty()) {
            return false;
        }
        Output({"xdotool", "windowfocus", "--sync", window_}, env_);
        return true;
    }
    // Moves the focus to the root window, as when the player clicks another program.
    void Unfocus() {
        const std::string root = Output({"xdotool", "search", "--maxdepth", "0", ""}, env_);
        Output({"xdotool", "windowfocus", root.empty() ? "0" : root}, env_);
    }
    void PressCtrlQ() { Output({"xdotool", "key", "ctrl+q"}, env_); }

    // CPU seconds of every thread of the game so far.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) {
            return 0.0;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0.0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index >= 14) {
                ticks += std::stod(field);
            }
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // Percent of one core over `span` of wall time.
    double CpuPercentOver(std::chrono::milliseconds span) const {
        const double before = CpuSeconds();
        const auto from = Clock::now();
        std::this_thread::sleep_for(span);
        const double wall = std::chrono::duration<double>(Clock::now() - from).count();
        return 100.0 * (CpuSeconds() - before) / wall;
    }
    // Waits for the end; false when it failed or did not end within `limit`.
    std::optional<Ended> Wait(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            int status = 0;
            rusage usage{};
            const pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
            if (done == pid_) {
                pid_ = -1;
                return Ended{WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
            }
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> env_;
    pid_t pid_ = -1;
    Clock::time_point started_;
    std::string window_;
};

// Each window benchmark runs once per entry of kRenderers, timed by the wall clock.
void EveryRenderer(benchmark::internal::Benchmark* bench) {
    bench->ArgName("driver")->DenseRange(0, static_cast<int>(std::size(kRenderers)) - 1);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Argument: 0 the OpenGL renderer asked for, 1 SDL's software renderer, 2 none.
void BM_WindowIdleCpu(benchmark::State& state) {
    const char* renderer = kRenderers[state.range(0)];
    VirtualDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("Xvfb does not start");
        return;
    }
    double focused = 0.0;
    double unfocused = 0.0;
    double quitMs = 0.0;
    for (auto _ : state) {
        bench::DataFolder data("kt-winbench");
        WindowedGame game(display, renderer, data.Path());
        if (!game.Started() || !game.Focus()) {
            state.SkipWithError("the game's window does not show");
            return;
        }
        // Past the loading screen, the main screen at rest.
        std::this_thread::sleep_for(5s);
        focused = game.CpuPercentOver(4s);
        game.Unfocus();
        std::this_thread::sleep_for(500ms);
        unfocused = game.CpuPercentOver(4s);
        game.Focus();
        std::this_thread::sleep_for(500ms);
        const auto pressed = Clock::now();
        game.PressCtrlQ();
        const std::optional<Ended> ended = game.Wait(10s);
        if (!ended || !ended->ok) {
            state.SkipWithError("Ctrl+Q did not end the game with a save");
            return;
        }
        quitMs = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        state.SetLabel(Label(renderer, RendererInLog(data.Path())));
    }
    state.counters["focused_cpu_percent"] = focused;
    state.counters["unfocused_cpu_percent"] = unfocused;
    state.counters["quit_ms"] = quitMs;
}
BENCHMARK(BM_WindowIdleCpu)->Apply(EveryRenderer)->Iterations(1);

// A returning player's start: one frame drawn in the window, then out with a save.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    const char* renderer = kRenderers[state.range(0)];
    VirtualDisplay display;
    bench::DataFolder data("kt-winbench");
    if (display.Name().empty()) {
        state.SkipWithError("Xvfb does not start");
        return;
    }
    if (!WindowedGame(display, renderer, data.Path(), {"--frames", "1"}).Wait(30s)) {
        state.SkipWithError("the first run does not end");
        return;
    }
    for (auto _ : state) {
        WindowedGame game(display, renderer, data.Path(), {"--frames", "1"});
        const std::optional<Ended> ended = game.Wait(30s);
        if (!ended || !ended->ok) {
            state.SkipWithError("a run of one frame failed");
            return;
        }
    }
    state.SetLabel(Label(renderer, RendererInLog(data.Path())));
}
BENCHMARK(BM_WindowStartToFirstFrame)->Apply(EveryRenderer)->Iterations(5);

void BM_WindowPeakMemoryFullTower(benchmark::State& state) {
    const char* renderer = kRenderers[state.range(0)];
    VirtualDisplay display;
    bench::DataFolder data("kt-winbench");
    auto loaded =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    if (display.Name().empty() || !loaded.value) {
        state.SkipWithError("no display or no balancing");
        return;
    }
    const economy::Configuration& configuration = *loaded.value;
    const state::Database save = bench::FullTowerSave::Make(
        configuration, std::chrono::system_clock::now(),
        {.floors = configuration.kitchen.maxFloor, .waitingManagers = 28});
    if (!bench::FullTowerSave::Store(data.Path(), configuration, save)) {
        state.SkipWithError("the save cannot be stored");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        WindowedGame game(display, renderer, data.Path(), {"--frames", "300"});
        const std::optional<Ended> ended = game.Wait(60s);
        if (!ended || !ended->ok) {
            state.SkipWithError("the run failed");
            return;
        }
        peak = std::max(peak, ended->peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.SetLabel(Label(renderer, RendererInLog(data.Path())));
}
BENCHMARK(BM_WindowPeakMemoryFullTower)->Apply(EveryRenderer)->Iterations(2);

}  // namespace

namespace {

// The button under `path`: the node's own, or that of its child named "Button".
engine::Button* ButtonAt(app::GameScene& game, const std::string& path) {
    engine::Node* node = game.Scene().Find(path);
    if (!node) {
        return nullptr;
    }
    if (auto* button = node->GetComponent<engine::Button>()) {
        return button;
    }
    engine::Node* child = game.Scene().Find(path + "/Button");
    return child ? child->GetComponent<engine::Button>() : nullptr;
}

// The front end of the window program on a private X display, drawing the game of a prepared
// save, one timed frame at a time.
class TimedWindow {
public:
    TimedWindow(const VirtualDisplay& display, const char* renderer)
        : game_({.floors = 10, .waitingManagers = 4}, 5.0) {
        setenv("DISPLAY", display.Name().c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
        window_ = app::WindowFrontEnd::Open(KT_DEFAULT_CONTENT_DIR, "Kitchen Tower");
    }
    ~TimedWindow() {
        window_.reset();
        SDL_Quit();
    }

    std::string Problem() const {
        if (!game_.Error().empty()) {
            return game_.Error();
        }
        return window_ ? "" : std::string("no window: ") + SDL_GetError();
    }

    // Milliseconds of the longest of `count` frames. Each frame comes a frame's time after
    // the last, so the front end has no reason to wait for its time and only its work counts.
    double WorstOf(int count) {
        double worst = 0.0;
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(17ms);
            const auto from = Clock::now();
            window_->Frame(game_.Game());
            worst = std::max(
                worst, std::chrono::duration<double, std::milli>(Clock::now() - from).count());
        }
        return worst;
    }

    app::GameScene& Game() { return game_.Game(); }
    app::WindowFrontEnd& Front() { return *window_; }

private:
    bench::HeadlessGame game_;
    std::unique_ptr<app::WindowFrontEnd> window_;
};

// The longest frame when a screen opens for the first time (the shop, the overview, the
// settings) and when the window is resized, in the window program's front end on Xvfb.
// Argument: 0 the OpenGL renderer asked for, 1 SDL's software renderer, 2 none.
void BM_WindowWorstFrame(benchmark::State& state) {
    const char* renderer = kRenderers[state.range(0)];
    VirtualDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("Xvfb does not start");
        return;
    }
    // The bottom bar's buttons, as its screen file declares them.
    const char* const kButtons[] = {"Shop", "Overview", "Settings"};
    double worstOpen = 0.0;
    double worstResize = 0.0;
    for (auto _ : state) {
        TimedWindow window(display, renderer);
        if (const std::string problem = window.Problem(); !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        // The main screen drawn and at rest.
        window.WorstOf(60);
        for (const char* name : kButtons) {
            const std::string path = window.Game().DeclaredScreens().Path("BottomBar", name);
            engine::Button* button = path.empty() ? nullptr : ButtonAt(window.Game(), path);
            if (!button || !button->Click()) {
                state.SkipWithError(
                    (std::string("no button ") + name + " in the bottom bar").c_str());
                return;
            }
            worstOpen = std::max(worstOpen, window.WorstOf(30));
            window.Game().BackKey();
            window.WorstOf(30);
        }
        SDL_Window* sdl = window.Front().Window().Handle();
        for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{405, 720}}) {
            SDL_SetWindowSize(sdl, width, height);
            worstResize = std::max(worstResize, window.WorstOf(30));
        }
        state.SetLabel(Label(renderer, window.Front().Window().RendererInUse()));
    }
    state.counters["worst_open_ms"] = worstOpen;
    state.counters["worst_resize_ms"] = worstResize;
}
BENCHMARK(BM_WindowWorstFrame)->Apply(EveryRenderer)->Iterations(1);

}  // namespace

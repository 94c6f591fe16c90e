// The window's renderer on a real X display with no GPU behind it (a private Xvfb, as
// scripts/setup installs): the window draws with SDL's software renderer and never loads a GL,
// unless the player asks for a renderer, which is then the one used. A display that may have a
// GPU behind it is played by a probe that says so.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/desktop/Window.h"

extern char** environ;

namespace {

using engine::desktop::Window;

// Whether a GL library is mapped into this process.
bool GlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/libGL") != std::string::npos || line.find("_dri.so") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Keeps every GL library now mapped for the rest of the process, as LLVM's stays anyway.
// Unloaded when the window goes, Mesa leaves blocks that only its own globals pointed to,
// which LeakSanitizer then reports as leaks of an unknown library.
void KeepGlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && (line.find("/libGL") != std::string::npos ||
                                          line.find("_dri.so") != std::string::npos)) {
            dlopen(line.substr(path).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
}

std::string RendererName(const Window& window) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(window.Renderer(), &info) == 0 ? info.name : "";
}

class WindowRendererTest : public testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                              "1024x768x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr,
                                         const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (spawned == 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        close(fds[0]);
        if (spawned != 0 || number.empty()) {
            xvfb_ = -1;
            GTEST_SKIP() << "Xvfb does not start";
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    void TearDown() override {
        window_.reset();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_Quit();
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }

    Window* Open(Window::Options options = {}) {
        options.vsync = false;
        options.hidden = true;
        window_ = Window::Open(options);
        EXPECT_NE(window_, nullptr) << SDL_GetError();
        return window_.get();
    }

    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
    pid_t xvfb_ = -1;
    std::unique_ptr<Window> window_;
};

TEST_F(WindowRendererTest, WithoutAGpuTheSoftwareRendererDrawsAndNoGlIsLoaded) {
    const bool loadedBefore = GlLoaded();
    Window* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RendererName(*window), "software");
    EXPECT_EQ(window->DrawingRenderer(), window->Renderer());
    if (!loadedBefore) {
        EXPECT_FALSE(GlLoaded());
    }
}

TEST_F(WindowRendererTest, WhereTheDisplayMayHaveAGpuButItsGlRasterisesOnTheCpuSoftwareDraws) {
    // As a display offering DRI answers; its GL then turns out to be Mesa's CPU rasteriser.
    Window::Options options;
    options.onlyCpuGl = [](SDL_Window*) { return false; };
    Window* window = Open(options);
    ASSERT_NE(window, nullptr);
    KeepGlLoaded();
    EXPECT_EQ(RendererName(*window), "software");
    EXPECT_EQ(window->DrawingRenderer(), window->Renderer());
    EXPECT_NE(window->RendererInUse().find("in place of a GL that rasterises on the CPU"),
              std::string::npos)
        << window->RendererInUse();
}

TEST_F(WindowRendererTest, TheRendererThePlayerAsksForIsTheOneUsed) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    Window* window = Open();
    ASSERT_NE(window, nullptr);
    KeepGlLoaded();
    EXPECT_EQ(RendererName(*window), "opengl");
    // Its GL rasterises on the CPU: the canvas is drawn beside it, as before.
    EXPECT_NE(window->DrawingRenderer(), window->Renderer());
}

}  // namespace

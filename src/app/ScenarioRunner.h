#pragma once
// Plays a parsed scenario against a running game, the way a player would: clicks buttons by
// path, taps the screen, lets frames pass, moves the wall clock, sends the window to the
// background and back, and checks what the screen shows. The window program and the headless
// one hand it the same game and differ only in how a frame is made; tests hand it a game on a
// temporary folder. It prints nothing: the result says where and why a run stopped.

#include <functional>
#include <string>

#include "app/GameScene.h"
#include "app/ScenarioScript.h"
#include "engine/Vec2.h"

namespace app {

class ScenarioRunner {
public:
    // How the runner reaches the game; every member must be set.
    struct Host {
        // The game running now; a restart replaces it.
        std::function<GameScene&()> game;
        // Quits the running game with a save, destroys it and starts a new one on the same
        // data folder. Empty when it started, else why it did not.
        std::function<std::string()> restart;
        // One frame: headless, a fixed-step Step; in the window, also drawing it.
        std::function<void()> frame;
        // Moves the wall clock the game reads by this many seconds, either way.
        std::function<void(double seconds)> moveClock;
        // A finger's press and release at a canvas point: headless, straight to the scene's
        // input; in the window, as mouse events the next frame picks up.
        std::function<void(engine::Vec2 point)> tap;
    };

    struct RunResult {
        bool ok = true;
        int line = 0;         // the line the run stopped at; 0 when it ran to the end
        std::string message;  // "line 4: click /BottomBar/Settings: no node has this path"
    };

    explicit ScenarioRunner(Host host);

    // Runs the steps in order and stops at the first that fails. Once the game has quit only a
    // restart may follow.
    RunResult Run(const std::vector<ScenarioScript::Step>& steps);

private:
    // Empty when the step went as written, else what was found instead.
    std::string Perform(const ScenarioScript::Step& step);
    std::string Click(const std::string& path);
    void Tap(engine::Vec2 point);
    std::string Wait(double seconds);
    std::string Restart();
    std::string SwitchRestaurant(int index);
    std::string ExpectText(const std::string& path, const std::string& expected);
    std::string ExpectShown(const std::string& path, bool shown);
    void Frames(uint64_t count);

    Host host_;
    int quitLine_ = 0;  // the line after which the game had quit, 0 while it runs
};

}  // namespace app

#pragma once
// The game in a window: each frame it takes the window's events to the game (clicks, the back
// key, the background, quitting), steps the game by the real time that passed and draws the
// scene, fewer times a second while another window has the focus. It keeps the drawing caches
// for the whole run; a restarted game just gets drawn.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "app/GameScene.h"
#include "engine/InputRouter.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/RetainedCanvas.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"
#include "engine/desktop/Window.h"

namespace app {

class WindowFrontEnd {
public:
    // Null, with a log line, when no window can be opened. With a settings file the window
    // opens where that file says it was, and the file is written again when the front end
    // goes; without one it fits the display each time.
    // Opened hidden (`shown` false), it shows with Show().
    static std::unique_ptr<WindowFrontEnd> Open(
        const std::filesystem::path& contentDir, const std::string& title,
        std::optional<std::filesystem::path> settingsFile = std::nullopt, bool shown = true);
    void Show(const std::string& title);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // One frame of `game`: events, a step of game time, drawing. Quitting is left to the
    // game (QuitRequested).
    void Frame(GameScene& game);

    engine::desktop::Window& Window() { return *window_; }

    // Runs when the player asks to quit (Ctrl+Q, the window's close), just before the game
    // saves and quits: what can wind down beside the save starts here.
    void OnQuitAsked(std::function<void()> hook) { onQuitAsked_ = std::move(hook); }

    // Queues a left-button press and release at a canvas point as real mouse events, so the
    // next frame takes them through the window's own input like a click of the player's (to
    // within a window point when the window is scaled).
    void Tap(engine::Vec2 point);

    // The next drawn frame is also written to `file` as a BMP picture (for tests and bug
    // reports). False, with a log line, when it could not be read back or written.
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    bool ScreenshotWritten() const { return screenshotWritten_; }

private:
    WindowFrontEnd(std::unique_ptr<engine::desktop::Window> window,
                   const std::filesystem::path& contentDir,
                   std::optional<std::filesystem::path> settingsFile,
                   engine::desktop::FontLocator::Faces faces);
    void Deliver(const engine::desktop::WindowEvents& events, GameScene& game);
    void Draw(GameScene& game);
    // A little time after each frame goes to rasterising the art and text of screens not yet
    // open, so that each opens without waiting for them.
    void PrepareHidden(GameScene& game);
    // Art is rasterised in the background for a while after the pixel density changes.
    void NoteResize(float scale);
    void SetIcon();
    void WriteScreenshot();
    // Waits for the next frame (longer while another window has the focus) and says how
    // much real time passed since the last one.
    double RealSecondsSinceLastFrame();
    // The game on by `seconds`, in steps no longer than a frame drawn at the full rate.
    void StepInFrames(GameScene& game, double seconds);

    std::unique_ptr<engine::desktop::Window> window_;
    std::optional<std::filesystem::path> settingsFile_;
    engine::desktop::SpriteCache sprites_;
    engine::desktop::TextRenderer text_;
    engine::desktop::Renderer renderer_;
    engine::desktop::RetainedCanvas canvas_;
    std::optional<engine::InputRouter> router_;
    const engine::Node* routedRoot_ = nullptr;
    uint64_t lastFrame_ = 0;
    bool framed_ = false;
    bool hiddenPrepared_ = false;
    int framesSincePrepared_ = 0;
    // Window pixels per canvas unit of the last frame drawn; 0 before the first.
    float drawnScale_ = 0.0f;
    // The hidden screens are not yet all prepared at the pixel density of the last resize.
    bool preparingNewSize_ = false;
    // Frames since the pixel density last changed; none yet.
    int framesSinceResize_ = std::numeric_limits<int>::max();
    // Until told otherwise the window counts as looked at: without a window manager it may
    // never be told that it has the focus.
    bool focused_ = true;
    std::optional<std::filesystem::path> screenshot_;
    bool screenshotWritten_ = false;
    std::function<void()> onQuitAsked_;
};

}  // namespace app

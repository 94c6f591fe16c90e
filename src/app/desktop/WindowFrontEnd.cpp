#include "app/desktop/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/SkeletonDrawer.h"

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A window the player is not looking at is drawn a few times a second; the game itself still
// steps in frames of at most kFrameSeconds, so it plays on exactly as when drawn.
constexpr double kUnfocusedFrameSeconds = 1.0 / 8.0;
// A stall longer than this (a suspended laptop) is not caught up on.
constexpr double kMaxCatchUpSeconds = 0.5;
// While in the background nothing is drawn; the loop only listens for the way back.
constexpr Uint32 kBackgroundPollMs = 50;
// What a frame may spend rasterising art and text and turning art that only changed size (a
// resize), all together: the rest is drawn stretched from the old rasters and made over the
// next frames.
constexpr double kRasterBudgetMs = 4.0;
// For this many frames after the window's pixel density changed (a resize), art at a new size
// is rasterised on a thread of its own, the old raster standing in meanwhile: a large piece
// takes longer than a whole frame. Otherwise new sizes are few and small (an animated scale),
// and made at once.
constexpr int kBackgroundFramesAfterResize = 60;
// The hidden screens wait this long after a resize before they are prepared at the new size
// (in the background too), so the frames drawing the new size have the time to themselves.
constexpr int kPrepareAfterResize = 30;
// What a frame may spend preparing the hidden screens' rasters, after it is shown.
constexpr std::chrono::milliseconds kPrepareFor{3};
// Once every hidden screen is ready, it is gone through again this often, which keeps its
// rasters in use and prepares what has been added since.
constexpr int kFramesBetweenPreparations = 60;

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(
    const std::filesystem::path& contentDir, const std::string& title,
    std::optional<std::filesystem::path> settingsFile, bool shown) {
    engine::desktop::Window::Options options;
    options.title = title;
    options.hidden = !shown;
    if (settingsFile) {
        options.remembered = engine::desktop::WindowSettings::Read(*settingsFile);
    }
    // Fontconfig reads its configuration while the window and its renderer are made.
    std::future<engine::desktop::FontLocator::Faces> faces;
    try {
        faces = std::async(std::launch::async, &engine::desktop::FontLocator::GameFaces);
    } catch (const std::system_error&) {
        faces = std::async(std::launch::deferred, &engine::desktop::FontLocator::GameFaces);
    }
    auto window = engine::desktop::Window::Open(options);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<WindowFrontEnd>(
        new WindowFrontEnd(std::move(window), contentDir, std::move(settingsFile), faces.get()));
}

WindowFrontEnd::WindowFrontEnd(std::unique_ptr<engine::desktop::Window> window,
                               const std::filesystem::path& contentDir,
                               std::optional<std::filesystem::path> settingsFile,
                               engine::desktop::FontLocator::Faces faces)
    : window_(std::move(window)),
      settingsFile_(std::move(settingsFile)),
      sprites_(window_->DrawingRenderer(), contentDir / "art"),
      text_(window_->DrawingRenderer(), std::move(faces.latin), std::move(faces.cjk)),
      renderer_(window_->DrawingRenderer(), sprites_, text_),
      canvas_(window_->DrawingRenderer(), renderer_.canvasSize, engine::desktop::Window::kLetterbox,
              window_->Renderer()) {
    engine::desktop::SkeletonDrawer::Register(renderer_);
    renderer_.SetRasterBudget(kRasterBudgetMs);
    SetIcon();
    lastFrame_ = SDL_GetPerformanceCounter();
}

WindowFrontEnd::~WindowFrontEnd() {
    if (settingsFile_) {
        window_->Settings().Write(*settingsFile_);
    }
}

void WindowFrontEnd::Show(const std::string& title) {
    SDL_SetWindowTitle(window_->Handle(), title.c_str());
    SDL_ShowWindow(window_->Handle());
}

void WindowFrontEnd::Frame(GameScene& game) {
    const engine::desktop::WindowEvents events = window_->Poll();
    if (events.unfocused) {
        focused_ = false;
    } else if (events.focused) {
        focused_ = true;
    }
    Deliver(events, game);
    const double seconds = RealSecondsSinceLastFrame();
    if (focused_) {
        game.Step(seconds);
    } else {
        StepInFrames(game, seconds);
    }
    if (game.Loop().Time().Paused()) {
        SDL_Delay(kBackgroundPollMs);
        return;
    }
    Draw(game);
}

void WindowFrontEnd::Deliver(const engine::desktop::WindowEvents& events, GameScene& game) {
    engine::Node& root = game.Scene().Root();
    if (routedRoot_ != &root) {
        router_.emplace(root);
        routedRoot_ = &root;
    }
    if (events.background) {
        game.SendToBackground();
    } else if (events.foreground) {
        game.ReturnToForeground();
    }
    if (events.focusLost) {
        router_->Cancel();
    }
    for (const engine::PointerEvent& event : events.pointer) {
        router_->Handle(event);
    }
    if (events.back) {
        game.BackKey();
    }
    if (events.quit) {
        if (onQuitAsked_) {
            onQuitAsked_();
        }
        game.Quit();
    }
}

void WindowFrontEnd::Tap(engine::Vec2 point) {
    // The events carry window coordinates; the renderer's event watch maps them back to
    // canvas units as it does for the real mouse.
    int x = 0;
    int y = 0;
    SDL_RenderLogicalToWindow(window_->Renderer(), point.x, point.y, &x, &y);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        // SDL's event watch converts the coordinates only for events that carry the ID of the
        // renderer's own window.
        event.button.windowID = SDL_GetWindowID(window_->Handle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        // Only a negative result is an error; zero means that an event filter dropped the event.
        if (SDL_PushEvent(&event) < 0) {
            engine::Log::Current().Error(std::string("Tap: the event was not queued: ") +
                                         SDL_GetError());
        }
    }
}

void WindowFrontEnd::Draw(GameScene& game) {
    // Where the window keeps the last frame, only what changed is copied and shown.
    canvas_.ShowChangesOnly(window_->BeginFrame());
    const float scale = window_->PixelsPerUnit();
    NoteResize(scale);
    renderer_.SetOutputScale(scale);
    // A screenshot shows the frame as it is, not the last picture held while texts are made.
    canvas_.Draw(renderer_, game.Scene().Root(), !screenshot_.has_value());
    if (screenshot_) {
        WriteScreenshot();
    }
    window_->Present(canvas_.ShownWhole() ? nullptr : &canvas_.ShownAreas());
    PrepareHidden(game);
}

void WindowFrontEnd::NoteResize(float scale) {
    if (drawnScale_ > 0.0f && scale != drawnScale_) {
        framesSinceResize_ = 0;
        hiddenPrepared_ = false;
        preparingNewSize_ = true;
    } else if (framesSinceResize_ < kBackgroundFramesAfterResize) {
        ++framesSinceResize_;
    }
    drawnScale_ = scale;
    sprites_.RasteriseInBackground(framesSinceResize_ < kBackgroundFramesAfterResize ||
                                   preparingNewSize_);
}

void WindowFrontEnd::PrepareHidden(GameScene& game) {
    if (hiddenPrepared_ && ++framesSincePrepared_ < kFramesBetweenPreparations) {
        return;
    }
    if (framesSinceResize_ < kPrepareAfterResize) {
        return;
    }
    hiddenPrepared_ =
        renderer_.Prepare(game.Scene().Root(), std::chrono::steady_clock::now() + kPrepareFor);
    preparingNewSize_ = preparingNewSize_ && !hiddenPrepared_;
    framesSincePrepared_ = 0;
}

void WindowFrontEnd::WriteScreenshot() {
    // Taking the path out clears the request, so one request writes one frame. Draw calls this
    // only while a path is set.
    const std::filesystem::path file = *std::exchange(screenshot_, std::nullopt);
    SDL_Renderer* sdl = window_->Renderer();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdl, &width, &height);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Read the whole output, letterbox included, not just the canvas viewport.
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl, &viewport);
    // A logical size of zero turns SDL's scaling off, and the null viewport then covers the full
    // output, which matches the surface made above.
    SDL_RenderSetLogicalSize(sdl, 0, 0);
    SDL_RenderSetViewport(sdl, nullptr);
    const bool read = surface && SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                      surface->pixels, surface->pitch) == 0;
    // Brings back the canvas scaling for the following frames, whether or not the read succeeded.
    SDL_RenderSetLogicalSize(sdl, 540, 960);
    // A failed allocation or read skips the save. Freeing a null surface below does nothing.
    screenshotWritten_ = read && SDL_SaveBMP(surface, file.string().c_str()) == 0;
    if (!screenshotWritten_) {
        engine::Log::Current().Error("Screenshot: " + file.string() + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

void WindowFrontEnd::StepInFrames(GameScene& game, double seconds) {
    double left = std::min(seconds, kMaxCatchUpSeconds);
    while (left > 0.0) {
        const double step = std::min(left, kFrameSeconds);
        game.Step(step);
        left -= step;
    }
}

double WindowFrontEnd::RealSecondsSinceLastFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    // The time before the first frame (the window opened while a game was still being made)
    // is nobody's: the first frame comes at once and counts none of it.
    if (!framed_) {
        framed_ = true;
        lastFrame_ = now;
        return 0.0;
    }
    double seconds =
        static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (!focused_ && seconds < kUnfocusedFrameSeconds) {
        // Anything the player does (pointing, a key, the focus coming back) ends the wait.
        const auto waitMs = static_cast<int>((kUnfocusedFrameSeconds - seconds) * 1000.0);
        SDL_WaitEventTimeout(nullptr, std::max(1, waitMs));
        const uint64_t after = SDL_GetPerformanceCounter();
        seconds = static_cast<double>(after - lastFrame_) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
        lastFrame_ = after;
        return seconds;
    }
    // Without vsync (a software renderer) hold the frame rate near 60 per second.
    if (seconds < kFrameSeconds) {
        SDL_Delay(static_cast<Uint32>((kFrameSeconds - seconds) * 1000.0));
        const uint64_t after = SDL_GetPerformanceCounter();
        seconds = static_cast<double>(after - lastFrame_) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
        lastFrame_ = after;
    } else {
        lastFrame_ = now;
    }
    return seconds;
}

void WindowFrontEnd::SetIcon() {
    constexpr int kIconSize = 128;
    const std::vector<uint32_t> pixels = sprites_.Pixels("ui/app_icon", kIconSize, kIconSize);
    window_->SetIcon(pixels, kIconSize, kIconSize);
}

}  // namespace app

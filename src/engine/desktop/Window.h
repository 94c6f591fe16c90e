#pragma once
// The game's desktop window: a resizable portrait window with its renderer (SDL's software
// renderer where the GL could only rasterise on the CPU, unless the player asks for one),
// whose canvas of 540 x 960 units is scaled into the window and letterboxed, drawn at the real
// pixel density so art and text stay sharp. It opens fitted to the display it is on (or where
// it was last time) and toggles desktop fullscreen on F11 and Alt+Enter. It turns SDL's events
// into what the game understands: pointer events in canvas units, the back key, going to the
// background and back, and quitting.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PointerEvent.h"
#include "engine/Vec2.h"
#include "engine/desktop/GlProbe.h"
#include "engine/desktop/WindowSettings.h"

namespace engine::desktop {

struct WindowEvents {
    std::vector<PointerEvent> pointer;
    bool back = false;        // Escape released
    bool quit = false;        // window closed or Ctrl+Q
    bool background = false;  // minimised or hidden
    bool foreground = false;  // restored
    bool focusLost = false;   // a held pointer should be forgotten
    // The keyboard focus went to another window, or came back: the last of either counts.
    bool unfocused = false;
    bool focused = false;
};

class Window {
public:
    // The wood of the tower's frame, shown in the letterbox bars.
    static constexpr SDL_Color kLetterbox{0x3A, 0x2A, 0x1E, 0xFF};

    struct Options {
        std::string title = "Kitchen Tower";
        Vec2 canvas{540.0f, 960.0f};
        // The smallest window whose texts still read; a smaller screen still wins.
        Vec2 minimum{270.0f, 480.0f};
        // Where the window was last time; without it (or when it no longer fits a display)
        // the window fits the display it opens on.
        std::optional<WindowSettings> remembered;
        bool vsync = true;
        bool hidden = false;
        // Tells, before any GL is loaded, whether the display offers only a GL that rasterises
        // on the CPU (then SDL's software renderer draws, and the GL is never loaded).
        bool (*onlyCpuGl)(SDL_Window* window) = &GlProbe::OnlyCpuGl;
    };

    // Null, with a log line, when SDL's video or the renderer cannot start.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // What the canvas is drawn with: the window's renderer, or SDL's software renderer beside
    // it when the OpenGL the player asked for rasterises on the CPU (there, drawing into a
    // texture and showing it costs the GL far more than the same drawing costs SDL). Textures
    // the canvas draws belong to this one.
    SDL_Renderer* DrawingRenderer() const { return drawing_ != nullptr ? drawing_ : renderer_; }

    // Which renderer shows the window and why, in a few words (for the log and benchmarks).
    const std::string& RendererInUse() const { return path_; }

    // Real pixels per canvas unit right now (window size, letterbox and HiDPI included).
    float PixelsPerUnit() const;

    // Everything that happened since the last call.
    WindowEvents Poll();

    // Clears to the letterbox colour, ready for a frame, unless the window still shows the
    // last frame as it was shown (a software renderer's own surface, the same size, nothing
    // exposed since): then it returns true, and only what changed need be drawn and shown.
    bool BeginFrame();
    // Shows the frame; with `changed` (canvas units) on a frame begun with only the changes,
    // just those areas of the window are sent to the display (none when nothing changed).
    void Present(const std::vector<SDL_Rect>* changed = nullptr);

    // The window's icon, from 32-bit RGBA pixels.
    void SetIcon(const std::vector<uint32_t>& rgba, int width, int height);

    // Desktop fullscreen (the canvas letterboxed on the whole screen) and back.
    void ToggleFullscreen();
    bool Fullscreen() const;
    // What the next start needs to open the window the same way.
    WindowSettings Settings() const;

private:
    Window(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas, Vec2 minimum);
    void DrawBesideSoftwareGl();
    std::string DescribePath(std::string_view why) const;
    void Place(const std::optional<WindowSettings>& remembered);
    void Translate(const SDL_Event& event, WindowEvents& out);
    void NoteWindowedPlace();
    void MoveTo(const ScreenRect& place);
    // The frame's size is known only once the window manager has framed the window: then
    // the window is placed again with it counted in.
    void KeepFrameOnScreen();
    Vec2 ToCanvas(float logicalX, float logicalY) const;
    SDL_Rect ToWindowPixels(const SDL_Rect& area) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    // The software renderer's own surface is never drawn on: it draws into textures only.
    SDL_Surface* drawingSurface_ = nullptr;
    SDL_Renderer* drawing_ = nullptr;
    // Whether the window's renderer writes to the window's own surface, which keeps the last
    // frame; the size of the last frame shown whole, and whether the window was exposed since.
    bool ownSurface_ = false;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool exposed_ = true;
    bool changesOnly_ = false;
    std::string path_;
    Vec2 canvas_;
    Vec2 minimum_;
    ScreenRect windowed_;
    bool placedByFit_ = false;
    bool frameChecked_ = false;
    // How many more frames to wait for the window manager to tell the frame's size.
    static constexpr int kFramesAwaitingFrame = 120;
    int framesAwaitingFrame_ = kFramesAwaitingFrame;
};

}  // namespace engine::desktop

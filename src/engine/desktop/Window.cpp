#include "engine/desktop/Window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"

namespace engine::desktop {

namespace {

ScreenRect UsableArea(int display) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 &&
        SDL_GetDisplayBounds(display, &area) != 0) {
        return {};
    }
    return {area.x, area.y, area.w, area.h};
}

// Nothing until the window manager has framed the window (and never without one).
FrameBorders Borders(SDL_Window* window) {
    FrameBorders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0) {
        return {};
    }
    return borders;
}

// Mesa's CPU rasterisers (llvmpipe, softpipe, swrast) and the like, as a GPU-less machine has.
bool RasterisesOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        std::string_view(info.name).find("opengl") == std::string_view::npos) {
        return false;
    }
    // The renderer's context is current: its GL tells what draws.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(cpu) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The GL turned out to rasterise on the CPU after all: what it loaded stays with the process,
// but SDL's software renderer shows the window for far less CPU. Where that cannot be made,
// the GL is made again.
SDL_Renderer* SoftwareInsteadOf(SDL_Window* window, SDL_Renderer* gl, Uint32 glFlags) {
    SDL_DestroyRenderer(gl);
    SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return software != nullptr ? software : SDL_CreateRenderer(window, -1, glFlags);
}

// The player (SDL_RENDER_DRIVER, or a hint set before the window opens) picked the renderer.
bool RendererAsked() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return asked != nullptr && *asked != '\0';
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Current().Error(fmt::format("Window: SDL video cannot start: {}", SDL_GetError()));
        return nullptr;
    }
    // Text and art are rasterised at the real pixel size; linear scaling only smooths the
    // letterbox fit, never the art itself.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Made hidden, so it shows only once it has its place and size.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        static_cast<int>(options.canvas.x), static_cast<int>(options.canvas.y), flags);
    if (!window) {
        Log::Current().Error(fmt::format("Window: cannot be created: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    // Where the GL turns out to rasterise on the CPU (Mesa's llvmpipe), it only shows one
    // texture a frame, the canvas being drawn beside it: one thread does that for less than
    // waking a thread per core costs. Only llvmpipe reads this, and the user's setting wins.
    setenv("LP_NUM_THREADS", "1", 0);
    // A software renderer writes straight to the window's shared-memory image, not through
    // an OpenGL texture of SDL's own (on software GL that costs more than the drawing).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = nullptr;
    // Where the display offers no GPU the GL is never loaded: SDL's software renderer draws
    // on the window's own image, for a fraction of the GL's memory and start.
    const bool asked = RendererAsked();
    const bool noGpu = !asked && options.onlyCpuGl != nullptr && options.onlyCpuGl(window);
    if (noGpu) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    bool replaced = false;
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, rendererFlags);
        if (renderer != nullptr && !asked && RasterisesOnCpu(renderer)) {
            renderer = SoftwareInsteadOf(window, renderer, rendererFlags);
            replaced = true;
        }
    }
    if (!renderer) {
        // No GPU (a virtual display): the software renderer draws the same frames.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Current().Error(fmt::format("Window: no renderer: {}", SDL_GetError()));
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(options.canvas.x),
                             static_cast<int>(options.canvas.y));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::unique_ptr<Window> opened(new Window(window, renderer, options.canvas, options.minimum));
    if (RasterisesOnCpu(renderer)) {
        opened->DrawBesideSoftwareGl();
    }
    SDL_RendererInfo info{};
    opened->ownSurface_ = opened->drawing_ == nullptr &&
                          SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    opened->path_ = opened->DescribePath(noGpu      ? "as the display offers no GPU"
                                         : replaced ? "in place of a GL that rasterises on the CPU"
                                                    : "");
    Log::Current().Info("Window: " + opened->path_);
    opened->Place(options.remembered);
    if (!options.hidden) {
        SDL_ShowWindow(window);
    }
    if (options.remembered && options.remembered->fullscreen) {
        opened->ToggleFullscreen();
    }
    return opened;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas, Vec2 minimum)
    : window_(window), renderer_(renderer), canvas_(canvas), minimum_(minimum) {}

void Window::DrawBesideSoftwareGl() {
    drawingSurface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    drawing_ = drawingSurface_ != nullptr ? SDL_CreateSoftwareRenderer(drawingSurface_) : nullptr;
    if (drawing_ == nullptr) {
        // The GL draws, as on a GPU.
        Log::Current().Info(
            fmt::format("Window: no software renderer beside the GL: {}", SDL_GetError()));
        SDL_FreeSurface(drawingSurface_);
        drawingSurface_ = nullptr;
        return;
    }
    SDL_SetRenderDrawBlendMode(drawing_, SDL_BLENDMODE_BLEND);
}

std::string Window::DescribePath(std::string_view why) const {
    SDL_RendererInfo info{};
    const std::string name =
        SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : std::string("unknown");
    if (drawing_ != nullptr) {
        return fmt::format("{}, a CPU rasteriser, shows what SDL's software renderer draws", name);
    }
    return why.empty() ? name : fmt::format("{}, {}", name, why);
}

void Window::Place(const std::optional<WindowSettings>& remembered) {
    std::vector<ScreenRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        displays.push_back(UsableArea(i));
    }
    if (displays.empty()) {
        NoteWindowedPlace();
        return;
    }
    const FrameBorders borders = Borders(window_);
    std::optional<ScreenRect> place;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (remembered) {
        place = WindowPlacement::Restore(remembered->windowed, displays, borders, minimum_);
        display = WindowPlacement::DisplayOf(remembered->windowed, displays);
    }
    const ScreenRect& usable = displays[static_cast<size_t>(display)];
    placedByFit_ = !place;
    if (!place) {
        place = WindowPlacement::Fit(usable, borders, canvas_, minimum_);
    }
    const ScreenRect smallest = WindowPlacement::Minimum(usable, borders, canvas_, minimum_);
    SDL_SetWindowMinimumSize(window_, smallest.width, smallest.height);
    MoveTo(*place);
}

void Window::KeepFrameOnScreen() {
    const FrameBorders borders = Borders(window_);
    if (borders.top == 0 && borders.left == 0 && borders.bottom == 0 && borders.right == 0) {
        return;
    }
    frameChecked_ = true;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const ScreenRect usable = UsableArea(display);
    // A remembered place stays while it fits with the frame; set again, now that SDL can
    // count the frame in, it lands where it was.
    std::optional<ScreenRect> place;
    if (!placedByFit_) {
        place = WindowPlacement::Restore(windowed_, {usable}, borders, minimum_);
    }
    if (!place) {
        place = WindowPlacement::Fit(usable, borders, canvas_, minimum_);
    }
    MoveTo(*place);
}

void Window::MoveTo(const ScreenRect& place) {
    SDL_SetWindowSize(window_, place.width, place.height);
    SDL_SetWindowPosition(window_, place.x, place.y);
    windowed_ = place;
}

void Window::ToggleFullscreen() {
    const bool leaving = Fullscreen();
    const ScreenRect windowed = windowed_;
    if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Current().Error(fmt::format("Window: fullscreen: {}", SDL_GetError()));
        return;
    }
    // Window managers put a window back from fullscreen wherever they like; it goes back
    // where it was.
    if (leaving && windowed.width > 0) {
        MoveTo(windowed);
        // The frame comes back after the window: once it has, the place is set again with
        // the frame counted in.
        placedByFit_ = false;
        frameChecked_ = false;
        framesAwaitingFrame_ = kFramesAwaitingFrame;
    }
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowSettings Window::Settings() const {
    return {windowed_, Fullscreen()};
}

void Window::NoteWindowedPlace() {
    // Until the frame is counted in, the place asked for is the one to keep.
    if (!frameChecked_) {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) !=
        0) {
        return;
    }
    ScreenRect place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    windowed_ = place;
}

Window::~Window() {
    if (drawing_ != nullptr) {
        SDL_DestroyRenderer(drawing_);
        SDL_FreeSurface(drawingSurface_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float Window::PixelsPerUnit() const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        return 1.0f;
    }
    // The smaller ratio is the one at which the whole canvas fits. A 1080 x 2400 output with a 540
    // x 960 canvas gives 2.0 and 2.5, so 2.0 is used and bars fill the rest. If the size is
    // unknown or empty, 1 keeps callers from scaling by zero.
    return std::min(static_cast<float>(width) / canvas_.x, static_cast<float>(height) / canvas_.y);
}

WindowEvents Window::Poll() {
    if (!frameChecked_ && !Fullscreen()) {
        KeepFrameOnScreen();
        // Without a window manager no frame ever comes.
        frameChecked_ = frameChecked_ || --framesAwaitingFrame_ <= 0;
    }
    WindowEvents out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event, out);
    }
    return out;
}

void Window::Translate(const SDL_Event& event, WindowEvents& out) {
    switch (event.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    out.background = true;
                    out.foreground = false;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    // What the display showed of the window may be gone: the next frame shows
                    // whole.
                    exposed_ = true;
                    if (out.background) {
                        out.background = false;
                    }
                    out.foreground = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.focusLost = true;
                    out.unfocused = true;
                    out.focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.focused = true;
                    out.unfocused = false;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    out.focusLost = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.quit = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    exposed_ = true;
                    NoteWindowedPlace();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                out.back = true;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym key = event.key.keysym;
            if (key.sym == SDLK_q && (key.mod & KMOD_CTRL)) {
                out.quit = true;
            }
            const bool altEnter =
                (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
            // A held key repeats; fullscreen flips once per press.
            if ((key.sym == SDLK_F11 || altEnter) && event.key.repeat == 0) {
                ToggleFullscreen();
            }
            break;
        }
        // Touches arrive as the mouse events SDL makes of them, already in canvas units.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                out.pointer.push_back(PointerEvent::Down(ToCanvas(event.button.x, event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                out.pointer.push_back(PointerEvent::Up(ToCanvas(event.button.x, event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            out.pointer.push_back(PointerEvent::Move(ToCanvas(event.motion.x, event.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            float rx = 0.0f;
            float ry = 0.0f;
            SDL_RenderWindowToLogical(renderer_, x, y, &rx, &ry);
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.pointer.push_back(
                PointerEvent::Wheel(ToCanvas(rx, ry), {flip * static_cast<float>(event.wheel.x),
                                                       flip * static_cast<float>(event.wheel.y)}));
            break;
        }
        default:
            break;
    }
}

Vec2 Window::ToCanvas(float logicalX, float logicalY) const {
    // With a logical size set, SDL already reports mouse positions in canvas units.
    return {logicalX, logicalY};
}

bool Window::BeginFrame() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    changesOnly_ = ownSurface_ && !exposed_ && width == shownWidth_ && height == shownHeight_;
    if (changesOnly_) {
        return true;
    }
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(renderer_);
    return false;
}

void Window::Present(const std::vector<SDL_Rect>* changed) {
    if (!changesOnly_ || changed == nullptr) {
        SDL_RenderPresent(renderer_);
        exposed_ = false;
        SDL_GetRendererOutputSize(renderer_, &shownWidth_, &shownHeight_);
        return;
    }
    if (changed->empty()) {
        return;
    }
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> pixels;
    pixels.reserve(changed->size());
    for (const SDL_Rect& area : *changed) {
        pixels.push_back(ToWindowPixels(area));
    }
    SDL_UpdateWindowSurfaceRects(window_, pixels.data(), static_cast<int>(pixels.size()));
}

SDL_Rect Window::ToWindowPixels(const SDL_Rect& area) const {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(area.x), static_cast<float>(area.y),
                              &left, &top);
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(area.x + area.w),
                              static_cast<float>(area.y + area.h), &right, &bottom);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const float density =
        windowWidth > 0 ? static_cast<float>(shownWidth_) / static_cast<float>(windowWidth) : 1.0f;
    // A pixel more on each side covers what rounding the scaled copy may have touched.
    const auto scaled = [density](int at) { return static_cast<float>(at) * density; };
    const int x0 = std::max(0, static_cast<int>(std::floor(scaled(left))) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(scaled(top))) - 1);
    const int x1 = std::min(shownWidth_, static_cast<int>(std::ceil(scaled(right))) + 1);
    const int y1 = std::min(shownHeight_, static_cast<int>(std::ceil(scaled(bottom))) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Window::SetIcon(const std::vector<uint32_t>& rgba, int width, int height) {
    // Too few pixels leave the icon as it was, since SDL would otherwise read past the end of the
    // vector.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return;
    }
    // The words are read as ARGB8888, the layout SpriteCache::Pixels returns. The surface only
    // borrows them, so freeing it leaves the vector alone, and SDL keeps its own copy of the icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
}

}  // namespace engine::desktop

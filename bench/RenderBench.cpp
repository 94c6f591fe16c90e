// Frames drawn with SDL's software renderer on the dummy video driver at 540 x 960. First a
// busy screen built here: a HUD of about ten labels and twenty pictures and panels over a world
// stack of a few floors, with nothing rasterised again in the steady state. Then the real
// game's world layer on a save with every floor built and every worker at work, seen from the
// top of the tower and from its foot. Targets: bench/targets.json.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/SkeletonDrawer.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"
#include "engine/desktop/Window.h"

namespace {

namespace fs = std::filesystem;

using bench::HeadlessGame;
using engine::Color;
using engine::FillMethod;
using engine::HorizontalAlign;
using engine::Label;
using engine::Node;
using engine::Panel;
using engine::Picture;
using engine::Scene;
using engine::ScrollView;
using engine::Vec2;
using engine::desktop::FontLocator;
using engine::desktop::Renderer;
using engine::desktop::SpriteCache;
using engine::desktop::TextRenderer;

// Art in the game's style (outlines, gradients, rounded corners), written for the run so the
// figure does not depend on what the art folder holds today.
void WriteArt(const fs::path& folder) {
    // Each call opens a temporary stream that closes at the end of the statement, so the file is
    // complete on disk before the next one is written and before any sprite is asked for. The
    // names passed here are the ones BuildWorld and BuildHud hand to their pictures and panels, so
    // a renamed drawing must be renamed there too.
    const auto write = [&](const char* name, const char* svg) {
        std::ofstream(folder / (std::string(name) + ".svg")) << svg;
    };
    write("panel",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#FFF4E0"/><stop offset="1" stop-color="#F2D9B0"/></linearGradient></defs>
<rect x="2" y="2" width="196" height="116" rx="18" fill="url(#g)" stroke="#3A2A1E" stroke-width="3"/>
<rect x="12" y="8" width="176" height="16" rx="8" fill="#FFFFFF" opacity="0.5"/></svg>)svg");
    write("button",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60">
<rect x="2" y="2" width="116" height="56" rx="14" fill="#2E9C9C" stroke="#3A2A1E" stroke-width="3"/>
<rect x="10" y="7" width="100" height="12" rx="6" fill="#FFFFFF" opacity="0.35"/></svg>)svg");
    write("coin",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="29" fill="#FFC83D" stroke="#C98A00" stroke-width="4"/>
<circle cx="32" cy="32" r="18" fill="none" stroke="#C98A00" stroke-width="3"/>
<path d="M20 18 Q32 10 44 18" stroke="#FFFFFF" stroke-width="4" fill="none" opacity="0.6"/></svg>)svg");
    write("diamond",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<polygon points="32,4 60,24 32,60 4,24" fill="#5FE0F0" stroke="#1E8FB8" stroke-width="3"/>
<polygon points="32,4 44,24 32,60 20,24" fill="#1E8FB8" opacity="0.4"/></svg>)svg");
    write("bar",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="24">
<rect x="1" y="1" width="198" height="22" rx="11" fill="#5BAA4A" stroke="#3A2A1E" stroke-width="2"/></svg>)svg");
    // At 540 x 200 this drawing is exactly as large as the floor node that shows it in BuildWorld.
    write("floor",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="540" height="200">
<rect width="540" height="200" fill="#C8824A"/>
<g fill="#7A4A2A" opacity="0.3"><rect x="0" y="40" width="540" height="4"/>
<rect x="0" y="90" width="540" height="4"/><rect x="0" y="140" width="540" height="4"/></g>
<rect x="0" y="160" width="540" height="40" fill="#7A4A2A"/>
<rect x="30" y="60" width="120" height="90" rx="8" fill="#8FD3F4" stroke="#3A2A1E" stroke-width="3"/>
<rect x="390" y="60" width="120" height="90" rx="8" fill="#8FD3F4" stroke="#3A2A1E" stroke-width="3"/></svg>)svg");
    write("stove",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="80">
<rect x="3" y="10" width="84" height="67" rx="6" fill="#E8553D" stroke="#3A2A1E" stroke-width="3"/>
<circle cx="25" cy="10" r="9" fill="#3A2A1E"/><circle cx="65" cy="10" r="9" fill="#3A2A1E"/></svg>)svg");
    write("cook",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="90">
<ellipse cx="25" cy="60" rx="20" ry="27" fill="#FFFFFF" stroke="#3A2A1E" stroke-width="3"/>
<circle cx="25" cy="24" r="14" fill="#F2C9A0" stroke="#3A2A1E" stroke-width="3"/>
<rect x="12" y="2" width="26" height="12" rx="5" fill="#FFFFFF" stroke="#3A2A1E" stroke-width="2"/></svg>)svg");
}

// A self-contained screen that draws into an off-screen texture. The constructor writes the art,
// starts SDL, makes the drawing helpers and fills the scene; after that Frame can be called any
// number of times, and Cash and Rasters let a benchmark change one label and count what was
// rasterised. Everything made by hand is released in the destructor.
class RenderScreen {
public:
    RenderScreen() {
        std::string pattern = (fs::temp_directory_path() / "kt-bench-render-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer rather
        // than a literal. The folder it makes must exist before WriteArt opens files in it.
        folder_ = mkdtemp(pattern.data());
        WriteArt(folder_);
        // SDL picks its video driver while the subsystem starts, so the hint has to come before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        // The texture has the same 540 x 960 size as the window and the scene. It stays the render
        // target for the life of the object, so every frame lands in it and nothing needs to be
        // presented.
        target_ =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 540, 960);
        SDL_SetRenderTarget(sdl_, target_);
        sprites_ = std::make_unique<SpriteCache>(sdl_, folder_);
        text_ = std::make_unique<TextRenderer>(sdl_, FontLocator::Latin(), FontLocator::Cjk());
        // The renderer is built on the sprite cache and the text renderer, so both must exist
        // first and must outlive it.
        renderer_ = std::make_unique<Renderer>(sdl_, *sprites_, *text_);
        BuildWorld();
        BuildHud();
    }

    // The order is the reverse of construction. The helpers are reset by hand because members are
    // otherwise destroyed only after this body has run, when the SDL renderer they were made with
    // would already be gone. The art folder goes last, once nothing can read from it.
    ~RenderScreen() {
        renderer_.reset();
        text_.reset();
        sprites_.reset();
        SDL_DestroyTexture(target_);
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fs::remove_all(folder_);
    }

    void Frame() {
        // SDL_RenderClear fills with the current draw colour, which drawing the scene may change,
        // so the colour is set again for every frame. The clear also wipes the previous frame from
        // the texture.
        SDL_SetRenderDrawColor(sdl_, 143, 211, 244, 255);
        SDL_RenderClear(sdl_);
        renderer_->Draw(scene_.Root());
        SDL_RenderFlush(sdl_);  // the software renderer only draws when its queue is flushed
    }

    Label& Cash() { return *cash_; }
    // A running total over pictures and texts. One reading says little; callers take one after the
    // warm-up and subtract it from a later one, and a difference of 0 means every frame was served
    // from what was already rasterised.
    int Rasters() const { return sprites_->RasterCount() + text_->RasterCount(); }

private:
    // Positions are centres relative to the parent. World at {270, 480} with size {540, 960}
    // therefore covers the whole screen, and Top at y -430 inside the HUD has its centre at 480 -
    // 430 = 50, so its 100 units span 0 to 100.
    Node& Place(Node& parent, const char* name, Vec2 at, Vec2 size) {
        Node& node = parent.AddChild(name);
        node.position = {at.x, at.y, 0.0f};
        node.size = size;
        return node;
    }

    // Every label gets white text and a dark outline, close to the #3A2A1E strokes of the art:
    // 0.23 x 255 is about 58, which is hex 3A. The label is returned so a caller can adjust it
    // further, as BuildHud does with the cash alignment.
    Label& AddLabel(Node& parent, const char* name, Vec2 at, Vec2 size, const char* text,
                    float fontSize) {
        Label& label = Place(parent, name, at, size).AddComponent<Label>(text);
        label.fontSize = fontSize;
        label.color = {1, 1, 1, 1};
        label.outlineColor = {0.23f, 0.16f, 0.12f, 1.0f};
        return label;
    }

    // Five floors of the stack, two of them scrolled out of view.
    void BuildWorld() {
        Node& world = Place(scene_.Root(), "World", {270, 480}, {540, 960});
        ScrollView& view = world.AddComponent<ScrollView>();
        Node& stack = Place(world, "Stack", {0, 0}, {540, 1400});
        view.content = &stack;
        for (int floor = 0; floor < 5; ++floor) {
            // Floors are 200 high at a pitch of 220, which leaves gaps of 20. Their centres are
            // -600, -380, -160, 60 and 280; the first one reaches from -700 to -500 and so starts
            // at the edge of the 1400 high stack.
            Node& node = Place(stack, "Floor", {0, -600.0f + floor * 220.0f}, {540, 200});
            node.AddComponent<Picture>("floor", Vec2{540, 200});
            Place(node, "Stove", {-150, 20}, {90, 80}).AddComponent<Picture>("stove", Vec2{90, 80});
            Place(node, "Stove", {150, 20}, {90, 80}).AddComponent<Picture>("stove", Vec2{90, 80});
            Node& cook = Place(node, "Cook", {-60, 30}, {50, 90});
            cook.AddComponent<Picture>("cook", Vec2{50, 90});
            // Floors 0, 2 and 4 turn their cook half round and floors 1 and 3 do not, so the stack
            // holds both orientations.
            cook.yaw = floor % 2 == 0 ? 180.0f : 0.0f;
            Picture& bar = Place(node, "Progress", {0, -70}, {200, 24})
                               .AddComponent<Picture>("bar", Vec2{200, 24});
            bar.fillMethod = FillMethod::Horizontal;
            // The fill runs from 0.2 on floor 0 to 1.0 on floor 4, so the bars cover partial fills
            // as well as a full one.
            bar.SetFillAmount(0.2f * static_cast<float>(floor + 1));
            AddLabel(node, "Level", {200, -70}, {120, 40}, "Lv 12", 22.0f);
        }
        // The stack is 1400 - 960 = 440 longer than the view, so an offset of 300 lies within that
        // surplus. This comes last because it acts on the content that was assigned and filled
        // above.
        view.ScrollTo({0, 300});
    }

    void BuildHud() {
        Node& hud = Place(scene_.Root(), "HUD", {270, 480}, {540, 960});
        Node& top = Place(hud, "Top", {0, -430}, {540, 100});
        top.AddComponent<Panel>(Color{}, "panel");
        // The second size is that of the coin drawing, 64 x 64, while the node is 48 x 48. The
        // same coin is used again on nodes of 90 and 36 units, so one picture appears at several
        // sizes in a frame.
        Place(top, "CashIcon", {-230, 0}, {48, 48}).AddComponent<Picture>("coin", Vec2{64, 64});
        // The pointer refers to a label owned by the scene and is valid as long as the scene is.
        // Cash() dereferences it unchecked, which works because the constructor calls BuildHud
        // before anyone can ask.
        cash_ = &AddLabel(top, "Cash", {-120, -10}, {180, 40}, "1.25M", 30.0f);
        cash_->alignment = HorizontalAlign::Left;
        AddLabel(top, "Income", {-120, 25}, {180, 30}, "12.5K/s", 18.0f);
        Place(top, "DiamondIcon", {80, 0}, {44, 44}).AddComponent<Picture>("diamond", Vec2{64, 64});
        AddLabel(top, "Diamonds", {150, 0}, {100, 40}, "250", 28.0f);
        Place(top, "Settings", {235, 0}, {56, 56}).AddComponent<Panel>(Color{}, "button");

        Node& boost = Place(hud, "Boost", {220, -300}, {90, 90});
        boost.AddComponent<Picture>("coin", Vec2{64, 64});
        boost.AddComponent<engine::Button>();
        Picture& cooldown =
            Place(boost, "Cooldown", {0, 0}, {90, 90}).AddComponent<Picture>("coin", Vec2{64, 64});
        // The same coin is laid over the button in half-transparent black and filled radially to
        // 35 percent, which adds blending and a pie-shaped fill to the frame.
        cooldown.tint = {0, 0, 0, 0.5f};
        cooldown.fillMethod = FillMethod::Radial;
        cooldown.SetFillAmount(0.35f);
        // The colour tag makes this the one label with markup, so its text has parts in different
        // colours.
        AddLabel(boost, "Timer", {0, 55}, {120, 30}, "<color=#009FD6FF>x2</color> 3:59", 18.0f);

        Node& bottom = Place(hud, "Bottom", {0, 430}, {540, 100});
        bottom.AddComponent<Panel>(Color{}, "panel");
        const char* captions[] = {"Managers", "Shop", "Boosts", "Map"};
        for (int i = 0; i < 4; ++i) {
            // The tabs sit at x -200, -67, 66 and 199. With a width of 120 and a pitch of 133 they
            // stay 13 units apart and inside the 540 wide bar.
            Node& button = Place(bottom, "Tab", {-200.0f + i * 133.0f, 0}, {120, 70});
            button.AddComponent<Panel>(Color{}, "button");
            button.AddComponent<engine::Button>();
            Place(button, "Icon", {0, -10}, {36, 36}).AddComponent<Picture>("coin", Vec2{64, 64});
            AddLabel(button, "Caption", {0, 20}, {120, 24}, captions[i], 16.0f);
        }
        // This panel gets a colour and no art name, unlike the other panels, so the frame also
        // includes a plain translucent rectangle.
        Place(hud, "Toast", {0, 300}, {300, 50}).AddComponent<Panel>(Color{0, 0, 0, 0.6f});
        AddLabel(hud, "ToastText", {0, 300}, {300, 50}, "Not enough cash", 20.0f);
    }

    fs::path folder_;
    // The log comes before the run context that is built on it, and both come before the scene.
    // Members are destroyed in reverse, so the nodes go while the context and the log still exist.
    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<Renderer> renderer_;
    Scene scene_;
    Label* cash_ = nullptr;
};

void BM_RenderSteadyFrame(benchmark::State& state) {
    RenderScreen screen;
    screen.Frame();  // rasterises the art and the texts once
    const int rasters = screen.Rasters();
    for (auto _ : state) {
        screen.Frame();
    }
    // kAvgIterations divides the difference by the number of timed frames: 10 rasters over 1000
    // frames would show as 0.01. Anything above 0 means the steady screen is still rasterising.
    state.counters["rasters_per_frame"] = benchmark::Counter(
        static_cast<double>(screen.Rasters() - rasters), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderSteadyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The cash counter changes every frame, as it does while waiters deliver.
void BM_RenderFrameWithTickingCash(benchmark::State& state) {
    RenderScreen screen;
    screen.Frame();
    long cash = 1250000;
    for (auto _ : state) {
        // The increment comes first, so the first timed text is 1250001, and no number repeats
        // within a run. Each frame thus has to deal with a text it has not drawn before, while the
        // digit count stays at seven for millions of frames.
        screen.Cash().SetText(std::to_string(++cash));
        screen.Frame();
    }
}
BENCHMARK(BM_RenderFrameWithTickingCash)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game's world layer (sky, restaurant, floors, shaft and every figure on them) drawn the
// way the window program draws it, with the shipped art. The game steps a frame between two
// drawings, untimed, so the figures move as they do on screen.
class WorldLayer {
public:
    // Each early return leaves the later pointers null. Problem() must therefore be asked, and be
    // empty, before Look, Draw or the counters are used, since they dereference those pointers
    // without a check.
    explicit WorldLayer(int floors) : game_({.floors = floors}) {
        if (!game_.Error().empty()) {
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        engine::desktop::Window::Options options;
        options.hidden = true;
        options.vsync = false;
        window_ = engine::desktop::Window::Open(options);
        if (!window_) {
            return;
        }
        sprites_ = std::make_unique<SpriteCache>(window_->Renderer(),
                                                 fs::path(KT_DEFAULT_CONTENT_DIR) / "art");
        text_ = std::make_unique<TextRenderer>(window_->Renderer(), FontLocator::Latin(),
                                               FontLocator::Cjk());
        renderer_ = std::make_unique<Renderer>(window_->Renderer(), *sprites_, *text_);
        // The figures of the game are skeletons, which need their own drawer attached to the
        // renderer before the first drawing. RenderScreen has no such components and does without
        // it.
        engine::desktop::SkeletonDrawer::Register(*renderer_);
        renderer_->SetOutputScale(window_->PixelsPerUnit());
        world_ = game_.Game().Scene().Find("/World");
        // A missing world node also leaves the camera null, so testing the camera alone is enough
        // for Problem() to cover both.
        camera_ = world_ ? world_->GetComponent<ScrollView>() : nullptr;
    }
    // Resetting a null pointer does nothing, so this also works after a constructor that stopped
    // early. The helpers go before the window whose SDL renderer they use, and the window goes
    // before the video subsystem.
    ~WorldLayer() {
        renderer_.reset();
        text_.reset();
        sprites_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Empty when frames can be drawn.
    std::string Problem() const {
        // The checks follow the order of the constructor's early returns, so the message names the
        // step that stopped it rather than a consequence of it.
        if (!game_.Error().empty()) {
            return game_.Error();
        }
        if (!window_) {
            return std::string("no window on the dummy driver: ") + SDL_GetError();
        }
        return camera_ ? "" : "the game has no scrolling world layer";
    }

    // 0 the top of the tower, 1 its foot.
    void Look(float share) {
        // The share scales the largest offset the view allows, so the foot is reached whatever the
        // number of floors. The game then steps once with the new offset before anything is drawn.
        camera_->ScrollTo({0.0f, camera_->MaxOffset().y * share});
        game_.Frame();
    }

    void Draw() {
        window_->BeginFrame();
        // Only the world node is drawn, not the scene's root, so layers beside it do not count
        // towards the time. The flush that follows keeps the software drawing inside the timed
        // part instead of leaving it queued.
        renderer_->Draw(*world_);
        SDL_RenderFlush(window_->Renderer());
    }

    HeadlessGame& Game() { return game_; }
    int Rasters() const { return sprites_->RasterCount() + text_->RasterCount(); }
    std::size_t TurnedCopies() const { return renderer_->Turned().CopyCount(); }

private:
    // Declared first and so destroyed last: the world and camera pointers below lead into this
    // game's scene and are not owned here.
    HeadlessGame game_;
    std::unique_ptr<engine::desktop::Window> window_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<Renderer> renderer_;
    Node* world_ = nullptr;
    ScrollView* camera_ = nullptr;
};

// Argument: where the camera looks, in percent of the way down the tower.
void BM_RenderWorldLayer(benchmark::State& state) {
    constexpr int kFloors = 30;
    WorldLayer layer(kFloors);
    if (const std::string problem = layer.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // The argument is a whole percentage, so 0 becomes a share of 0.0 and 100 becomes 1.0. The
    // look comes before the warm-up so that the warm-up rasterises the part of the tower that is
    // then timed.
    layer.Look(static_cast<float>(state.range(0)) / 100.0f);
    // The first frames rasterise the art, the texts and the figures' poses in view.
    for (int i = 0; i < 120; ++i) {
        layer.Game().Frame();
        layer.Draw();
    }
    const int rasters = layer.Rasters();
    for (auto _ : state) {
        // The clock stops while the game steps, so the figure covers drawing alone even though the
        // figures have moved since the last frame.
        state.PauseTiming();
        layer.Game().Frame();
        state.ResumeTiming();
        layer.Draw();
    }
    // An idle worker would make the picture calmer than the one meant to be measured, so such a
    // run is reported as an error instead of a time.
    if (!layer.Game().AllWorking()) {
        state.SkipWithError("not every worker was busy while drawn");
    }
    state.counters["floors"] = kFloors;
    state.counters["rasters_per_frame"] = benchmark::Counter(
        static_cast<double>(layer.Rasters() - rasters), benchmark::Counter::kAvgIterations);
    // Unlike the raster counter, this is the number of copies at the end of the run, neither a
    // difference nor an average per frame.
    state.counters["turned_copies"] = static_cast<double>(layer.TurnedCopies());
}
BENCHMARK(BM_RenderWorldLayer)
    ->ArgName("down_percent")
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

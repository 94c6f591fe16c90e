// The kept canvas must show exactly what a full redraw shows, frame after frame, while it
// draws again only around what changed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SdlCanvas.h"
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
#include "engine/desktop/RetainedCanvas.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"

namespace {

using desktop_test::Rgba;
using desktop_test::SdlCanvas;
using engine::Color;
using engine::Label;
using engine::Node;
using engine::Panel;
using engine::Picture;
using engine::Vec2;
using engine::desktop::FontLocator;

constexpr Rgba kBackground{58, 42, 30, 255};
constexpr long kCanvasArea = 540L * 960L;

class RetainedCanvasTest : public testing::Test {
protected:
    RetainedCanvasTest()
        : sprites_(canvas_.Renderer(), std::filesystem::path(KT_FIXTURES_DIR) / "art"),
          text_(canvas_.Renderer(), FontLocator::Latin(), FontLocator::Cjk()),
          renderer_(canvas_.Renderer(), sprites_, text_),
          kept_(canvas_.Renderer(), renderer_.canvasSize, {58, 42, 30, 255}) {}

    Node& Place(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
        Node& node = parent.AddChild(name);
        node.position = {at.x, at.y, 0.0f};
        node.size = size;
        return node;
    }

    // A full redraw's pixels, then the kept canvas's, of the same frame.
    std::vector<std::uint32_t> Pixels() {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < canvas_.Height(); ++y) {
            for (int x = 0; x < canvas_.Width(); ++x) {
                const Rgba p = canvas_.At(x, y);
                pixels.push_back(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
            }
        }
        return pixels;
    }
    void ExpectSameAsFullRedraw(const std::string& frame) { ExpectSameAsFullRedraw(frame, kept_); }
    // `kept` draws through `drawing`, when it is drawn by a renderer of its own.
    void ExpectSameAsFullRedraw(const std::string& frame, engine::desktop::RetainedCanvas& kept,
                                engine::desktop::Renderer* drawing = nullptr) {
        SCOPED_TRACE(frame);
        canvas_.Clear(kBackground);
        renderer_.Draw(scene_.Root());
        canvas_.Read();
        const std::vector<std::uint32_t> full = Pixels();
        canvas_.Clear({255, 0, 255, 255});
        kept.Draw(drawing != nullptr ? *drawing : renderer_, scene_.Root());
        canvas_.Read();
        const std::vector<std::uint32_t> shown = Pixels();
        std::size_t differ = 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
            differ += full[i] != shown[i] ? 1 : 0;
        }
        EXPECT_EQ(differ, 0u);
    }

    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
    SdlCanvas canvas_;
    engine::desktop::SpriteCache sprites_;
    engine::desktop::TextRenderer text_;
    engine::desktop::Renderer renderer_;
    engine::desktop::RetainedCanvas kept_;
    engine::Scene scene_;
};

TEST_F(RetainedCanvasTest, ShowsWhatAFullRedrawShowsAndDrawsAgainOnlyWhatChanged) {
    Node& root = scene_.Root();
    Place(root, "Sky", {270, 300}, {540, 600}).AddComponent<Panel>(Color{0.4f, 0.7f, 1.0f, 1.0f});
    Place(root, "Shade", {270, 700}, {400, 300}).AddComponent<Panel>(Color{0, 0, 0, 0.4f});
    Node& mover = Place(root, "Mover", {100, 200}, {40, 40});
    mover.AddComponent<Picture>("square", Vec2{40, 40});
    Node& fading = Place(root, "Fading", {400, 650}, {64, 64});
    Picture& fade = fading.AddComponent<Picture>("translucent", Vec2{64, 64});
    Label& cash = Place(root, "Cash", {270, 60}, {300, 50}).AddComponent<Label>("1.5K");
    Node& view = Place(root, "View", {270, 850}, {200, 80});
    view.AddComponent<engine::ScrollView>();
    Node& inside = Place(view, "Inside", {0, 30}, {180, 60});
    inside.AddComponent<Panel>(Color{0, 1, 0, 1});

    ExpectSameAsFullRedraw("first frame");
    EXPECT_EQ(kept_.RedrawnArea(), kCanvasArea);
    ExpectSameAsFullRedraw("nothing changed");
    EXPECT_EQ(kept_.RedrawnArea(), 0);

    mover.position.x = 103.5f;
    ExpectSameAsFullRedraw("a sprite moved by a fraction");
    EXPECT_GT(kept_.RedrawnArea(), 0);
    EXPECT_LT(kept_.RedrawnArea(), kCanvasArea / 50) << "only around the sprite";

    fade.tint.a = 0.5f;
    inside.position.y = 45.0f;
    ExpectSameAsFullRedraw("a fade and a scroll");
    cash.SetText("1.6K");
    ExpectSameAsFullRedraw("a new text");
    fading.SetShown(false);
    ExpectSameAsFullRedraw("something hidden");
    fading.SetShown(true);
    Place(root, "Popup", {270, 480}, {300, 200}).AddComponent<Panel>(Color{1, 1, 1, 0.9f});
    ExpectSameAsFullRedraw("something new on top");
}

TEST_F(RetainedCanvasTest, ALabelWhoseTextChangesEveryFrameShowsEachText) {
    text_.SetEvictAfterFrames(1);
    Node& node = Place(scene_.Root(), "Cash", {270, 60}, {300, 50});
    Label& cash = node.AddComponent<Label>("1.5K");
    ExpectSameAsFullRedraw("first");
    // Each change frees the old raster and makes a new texture in the same place.
    for (const char* text : {"1.6K", "1.7K", "1.8K", "1.9K"}) {
        cash.SetText(text);
        ExpectSameAsFullRedraw(text);
    }
}

// A screen that opens with more new texts than a frame may rasterise shows the last picture
// for a few frames, then all of it at once: never a frame with some of its labels blank.
TEST_F(RetainedCanvasTest, ManyNewTextsHoldTheLastPictureUntilTheyAreAllRasterised) {
    Node& root = scene_.Root();
    Place(root, "Sky", {270, 480}, {540, 960}).AddComponent<Panel>(Color{0.4f, 0.7f, 1.0f, 1.0f});
    Node& screen = Place(root, "Screen", {270, 480}, {540, 960});
    for (int i = 0; i < 8; ++i) {
        Place(screen, "Price" + std::to_string(i), {270, 60.0f + 100.0f * i}, {300, 50})
            .AddComponent<Label>(std::to_string(100 + i) + " coins");
    }
    screen.SetShown(false);
    ExpectSameAsFullRedraw("before the screen opens");
    const std::vector<std::uint32_t> before = Pixels();

    // Each frame has time for one new raster (the first spends all of it).
    renderer_.SetRasterBudget(0.001);
    screen.SetShown(true);
    int held = 0;
    for (int frame = 0; frame < 3; ++frame) {
        const int rastered = text_.RasterCount();
        canvas_.Clear({255, 0, 255, 255});
        kept_.Draw(renderer_, root);
        canvas_.Read();
        EXPECT_EQ(text_.RasterCount(), rastered + 1) << "frame " << frame;
        EXPECT_TRUE(Pixels() == before) << "frame " << frame << " shows the last picture";
        held = kept_.HeldFrames();
    }
    EXPECT_EQ(held, 3);
    // The next frame may hold no longer and shows every label.
    ExpectSameAsFullRedraw("the screen open");
    EXPECT_EQ(kept_.HeldFrames(), 3);
    const std::vector<std::uint32_t> open = Pixels();

    // Once a frame was drawn, new texts may hold the picture again.
    screen.Child(0)->GetComponent<Label>()->SetText("99 coins");
    screen.Child(1)->GetComponent<Label>()->SetText("98 coins");
    canvas_.Clear({255, 0, 255, 255});
    kept_.Draw(renderer_, root);
    canvas_.Read();
    EXPECT_EQ(kept_.HeldFrames(), 4);
    EXPECT_TRUE(Pixels() == open);
    ExpectSameAsFullRedraw("the prices changed");
}

TEST_F(RetainedCanvasTest, ANewSizeIsDrawnInBandsOverAFewFramesAndThenShowsAFullRedraw) {
    Node& root = scene_.Root();
    Place(root, "Sky", {270, 300}, {540, 600}).AddComponent<Panel>(Color{0.4f, 0.7f, 1.0f, 1.0f});
    Node& mover = Place(root, "Mover", {100, 200}, {40, 40});
    mover.AddComponent<Picture>("square", Vec2{40, 40});
    Label& cash = Place(root, "Cash", {270, 60}, {300, 50}).AddComponent<Label>("1.5K");
    ExpectSameAsFullRedraw("first frame");

    // Twice resized, the second time before the first size was drawn whole; the scene
    // changes in bands already drawn and in those still to come. The first frame at a new
    // size only shows the old picture.
    renderer_.SetOutputScale(0.5f);
    for (int frame = 0; frame < 2; ++frame) {
        canvas_.Clear({255, 0, 255, 255});
        kept_.Draw(renderer_, scene_.Root());
        EXPECT_LT(kept_.RedrawnArea(), kCanvasArea / 2) << "frame " << frame;
        if (frame == 0) {
            EXPECT_EQ(kept_.RedrawnArea(), 0);
        }
        canvas_.Read();
        EXPECT_NE(canvas_.At(270, 900).g, 0) << "the whole canvas shown";
    }
    renderer_.SetOutputScale(1.0f);
    const int fullBefore = kept_.FullRedraws();
    for (int frame = 0; frame < 4; ++frame) {
        mover.position.y = 200.0f + 250.0f * static_cast<float>(frame);
        cash.SetText(frame % 2 == 0 ? "1.6K" : "1.7K");
        canvas_.Clear({255, 0, 255, 255});
        kept_.Draw(renderer_, scene_.Root());
        canvas_.Read();
        std::size_t unshown = 0;
        for (const std::uint32_t pixel : Pixels()) {
            unshown += pixel == 0xff00ffu ? 1 : 0;
        }
        EXPECT_EQ(unshown, 0u) << "frame " << frame;
    }
    EXPECT_EQ(kept_.FullRedraws(), fullBefore + 1);
    mover.position.x = 300.0f;
    ExpectSameAsFullRedraw("the last band");
    ExpectSameAsFullRedraw("settled");
    EXPECT_EQ(kept_.RedrawnArea(), 0);
}

TEST_F(RetainedCanvasTest, WhileANewSizeIsDrawnNoRowBetweenTheNewAndTheOldPictureIsEmpty) {
    Place(scene_.Root(), "Wall", {270, 480}, {540, 960})
        .AddComponent<Panel>(Color{0.9f, 0.8f, 0.6f, 1.0f});
    ExpectSameAsFullRedraw("first frame");
    // 1000 rows for 960 units: a band's scaled clip comes out a hair short of its last row.
    // Through the bands and after them, every row shows something drawn.
    renderer_.SetOutputScale(1000.0f / 960.0f);
    for (int frame = 0; frame < 7; ++frame) {
        canvas_.Clear({255, 0, 255, 255});
        kept_.Draw(renderer_, scene_.Root());
        canvas_.Read();
        int wrong = 0;
        for (int y = 0; y < canvas_.Height(); ++y) {
            // Neither a row the canvas never drew (clear) nor one nothing was shown on.
            const Rgba pixel = canvas_.At(270, y);
            wrong += desktop_test::Near(pixel, {0, 0, 0, 255}, 0) ||
                             desktop_test::Near(pixel, {255, 0, 255, 255}, 0)
                         ? 1
                         : 0;
        }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

// Where the target still shows the last frame (a window's own surface), a frame copies onto
// it only the areas that changed, and a frame where nothing changed copies nothing.
TEST_F(RetainedCanvasTest, ShowingChangesOnlyCopiesJustTheChangedAreasOntoTheTarget) {
    Node& root = scene_.Root();
    Place(root, "Sky", {270, 480}, {540, 960}).AddComponent<Panel>(Color{0, 0, 1, 1});
    Node& mover = Place(root, "Mover", {100, 200}, {40, 40});
    mover.AddComponent<Panel>(Color{1, 0, 0, 1});
    const auto colourAt = [this](int x, int y) {
        const Rgba p = canvas_.At(x, y);
        return std::vector<int>{p.r, p.g, p.b};
    };
    const std::vector<int> sky{0, 0, 255};
    const std::vector<int> red{255, 0, 0};
    const std::vector<int> untouched{255, 0, 255};
    kept_.Draw(renderer_, root);
    EXPECT_TRUE(kept_.ShownWhole());

    kept_.ShowChangesOnly(true);
    canvas_.Clear({255, 0, 255, 255});
    kept_.Draw(renderer_, root);
    canvas_.Read();
    EXPECT_FALSE(kept_.ShownWhole());
    EXPECT_TRUE(kept_.ShownAreas().empty());
    EXPECT_EQ(colourAt(100, 200), untouched) << "nothing changed, nothing copied";

    mover.position.x = 300.0f;
    canvas_.Clear({255, 0, 255, 255});
    kept_.Draw(renderer_, root);
    canvas_.Read();
    EXPECT_FALSE(kept_.ShownWhole());
    EXPECT_FALSE(kept_.ShownAreas().empty());
    EXPECT_EQ(colourAt(300, 200), red) << "where the square went";
    EXPECT_EQ(colourAt(100, 200), sky) << "where it was";
    EXPECT_EQ(colourAt(400, 800), untouched) << "far from it";
    long shown = 0;
    for (const SDL_Rect& area : kept_.ShownAreas()) {
        shown += static_cast<long>(area.w) * area.h;
    }
    EXPECT_LT(shown, kCanvasArea / 20);

    kept_.ShowChangesOnly(false);
    canvas_.Clear({255, 0, 255, 255});
    kept_.Draw(renderer_, root);
    canvas_.Read();
    EXPECT_TRUE(kept_.ShownWhole());
    EXPECT_EQ(colourAt(400, 800), sky);
}

// Drawn by a software renderer of its own and shown on the canvas's, as beside a window whose
// GL rasterises on the CPU.
class CanvasDrawnElsewhereTest : public RetainedCanvasTest {
protected:
    ~CanvasDrawnElsewhereTest() override {
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }

    SDL_Surface* surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl_ = SDL_CreateSoftwareRenderer(surface_);
    engine::desktop::SpriteCache ownSprites_{sdl_, std::filesystem::path(KT_FIXTURES_DIR) / "art"};
    engine::desktop::TextRenderer ownText_{sdl_, FontLocator::Latin(), FontLocator::Cjk()};
    engine::desktop::Renderer drawing_{sdl_, ownSprites_, ownText_};
    engine::desktop::RetainedCanvas elsewhere_{
        sdl_, drawing_.canvasSize, {58, 42, 30, 255}, canvas_.Renderer()};
};

TEST_F(CanvasDrawnElsewhereTest, ShowsWhatAFullRedrawShowsFrameAfterFrame) {
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    Node& root = scene_.Root();
    Place(root, "Sky", {270, 300}, {540, 600}).AddComponent<Panel>(Color{0.4f, 0.7f, 1.0f, 1.0f});
    Node& mover = Place(root, "Mover", {100, 200}, {40, 40});
    mover.AddComponent<Picture>("square", Vec2{40, 40});
    Label& cash = Place(root, "Cash", {270, 60}, {300, 50}).AddComponent<Label>("1.5K");

    ExpectSameAsFullRedraw("first frame", elsewhere_, &drawing_);
    ExpectSameAsFullRedraw("nothing changed", elsewhere_, &drawing_);
    EXPECT_EQ(elsewhere_.RedrawnArea(), 0);
    mover.position.x = 103.5f;
    ExpectSameAsFullRedraw("a sprite moved by a fraction", elsewhere_, &drawing_);
    EXPECT_LT(elsewhere_.RedrawnArea(), kCanvasArea / 50) << "only around the sprite";
    mover.position = {500.0f, 900.0f, 0.0f};
    cash.SetText("1.6K");
    ExpectSameAsFullRedraw("two places apart", elsewhere_, &drawing_);
}

}  // namespace

/*
 * Builds small scene trees of panels, pictures, labels, buttons and scroll views, draws them with
 * the renderer onto an SDL canvas, and checks the pixels read back. Tests place nodes under the
 * scene's root, call Frame to clear, draw and read, then look at single points or count pixels
 * that differ from the background. Where caching matters, they compare the raster counters of the
 * sprite and text caches between frames instead. Derived fixtures repeat this on larger canvases,
 * where one canvas unit covers more than one pixel.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "SdlCanvas.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"

namespace {

using desktop_test::Near;
using desktop_test::Rgba;
using desktop_test::SdlCanvas;
using engine::Button;
using engine::Color;
using engine::Component;
using engine::FillMethod;
using engine::HorizontalAlign;
using engine::Label;
using engine::Log;
using engine::Node;
using engine::Panel;
using engine::Picture;
using engine::Scene;
using engine::ScrollView;
using engine::Vec2;
using engine::desktop::DrawContext;
using engine::desktop::FontLocator;
using engine::desktop::Renderer;
using engine::desktop::SpriteCache;
using engine::desktop::SpriteTransform;
using engine::desktop::TextRenderer;
using testing::HasSubstr;

// The drawn-pixel counts compare against this colour, so something painted in exactly this grey
// would count as not drawn.
constexpr Rgba kBackground{30, 30, 30, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
const Color kGreenColor{0.0f, 1.0f, 0.0f, 1.0f};

// An exact match that leaves alpha out, so even a faint tint over the background counts as drawn.
bool IsBackground(Rgba p) {
    return p.r == kBackground.r && p.g == kBackground.g && p.b == kBackground.b;
}

// The renderer and its caches over a canvas-sized target, and a scene to draw.
class RendererTest : public testing::Test {
protected:
    // The size is in window pixels. Scenes are laid out for 540 x 960 units, so a fixture that
    // passes a larger size must also set the matching SDL and output scales.
    explicit RendererTest(int width = 540, int height = 960)
        : canvas_(width, height),
          sprites_(canvas_.Renderer(), std::filesystem::path(KT_FIXTURES_DIR) / "art"),
          text_(canvas_.Renderer(), FontLocator::Latin(), FontLocator::Cjk()),
          renderer_(canvas_.Renderer(), sprites_, text_) {}

    // The position is relative to the parent and marks the centre of the box, with y growing
    // downwards. A node at (100, 100) of size 60 x 40 therefore covers [70, 130) x [80, 120).
    Node& Place(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
        Node& node = parent.AddChild(name);
        node.position = {at.x, at.y, 0.0f};
        node.size = size;
        return node;
    }
    // A child of the root, so the position is directly in canvas units.
    Node& Place(const std::string& name, Vec2 at, Vec2 size) {
        return Place(scene_.Root(), name, at, size);
    }

    // Pixel checks see the last frame read back. After changing the scene, call this again before
    // checking, or the old picture is tested.
    void Frame() {
        canvas_.Clear(kBackground);
        renderer_.Draw(scene_.Root());
        canvas_.Read();
    }

    // Drawn pixels inside [left, right) x [top, bottom), and outside it.
    int DrawnInside(int left, int top, int right, int bottom) const {
        return canvas_.CountNot(kBackground, left, top, right, bottom);
    }
    // Counts the whole canvas and takes the inside away, so zero means that nothing spilled over
    // the given edges.
    int DrawnOutside(int left, int top, int right, int bottom) const {
        return canvas_.CountNot(kBackground) - DrawnInside(left, top, right, bottom);
    }

    // Must come before run_, which is built on it. Neither is handed to the caches or the
    // renderer, yet the report of a missing picture is found in this log.
    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    // Declared before the caches and the renderer because they are constructed with its SDL
    // renderer. Members are destroyed in reverse order, so it also outlives them.
    SdlCanvas canvas_;
    SpriteCache sprites_;
    TextRenderer text_;
    Renderer renderer_;
    Scene scene_;
};

// The boxes cover x [70, 130) and [100, 160), so they overlap by 30 pixels. The union is 90 wide,
// and the count of 90 * 40 takes the overlap once.
TEST_F(RendererTest, PanelsFillTheirBoxAndLaterSiblingsDrawOnTop) {
    Place("Back", {100, 100}, {60, 40}).AddComponent<Panel>(Color{1, 0, 0, 1});
    Place("Front", {130, 100}, {60, 40}).AddComponent<Panel>(kGreenColor);
    Frame();
    EXPECT_TRUE(Near(canvas_.At(75, 100), kRed));
    EXPECT_TRUE(Near(canvas_.At(115, 100), kGreen)) << "the later sibling covers the earlier";
    // Row 119 is the last one of the box, whose bottom edge at 120 is exclusive.
    EXPECT_TRUE(Near(canvas_.At(155, 119), kGreen));
    EXPECT_EQ(DrawnInside(70, 80, 160, 120), 90 * 40);
    EXPECT_EQ(DrawnOutside(70, 80, 160, 120), 0);
}

TEST_F(RendererTest, TranslucentPanelBlendsOverWhatIsBehind) {
    Place("Dim", {270, 480}, {540, 960}).AddComponent<Panel>(Color{1, 1, 1, 0.5f});
    Frame();
    // Half of white over a background of 30 gives 0.5 * 255 + 0.5 * 30 = 142.5. The tolerance of 2
    // leaves room for rounding.
    EXPECT_TRUE(Near(canvas_.At(10, 10), {143, 143, 143, 255}, 2));
}

struct FillCase {
    const char* name;
    const char* sprite;
    FillMethod method;
    float amount;
    // In degrees. 180 mirrors the node, which moves the start of a horizontal fill from the left
    // edge to the right.
    float yaw;
    // The part of the 100 x 100 box that ends up drawn. Zero also switches off the check of the
    // covered point.
    double coveredShare;
    Vec2 covered;    // a point that must be drawn
    Vec2 uncovered;  // and one of the box that must not
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class RendererFillTest : public RendererTest, public testing::WithParamInterface<FillCase> {};

TEST_P(RendererFillTest, DrawsTheKeptPartOfThePicture) {
    const FillCase& c = GetParam();
    // A 100 x 100 box at [150, 250) on both axes.
    Node& node = Place("Bar", {200, 200}, {100, 100});
    node.yaw = c.yaw;
    // The box filled is the node's 100 x 100, not the 64 x 64 given here.
    Picture& picture = node.AddComponent<Picture>(c.sprite, Vec2{64, 64});
    picture.fillMethod = c.method;
    picture.SetFillAmount(c.amount);
    // The square art is red by itself and keeps the default tint. A bar without art has no colour
    // but its tint, so it is made red and the same check serves both.
    picture.tint = std::string(c.sprite).empty() ? Color{1, 0, 0, 1} : Color{};
    Frame();
    const int drawn = DrawnInside(150, 150, 250, 250);
    // The box has 10000 pixels, so a quarter should give 2500. The margin of 150 pixels allows for
    // partly covered pixels along the edge of a fill.
    EXPECT_NEAR(drawn, c.coveredShare * 10000.0, 150.0);
    EXPECT_EQ(DrawnOutside(150, 150, 250, 250), 0);
    // An empty fill has no drawn point to look at, so its covered point is just a filler.
    if (c.coveredShare > 0.0) {
        EXPECT_TRUE(
            Near(canvas_.At(static_cast<int>(c.covered.x), static_cast<int>(c.covered.y)), kRed));
    }
    EXPECT_TRUE(
        IsBackground(canvas_.At(static_cast<int>(c.uncovered.x), static_cast<int>(c.uncovered.y))));
}

// Radial fills start at the top and run clockwise: 0.25 covers the top right quarter, 0.5 the
// right half, and 0.75 leaves just the top left empty. A full fill has no empty point in its box,
// so that case looks at (100, 100) outside it. The lambda turns each case name into a test name,
// so names must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererFillTest,
    testing::Values(
        FillCase{"HorizontalHalf",
                 "square",
                 FillMethod::Horizontal,
                 0.5f,
                 0,
                 0.5,
                 {160, 200},
                 {240, 200}},
        FillCase{"HorizontalMirroredGrowsFromTheRight",
                 "square",
                 FillMethod::Horizontal,
                 0.5f,
                 180,
                 0.5,
                 {240, 200},
                 {160, 200}},
        FillCase{"VerticalFromTheBottom",
                 "square",
                 FillMethod::Vertical,
                 0.5f,
                 0,
                 0.5,
                 {200, 240},
                 {200, 160}},
        FillCase{"RadialQuarterClockwiseFromTheTop",
                 "square",
                 FillMethod::Radial,
                 0.25f,
                 0,
                 0.25,
                 {230, 170},
                 {170, 170}},
        FillCase{"RadialThreeQuarters",
                 "square",
                 FillMethod::Radial,
                 0.75f,
                 0,
                 0.75,
                 {170, 230},
                 {170, 170}},
        FillCase{"RadialFull", "square", FillMethod::Radial, 1.0f, 0, 1.0, {170, 170}, {100, 100}},
        FillCase{"EmptyFillDrawsNothing",
                 "square",
                 FillMethod::Horizontal,
                 0.0f,
                 0,
                 0.0,
                 {160, 200},
                 {160, 200}},
        FillCase{"NoSpriteIsAPlainBar",
                 "",
                 FillMethod::Horizontal,
                 0.25f,
                 0,
                 0.25,
                 {160, 200},
                 {190, 200}},
        FillCase{"NoSpriteRadial", "", FillMethod::Radial, 0.5f, 0, 0.5, {230, 230}, {170, 200}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, MirroredAndScaledParentsCarryTheirChildren) {
    // Has no size and no component of its own: it is there to pass its scale and mirroring on to
    // the child.
    Node& group = Place("Group", {270, 300}, {});
    group.scale = {2.0f, 2.0f};
    group.yaw = 180.0f;
    // Local (30, 0) lands at canvas (210, 300); the 40 x 20 art becomes 80 x 40, mirrored.
    Place(group, "Sign", {30, 0}, {40, 20}).AddComponent<Picture>("icons/halves", Vec2{40, 20});
    Frame();
    // The art is blue on the left and green on the right. Mirrored, green must lie on the left of
    // the box [170, 250) and blue on the right.
    EXPECT_TRUE(Near(canvas_.At(180, 300), kGreen));
    EXPECT_TRUE(Near(canvas_.At(240, 300), kBlue));
    EXPECT_EQ(DrawnInside(170, 280, 250, 320), 80 * 40);
    EXPECT_EQ(DrawnOutside(170, 280, 250, 320), 0);
}

TEST_F(RendererTest, LabelInksInsideItsBoxAndNowhereElse) {
    Node& node = Place("Cash", {270, 480}, {300, 60});
    Label& label = node.AddComponent<Label>("Cash 1.5K");
    label.fontSize = 28.0f;
    // The outline adds ink around the glyphs, and that ink has to stay inside the box [120, 420) x
    // [450, 510) as well.
    label.outlineColor = {0, 0, 0, 1};
    Frame();
    EXPECT_GT(DrawnInside(120, 450, 420, 510), 200);
    EXPECT_EQ(DrawnOutside(120, 450, 420, 510), 0);

    label.alignment = HorizontalAlign::Left;
    Frame();
    // Looks at just the first 15 columns of the box. The next check wants the last 90 empty, so
    // together they tell left alignment from text that is centred or stretched.
    EXPECT_GT(DrawnInside(120, 450, 135, 510), 0) << "starts at the box's left edge";
    EXPECT_EQ(DrawnInside(330, 450, 420, 510), 0);
    EXPECT_EQ(DrawnOutside(120, 450, 420, 510), 0);
}

TEST_F(RendererTest, HiddenNodesAndTheirSubtreesDrawNothing) {
    Node& popup = Place("Popup", {270, 480}, {400, 400});
    popup.AddComponent<Panel>(Color{1, 1, 1, 1});
    Place(popup, "Title", {0, -150}, {300, 50}).AddComponent<Label>("Shop");
    Place(popup, "Icon", {0, 0}, {64, 64}).AddComponent<Picture>("square", Vec2{64, 64});
    Node& own = Place("Toast", {270, 100}, {200, 40});
    own.AddComponent<Panel>(Color{1, 0, 0, 1});
    // Hiding the popup must also silence its title and icon, which are not hidden themselves. The
    // toast covers the simpler case of a node hiding its own panel.
    popup.Hide();
    own.Hide();
    Frame();
    EXPECT_EQ(canvas_.CountNot(kBackground), 0);

    popup.Show();
    Frame();
    EXPECT_GT(canvas_.CountNot(kBackground), 0);
}

TEST_F(RendererTest, PreparingRasterisesWhatIsHiddenSoShowingItMakesNothingNew) {
    Node& popup = Place("Popup", {270, 480}, {400, 400});
    popup.AddComponent<Panel>(Color{1, 1, 1, 1});
    Place(popup, "Title", {0, -150}, {300, 50}).AddComponent<Label>("Shop");
    Place(popup, "Icon", {0, 0}, {64, 64}).AddComponent<Picture>("square", Vec2{64, 64});
    popup.Hide();
    Frame();
    // Drawing skips hidden nodes without rasterising anything for them, so the counts below come
    // from Prepare alone.
    ASSERT_EQ(sprites_.RasterCount() + text_.RasterCount(), 0);

    const auto now = std::chrono::steady_clock::now();
    // The deadline is already reached when the call starts, so it returns false to say that work
    // is left, and the counters stay at zero.
    EXPECT_FALSE(renderer_.Prepare(scene_.Root(), now)) << "no time: nothing gone through";
    EXPECT_EQ(sprites_.RasterCount() + text_.RasterCount(), 0);
    EXPECT_TRUE(renderer_.Prepare(scene_.Root(), now + std::chrono::seconds(10)));
    // One raster for the icon and one for the title. The popup's plain panel has no art and adds
    // none.
    EXPECT_EQ(sprites_.RasterCount(), 1);
    EXPECT_EQ(text_.RasterCount(), 1);
    Frame();
    EXPECT_EQ(canvas_.CountNot(kBackground), 0) << "preparing draws nothing";

    popup.Show();
    Frame();
    EXPECT_GT(canvas_.CountNot(kBackground), 0);
    // Unchanged counts show that Prepare made the rasters at the very sizes drawing asks for. A
    // mismatch would rasterise again here, in the frame that opens the popup.
    EXPECT_EQ(sprites_.RasterCount(), 1);
    EXPECT_EQ(text_.RasterCount(), 1);
}

TEST_F(RendererTest, AfterAResizePreparingQueuesTheArtInTheBackgroundAndRasterisesTheText) {
    Node& popup = Place("Popup", {270, 480}, {400, 400});
    Place(popup, "Title", {0, -150}, {300, 50}).AddComponent<Label>("Shop");
    Place(popup, "Icon", {0, 0}, {64, 64}).AddComponent<Picture>("square", Vec2{64, 64});
    Frame();
    popup.Hide();
    ASSERT_EQ(sprites_.RasterCount(), 1);
    ASSERT_EQ(text_.RasterCount(), 1);

    sprites_.RasteriseInBackground(true);
    // The output scale decides how large rasters are made, while the SDL scale below stretches
    // what is drawn. They have to change together, or the art would be made for one size and shown
    // at another.
    renderer_.SetOutputScale(2.0f);
    SDL_RenderSetScale(canvas_.Renderer(), 2.0f, 2.0f);
    // Returns true although the art is merely queued: having gone through the whole tree is what
    // counts, not having the rasters finished.
    EXPECT_TRUE(renderer_.Prepare(scene_.Root(),
                                  std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(text_.RasterCount(), 2);
    EXPECT_EQ(sprites_.RasterCount(), 1) << "queued, not made here";
    // The queued raster enters the count here, so the frame below finds both art and text ready at
    // the new scale.
    sprites_.FinishBackground();
    EXPECT_EQ(sprites_.RasterCount(), 2);
    popup.Show();
    Frame();
    EXPECT_EQ(sprites_.RasterCount(), 2);
    EXPECT_EQ(text_.RasterCount(), 2);
}

TEST_F(RendererTest, ArtTextAndTurnsShareOneBudget) {
    Place("Icon", {100, 100}, {50, 50}).AddComponent<Picture>("square", Vec2{64, 64});
    Place("Cash", {270, 480}, {300, 60}).AddComponent<Label>("1.5K");
    Frame();
    ASSERT_EQ(sprites_.RasterCount(), 1);
    ASSERT_EQ(text_.RasterCount(), 1);

    // Rasterising the art (drawn first) spends all of a tiny budget: the text stands in.
    renderer_.SetRasterBudget(0.001);
    renderer_.SetOutputScale(2.0f);
    SDL_RenderSetScale(canvas_.Renderer(), 2.0f, 2.0f);
    Frame();
    EXPECT_EQ(sprites_.RasterCount(), 2);
    EXPECT_EQ(text_.RasterCount(), 1);
    // The art already has its new size and costs nothing this time, which leaves the budget to the
    // text.
    Frame();
    EXPECT_EQ(text_.RasterCount(), 2) << "the next frame has the time";
}

TEST_F(RendererTest, PastTheBudgetOldRastersStandInUntilAFrameHasTheTime) {
    Node& icon = Place("Icon", {100, 100}, {50, 50});
    icon.AddComponent<Picture>("square", Vec2{64, 64});
    Place("Cash", {270, 480}, {300, 60}).AddComponent<Label>("1.5K");
    Frame();
    ASSERT_EQ(sprites_.RasterCount(), 1);
    ASSERT_EQ(text_.RasterCount(), 1);

    // No time at all: what only changed size is drawn from its old raster, stretched.
    renderer_.SetRasterBudget(0.0);
    renderer_.SetOutputScale(2.0f);
    SDL_RenderSetScale(canvas_.Renderer(), 2.0f, 2.0f);
    Frame();
    EXPECT_EQ(sprites_.RasterCount(), 1);
    EXPECT_EQ(text_.RasterCount(), 1);
    // The 50 x 50 box around (100, 100) doubles to [150, 250) on both axes. The stretched old
    // raster must fill it to the last pixel.
    EXPECT_EQ(canvas_.CountNot(kBackground, 150, 150, 250, 250), 100 * 100);
    // Something never rasterised is made at once all the same.
    Place("New", {200, 100}, {20, 20}).AddComponent<Picture>("translucent", Vec2{64, 64});
    Frame();
    EXPECT_EQ(sprites_.RasterCount(), 2);

    // A negative budget lifts the limit. The icon and the label, still on their old rasters, are
    // now remade: sprites go from 2 to 3 and texts from 1 to 2.
    renderer_.SetRasterBudget(-1.0);
    Frame();
    EXPECT_EQ(sprites_.RasterCount(), 3);
    EXPECT_EQ(text_.RasterCount(), 2);
}

TEST_F(RendererTest, ScrollViewClipsItsContentToTheViewport) {
    // The view covers [170, 370) x [380, 580).
    Node& viewNode = Place("List", {270, 480}, {200, 200});
    ScrollView& view = viewNode.AddComponent<ScrollView>();
    Node& content = Place(viewNode, "Rows", {0, 0}, {200, 1000});
    content.AddComponent<Panel>(kGreenColor);
    // The content is 1000 high, so its top lies 500 above its centre. A row of height 20 centred
    // at -490 fills the first 20 units.
    Place(content, "FirstRow", {0, -490}, {200, 20}).AddComponent<Panel>(Color{1, 0, 0, 1});
    view.content = &content;
    // Brings the top of the content to the top of the view, so the first row covers y 380 to 400.
    // Scrolling by 100 later lifts it to 280 to 300, above the view.
    view.ScrollTo({0, 0});
    Frame();
    EXPECT_EQ(DrawnInside(170, 380, 370, 580), 200 * 200);
    EXPECT_EQ(DrawnOutside(170, 380, 370, 580), 0);
    EXPECT_TRUE(Near(canvas_.At(270, 385), kRed));

    view.ScrollTo({0, 100});
    Frame();
    EXPECT_TRUE(Near(canvas_.At(270, 385), kGreen)) << "the first row went up out of view";
    EXPECT_EQ(DrawnOutside(170, 380, 370, 580), 0);

    // The clip ends with the view: a later sibling draws anywhere.
    Place("After", {270, 700}, {40, 40}).AddComponent<Panel>(Color{1, 0, 0, 1});
    Frame();
    EXPECT_TRUE(Near(canvas_.At(270, 700), kRed));
}

TEST_F(RendererTest, MissingSvgIsReportedOnceAndDrawsNothing) {
    Place("Ghost", {270, 480}, {100, 100}).AddComponent<Picture>("nothing-here", Vec2{64, 64});
    // A panel whose art is missing must stay blank too, rather than fall back to a plain coloured
    // box.
    Place("Frame", {100, 100}, {50, 50}).AddComponent<Panel>(Color{}, "nothing-here");
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(canvas_.CountNot(kBackground), 0);
    // Two components ask for the same missing name in three frames, yet one entry is expected.
    // Reporting per frame or per component would fill the log. The assertion also guards the index
    // below.
    ASSERT_EQ(log_.Recent().size(), 1u);
    EXPECT_THAT(log_.Recent()[0].text, HasSubstr("nothing-here"));
}

TEST_F(RendererTest, LabelIsRasterisedOnceUntilItsTextChanges) {
    Node& node = Place("Cash", {270, 480}, {300, 60});
    Label& label = node.AddComponent<Label>("1.5K");
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(text_.RasterCount(), 1);
    label.SetText("1.6K");
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(text_.RasterCount(), 2);

    // Five frames without the label are more than the three allowed, so both rasters, of the old
    // and the new text, have to be gone.
    text_.SetEvictAfterFrames(3);
    // After the flush below, node and label refer to destroyed objects and must not be used.
    scene_.Destroy(node);
    scene_.FlushDestroyed();
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(text_.CachedCount(), 0u) << "the label's texture went with it";
}

TEST_F(RendererTest, PressedButtonDrawsItselfAndWhatIsOnItDarker) {
    Node& buttonNode = Place("Buy", {100, 100}, {100, 50});
    buttonNode.AddComponent<Panel>(Color{1, 1, 1, 1});
    Button& button = buttonNode.AddComponent<Button>();
    Place(buttonNode, "Badge", {30, 0}, {20, 20}).AddComponent<Panel>(kGreenColor);
    Place("Other", {300, 100}, {40, 40}).AddComponent<Panel>(Color{1, 1, 1, 1});
    button.pressed = true;
    Frame();
    // Pressing multiplies colours by 0.8, and 255 * 0.8 = 204. The badge is a child of the button
    // and darkens with it, while the separate panel keeps its full white.
    EXPECT_TRUE(Near(canvas_.At(70, 100), {204, 204, 204, 255}));
    EXPECT_TRUE(Near(canvas_.At(130, 100), {0, 204, 0, 255}));
    EXPECT_TRUE(Near(canvas_.At(300, 100), {255, 255, 255, 255}));
    button.pressed = false;
    Frame();
    EXPECT_TRUE(Near(canvas_.At(70, 100), {255, 255, 255, 255}));
}

// Stands for a component kind the renderer knows nothing of, such as a skeletal figure.
class Marker : public Component {
public:
    // In degrees, clockwise on the canvas.
    float rotation = 0.0f;
};

TEST_F(RendererTest, RegisteredDrawerDrawsItsKindWithTheNodesPlacement) {
    std::vector<const Marker*> drawn;
    // The drawer captures the local list by reference while the renderer keeps the drawer, so no
    // frame may be drawn once this test body has ended.
    renderer_.AddDrawer<Marker>([&](const Marker& marker, DrawContext& context) {
        drawn.push_back(&marker);
        SpriteTransform placement;
        // Goes through the node's transform: 10 to the right of (200, 300) is (210, 300), and with
        // the node mirrored it is (190, 300).
        placement.position = context.ToCanvas({10, 0});
        placement.size = {40, 20};
        // Carries the node's mirroring into the sprite. Without it the art would move to the
        // mirrored place but keep its halves unflipped.
        placement.scale = context.Transform().scale;
        placement.rotation = marker.rotation;
        context.DrawSprite("icons/halves", placement);
    });
    Node& figure = Place("Cook", {200, 300}, {});
    Marker& shown = figure.AddComponent<Marker>();
    shown.rotation = 90.0f;
    Place("Hidden", {400, 300}, {}).AddComponent<Marker>();
    // A registered drawer is not called for a hidden node, which is why the list holds a single
    // marker.
    scene_.Find("Hidden")->Hide();
    Frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], &shown);
    // Turned a quarter clockwise about (210, 300): the blue left half now points up.
    EXPECT_TRUE(Near(canvas_.At(210, 285), kBlue));
    EXPECT_TRUE(Near(canvas_.At(210, 315), kGreen));
    // The 40 x 20 art turned by a quarter becomes 20 wide and 40 high, centred on (210, 300).
    EXPECT_EQ(DrawnInside(200, 280, 220, 320), 20 * 40);
    EXPECT_EQ(DrawnOutside(200, 280, 220, 320), 0);

    figure.yaw = 180.0f;  // mirrored: the placement's negative x scale flips the art
    shown.rotation = 0.0f;
    Frame();
    // The mirrored art is centred on (190, 300) and covers x [170, 210), with green now on the
    // left.
    EXPECT_TRUE(Near(canvas_.At(175, 300), kGreen));
    EXPECT_TRUE(Near(canvas_.At(205, 300), kBlue));
}

// A window whose size is no whole multiple of the canvas: 1000 pixels for 960 units.
class UnevenScaleRendererTest : public RendererTest {
protected:
    static constexpr float kScale = 1000.0f / 960.0f;
    // 540 units at this scale are 562.5 pixels, rounded up to 563.
    UnevenScaleRendererTest() : RendererTest(563, 1000) {
        SDL_RenderSetScale(canvas_.Renderer(), kScale, kScale);
        renderer_.SetOutputScale(kScale);
    }
};

TEST_F(UnevenScaleRendererTest, ArtStackedEdgeToEdgeLeavesNoGapBetweenPieces) {
    // Like the elevator shaft: one piece of art per floor, each starting where the last ends.
    constexpr float kPiece = 37.5f;
    for (int i = 0; i < 20; ++i) {
        // A piece is 37.5 * 1000 / 960 = 39.0625 pixels high, so the seams fall at changing
        // fractions of a pixel. Rounding position and height separately could open a one-pixel gap
        // at some of them.
        Place("Piece" + std::to_string(i), {100, 60 + kPiece * (static_cast<float>(i) + 0.5f)},
              {40, kPiece})
            .AddComponent<Picture>("square", Vec2{64, 64});
    }
    Frame();
    const int x = static_cast<int>(100 * kScale);
    // The stack runs from pixel row 62.5 to 843.75. Starting at row 64 and stopping before 842
    // leaves out the outer ends, where a row may be partly covered, so that a miss can only be a
    // seam.
    const int top = static_cast<int>(std::ceil(60 * kScale)) + 1;
    const int bottom = static_cast<int>((60 + 20 * kPiece) * kScale) - 1;
    int gaps = 0;
    for (int y = top; y < bottom; ++y) {
        gaps += IsBackground(canvas_.At(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(gaps, 0);
}

// A window twice the canvas size: SDL maps canvas units, art and text are made for pixels.
class HiDpiRendererTest : public RendererTest {
protected:
    HiDpiRendererTest() : RendererTest(1080, 1920) {
        // With 1080 x 1920 pixels this gives an SDL scale of 2, so no separate scale call is
        // needed. Pixel checks in these tests still use window pixels, twice the canvas units.
        SDL_RenderSetLogicalSize(canvas_.Renderer(), 540, 960);
        renderer_.SetOutputScale(2.0f);
    }
};

TEST_F(HiDpiRendererTest, ArtAndTextAreRasterisedAtWindowPixels) {
    Place("Icon", {100, 100}, {50, 50}).AddComponent<Picture>("square", Vec2{64, 64});
    Label& label = Place("Cash", {270, 480}, {300, 60}).AddComponent<Label>("1.5K");
    Frame();
    EXPECT_EQ(DrawnInside(150, 150, 250, 250), 100 * 100);

    // Asking for what the frame used makes nothing new.
    const int sprites = sprites_.RasterCount();
    const int texts = text_.RasterCount();
    // The 50-unit icon was drawn at 100 pixels, so this request should hit the cache. Had the
    // frame used a 50-pixel raster, the count below would rise.
    EXPECT_NE(sprites_.Texture("square", 100, 100), nullptr);
    Label twin("1.5K");
    const auto frameText = text_.Get(label, 2.0f);
    EXPECT_EQ(sprites_.RasterCount(), sprites);
    EXPECT_EQ(text_.RasterCount(), texts);
    // The twin is first looked up after the counts were compared, so a raster made for it cannot
    // upset them.
    EXPECT_EQ(frameText.height, text_.Get(twin, 2.0f).height);
    // At double scale the text should be about twice as high. Asking for more than one and a half
    // times leaves room for font rounding.
    EXPECT_GT(frameText.height, text_.Get(twin, 1.0f).height * 3 / 2);
}

TEST_F(HiDpiRendererTest, ClipIsInCanvasUnits) {
    Node& viewNode = Place("List", {270, 480}, {200, 200});
    ScrollView& view = viewNode.AddComponent<ScrollView>();
    Node& content = Place(viewNode, "Rows", {0, 0}, {200, 1000});
    content.AddComponent<Panel>(kGreenColor);
    view.content = &content;
    view.ScrollTo({0, 0});
    Frame();
    // The view covers [170, 370) x [380, 580) in canvas units, which doubles to these pixels. A
    // clip left unscaled or scaled twice would give a different area.
    EXPECT_EQ(DrawnInside(340, 760, 740, 1160), 400 * 400);
    EXPECT_EQ(DrawnOutside(340, 760, 740, 1160), 0);
}

}  // namespace

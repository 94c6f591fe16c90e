// Turned and mirrored sprites are drawn from kept copies: each half of the art must land where
// mirroring and turning it puts it, at its full size, and a copy is made once per kept step
// and freed once it goes unused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "SdlCanvas.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RunContext.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"
#include "engine/desktop/TurnedSprites.h"

namespace {

using desktop_test::Rgba;
using desktop_test::SdlCanvas;
using engine::Log;
using engine::Node;
using engine::Vec2;
using engine::desktop::DrawContext;
using engine::desktop::Renderer;
using engine::desktop::SpriteCache;
using engine::desktop::SpriteTransform;
using engine::desktop::TextRenderer;
using engine::desktop::TurnedSprites;

constexpr int kSize = 200;
constexpr Rgba kBackground{0, 0, 0, 255};
// The fixture art: 40 x 20, its left half blue, its right half green.
constexpr const char* kHalves = "icons/halves";

// A sprite placed by hand, as a figure's part is.
class Part : public engine::Component {
public:
    // In canvas coordinates here, as the node carrying the part is left at its defaults.
    SpriteTransform placement;
};

// None covers the background as well as pixels where the two halves blend.
enum class Ink { None, Blue, Green };

// Places one two-coloured sprite, reads back which half shows at each pixel, and compares the
// middle and area of each half with a position worked out separately by plain trigonometry. The
// tests of the cache itself skip the renderer and build their own TurnedSprites over the shared
// sprite cache.
class TurnedSpritesTest : public testing::Test {
protected:
    TurnedSpritesTest() {
        renderer_.canvasSize = {kSize, kSize};
        // Lets the renderer draw a Part by handing its placement straight to DrawSprite, so that a
        // test controls size, pivot, turn and mirroring directly.
        renderer_.AddDrawer<Part>([](const Part& part, DrawContext& context) {
            context.DrawSprite(kHalves, part.placement);
        });
    }

    // Which half of the art each pixel shows.
    std::vector<Ink> Read() {
        canvas_.Read();
        std::vector<Ink> inks(static_cast<std::size_t>(kSize) * kSize, Ink::None);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgba p = canvas_.At(x, y);
                Ink& ink = inks[static_cast<std::size_t>(y) * kSize + x];
                // The colour must be bright and lead clearly. On the seam between the halves, a
                // blend such as green 100 and blue 150 counts as neither, since 150 is not above
                // 160.
                if (p.b > 128 && p.b > p.g + 60) {
                    ink = Ink::Blue;
                } else if (p.g > 128 && p.g > p.b + 60) {
                    ink = Ink::Green;
                }
            }
        }
        return inks;
    }

    std::vector<Ink> DrawnByRenderer(const SpriteTransform& placement) {
        canvas_.Clear(kBackground);
        // A new tree for each call, so nothing from an earlier placement is drawn again.
        Node root("root");
        root.AddChild("Part").AddComponent<Part>().placement = placement;
        renderer_.Draw(root);
        return Read();
    }

    struct Patch {
        int pixels = 0;
        double x = 0.0;  // the middle of the patch
        double y = 0.0;
    };
    static Patch PatchOf(const std::vector<Ink>& inks, Ink ink) {
        Patch patch;
        for (int i = 0; i < static_cast<int>(inks.size()); ++i) {
            if (inks[static_cast<std::size_t>(i)] == ink) {
                ++patch.pixels;
                // The half added moves from a pixel's corner to its centre: index 20050 is column
                // 50 of row 100, so it adds 50.5 and 100.5.
                patch.x += i % kSize + 0.5;
                patch.y += i / kSize + 0.5;
            }
        }
        // A colour that is not seen at all leaves a patch of zero pixels, which then fails the
        // area check instead of dividing by zero.
        if (patch.pixels > 0) {
            patch.x /= patch.pixels;
            patch.y /= patch.pixels;
        }
        return patch;
    }
    // Where the middle of a half of the art lands: mirrored, then turned clockwise about the
    // pivot, which stays on the same point of the art.
    static Vec2 MiddleOf(const SpriteTransform& placement, Ink ink) {
        // Mirroring and a negative x scale cancel each other out, so the art is flipped only when
        // exactly one of them applies.
        const bool flipX = placement.mirror != (placement.scale.x < 0.0f);
        const bool flipY = placement.scale.y < 0.0f;
        const float width = placement.size.x * std::fabs(placement.scale.x);
        const float height = placement.size.y * std::fabs(placement.scale.y);
        const float x = (ink == Ink::Blue ? 0.25f : 0.75f) * width;
        // For a 40 x 20 sprite, blue's middle lies at x = 10, or at 30 when flipped. The y stays
        // at half the height either way, because each half spans the full height.
        const Vec2 middle{flipX ? width - x : x, height / 2};
        // The pivot flips along with the art. With a pivot of (0, 0) and a height of 20 turned
        // upside down, it moves to y = 20, the lower left corner of the flipped picture.
        const Vec2 pivot{(flipX ? 1 - placement.pivot.x : placement.pivot.x) * width,
                         (flipY ? 1 - placement.pivot.y : placement.pivot.y) * height};
        const double radians = placement.rotation * std::numbers::pi / 180.0;
        const auto c = static_cast<float>(std::cos(radians));
        const auto s = static_cast<float>(std::sin(radians));
        const float dx = middle.x - pivot.x;
        const float dy = middle.y - pivot.y;
        // With y pointing down, a positive angle turns clockwise. At 90 degrees about the centre,
        // blue starts 10 to the left of the pivot, so dx = -10 and dy = 0, and it lands 10 above:
        // (100.3, 86.6) for a position of (100.3, 96.6).
        return {placement.position.x + c * dx - s * dy, placement.position.y + s * dx + c * dy};
    }

    // Each half of the art drawn its full size, within a pixel of where it belongs.
    static void ExpectInPlace(const std::vector<Ink>& drawn, const SpriteTransform& placement) {
        // Half the sprite at its drawn scale: 40 x 20 gives 400 pixels, and 900 at a scale of 1.5.
        // The magnitude is taken because a flip makes the product negative.
        const float area = placement.size.x * placement.size.y / 2 *
                           std::fabs(placement.scale.x * placement.scale.y);
        for (const Ink ink : {Ink::Blue, Ink::Green}) {
            SCOPED_TRACE(ink == Ink::Blue ? "blue half" : "green half");
            const Patch patch = PatchOf(drawn, ink);
            const Vec2 middle = MiddleOf(placement, ink);
            // The 15 percent allows for edge pixels that blend into the background or the other
            // half and are not counted.
            EXPECT_NEAR(patch.pixels, area, area * 0.15);
            EXPECT_NEAR(patch.x, middle.x, 1.0);
            EXPECT_NEAR(patch.y, middle.y, 1.0);
        }
    }

    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    SdlCanvas canvas_{kSize, kSize};
    SpriteCache sprites_{canvas_.Renderer(), std::filesystem::path(KT_FIXTURES_DIR) / "art"};
    TextRenderer text_{canvas_.Renderer(), std::nullopt, std::nullopt};
    Renderer renderer_{canvas_.Renderer(), sprites_, text_};
};

TEST_F(TurnedSpritesTest, TurnedAndMirroredPartsLandWhereTheTurnPutsThem) {
    struct Case {
        const char* what;
        float rotation;
        Vec2 scale;
        bool mirror;
        Vec2 pivot;
    };
    // Together these take in turns both ways, both ways of mirroring, a flip from top to bottom,
    // and a pivot away from the centre.
    const Case cases[] = {
        {"a slant", 36.0f, {1, 1}, false, {0.5f, 0.5f}},
        {"a quarter clockwise", 90.0f, {1, 1}, false, {0.5f, 0.5f}},
        {"mirrored, unturned", 0.0f, {1, 1}, true, {0.5f, 0.5f}},
        {"mirrored by a negative scale, turned back", -75.0f, {-1.5f, 1.5f}, false, {0.5f, 0.5f}},
        {"upside down, about a corner", 201.0f, {1, -1}, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteTransform placement;
        // Deliberately off whole pixels, so that rounding the position has to stay within the one
        // pixel allowed.
        placement.position = {100.3f, 96.6f};
        placement.size = {40, 20};
        placement.scale = c.scale;
        placement.rotation = c.rotation;
        placement.mirror = c.mirror;
        placement.pivot = c.pivot;
        ExpectInPlace(DrawnByRenderer(placement), placement);
    }
}

TEST_F(TurnedSpritesTest, ACopyIsMadeOncePerStepAndFreedWhenUnused) {
    TurnedSprites turned(canvas_.Renderer(), sprites_);
    turned.SetEvictAfterFrames(2);
    // Fixes everything but the angle and the mirroring, so these two alone decide whether a copy
    // is shared.
    const auto get = [&](float degrees, bool mirror) {
        return turned.Get(kHalves, 40, 20, {0.5f, 0.5f}, degrees, mirror, false);
    };
    const TurnedSprites::Turned* slant = get(36.0f, false);
    ASSERT_NE(slant, nullptr);
    EXPECT_EQ(get(37.4f, false), slant) << "within the same step";
    // This is -324 degrees, so angles have to be brought into a single turn before the lookup.
    EXPECT_EQ(get(36.0f - 360.0f, false), slant) << "a whole turn round";
    EXPECT_NE(get(39.0f, false), slant) << "the next step";
    EXPECT_NE(get(36.0f, true), slant) << "mirrored";
    // One each for 36 degrees, 39 degrees and the mirrored 36; the calls that returned the first
    // copy again added nothing.
    EXPECT_EQ(turned.TurnCount(), 3);
    EXPECT_EQ(turned.Get("icons/missing", 40, 20, {0.5f, 0.5f}, 36.0f, false, false), nullptr);
    // A width of zero gives no copy, just as missing art does. Neither call adds to the turn
    // count, which the total at the end relies on.
    EXPECT_EQ(turned.Get(kHalves, 0, 20, {0.5f, 0.5f}, 36.0f, false, false), nullptr);

    // A quarter turn of a 40 x 20 raster about its middle is 20 x 40, pivot in the middle,
    // with a pixel of room around it.
    const TurnedSprites::Turned* quarter = get(90.0f, false);
    ASSERT_NE(quarter, nullptr);
    // 20 + 2 by 40 + 2, one pixel on each side. The pivot shifts by that same pixel: 20 / 2 + 1 =
    // 11 and 40 / 2 + 1 = 21.
    EXPECT_EQ(quarter->width, 22);
    EXPECT_EQ(quarter->height, 42);
    EXPECT_FLOAT_EQ(quarter->pivot.x, 11.0f);
    EXPECT_FLOAT_EQ(quarter->pivot.y, 21.0f);

    // Three frames against a limit of two, with only the 36 degree copy asked for. The other three
    // copies go unused and are freed.
    for (int frame = 0; frame < 3; ++frame) {
        get(36.0f, false);
        turned.EndFrame();
    }
    EXPECT_EQ(turned.CopyCount(), 1u) << "only the copy still drawn is kept";
    get(90.0f, false);
    // Three copies at first, the quarter turn as the fourth, and the same quarter turn made again
    // as the fifth.
    EXPECT_EQ(turned.TurnCount(), 5) << "a freed copy is made again when it is drawn again";
}

TEST_F(TurnedSpritesTest, TurningCountsAgainstTheFrameBudget) {
    TurnedSprites turned(canvas_.Renderer(), sprites_);
    // Makes the raster before a budget is set, so the later call at another angle needs no
    // rasterising and any time it spends goes into turning.
    ASSERT_NE(turned.Get(kHalves, 40, 20, {0.5f, 0.5f}, 36.0f, false, false), nullptr);
    const int rasters = sprites_.RasterCount();
    sprites_.SetFrameBudget(0.001);
    // The earlier work must not already have used up the new budget, or the last check would prove
    // nothing about turning.
    ASSERT_FALSE(sprites_.OverBudget());
    ASSERT_NE(turned.Get(kHalves, 40, 20, {0.5f, 0.5f}, 60.0f, false, false), nullptr);
    EXPECT_EQ(sprites_.RasterCount(), rasters) << "only turned";
    EXPECT_TRUE(sprites_.OverBudget());
}

TEST_F(TurnedSpritesTest, PastTheBudgetARasterOfAnotherSizeIsTurnedInsteadOfRasterisingAnew) {
    TurnedSprites turned(canvas_.Renderer(), sprites_);
    ASSERT_NE(turned.Get(kHalves, 40, 20, {0.5f, 0.5f}, 36.0f, false, false), nullptr);
    const int rasters = sprites_.RasterCount();

    // No time left this frame: the window grew, and a new step of the turn is asked for.
    sprites_.SetFrameBudget(0.0);
    // Both the size and the angle are new, so no kept copy can answer this. With no time left, the
    // 40 x 20 raster is turned instead of making one of 80 x 40.
    const TurnedSprites::Turned* standIn =
        turned.Get(kHalves, 80, 40, {0.5f, 0.5f}, 60.0f, false, false);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->rasterWidth, 40) << "turned from the raster there is";
    EXPECT_EQ(standIn->rasterHeight, 20);
    EXPECT_EQ(sprites_.RasterCount(), rasters);

    sprites_.SetFrameBudget(-1.0);
    const TurnedSprites::Turned* own =
        turned.Get(kHalves, 80, 40, {0.5f, 0.5f}, 60.0f, false, false);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->rasterWidth, 80);
    EXPECT_EQ(sprites_.RasterCount(), rasters + 1);
}

}  // namespace

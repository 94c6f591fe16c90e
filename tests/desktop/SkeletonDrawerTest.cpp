/*
 * Draws skeleton figures with the renderer onto a 200 x 200 canvas and judges the result by its
 * pixels. A test hangs figures under a shared root node, poses them through their animation
 * component, and calls Draw, which clears the canvas, renders the tree and reads the pixels back
 * as a mask. Bounds and Overlap then measure such masks, while the colour count looks at the
 * canvas itself and so sees the frame read last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "SdlCanvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RunContext.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLibrary.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/SkeletonDrawer.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"

namespace {

using desktop_test::Rgba;
using desktop_test::SdlCanvas;
using engine::Log;
using engine::Node;
using engine::SkeletonAnimation;
using engine::SkeletonLibrary;
using engine::desktop::Renderer;
using engine::desktop::SkeletonDrawer;
using engine::desktop::SpriteCache;
using engine::desktop::TextRenderer;

const std::filesystem::path kContent = KT_DEFAULT_CONTENT_DIR;
constexpr Rgba kBackground{0, 0, 0, 255};
constexpr int kSize = 200;

// Starts inside out, so the first drawn pixel sets all four edges through min and max. A frame
// with nothing drawn keeps right at -1, which is how a test recognises it.
struct Box {
    int left = kSize;
    int top = kSize;
    int right = -1;  // inclusive
    int bottom = -1;
    // Both edges are inclusive, hence the + 1: rows 80 to 150 make 71.
    int Height() const { return bottom - top + 1; }
};

class SkeletonDrawerTest : public testing::Test {
protected:
    SkeletonDrawerTest() {
        renderer_.canvasSize = {static_cast<float>(kSize), static_cast<float>(kSize)};
        // Has to come before the first Draw, so that the renderer knows how to draw the skeleton
        // components in the tree.
        SkeletonDrawer::Register(renderer_);
    }

    // The figure's name serves both as the node's name and as the key into the library. The
    // returned component belongs to a node under root_, which lives as long as the fixture.
    SkeletonAnimation& AddFigure(const char* figure, float x, float y) {
        Node& node = root_.AddChild(figure);
        node.position = {x, y, 0.0f};
        return node.AddComponent<SkeletonAnimation>(library_.Get(figure));
    }

    // The frame as a mask of drawn pixels, row by row.
    std::vector<bool> Draw() {
        canvas_.Clear(kBackground);
        renderer_.Draw(root_);
        canvas_.Read();
        std::vector<bool> drawn(static_cast<std::size_t>(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Asks about a rectangle of one pixel. Whatever a figure paints in exactly the
                // background black counts as not drawn.
                drawn[static_cast<std::size_t>(y) * kSize + x] =
                    canvas_.CountNot(kBackground, x, y, x + 1, y + 1) > 0;
            }
        }
        return drawn;
    }

    static Box Bounds(const std::vector<bool>& drawn) {
        Box box;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (drawn[static_cast<std::size_t>(y) * kSize + x]) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
                }
            }
        }
        return box;
    }

    // Pixels drawn in both frames over pixels drawn in either; `mirror` reflects the second
    // frame about the vertical line x = kSize / 2.
    static double Overlap(const std::vector<bool>& a, const std::vector<bool>& b, bool mirror) {
        int both = 0;
        int either = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool inA = a[static_cast<std::size_t>(y) * kSize + x];
                // Column 0 pairs with 199 and column 99 with 100, so the axis runs between the two
                // middle columns, at x = 100. A figure must stand at that x for its mirror image
                // to match.
                const int bx = mirror ? kSize - 1 - x : x;
                const bool inB = b[static_cast<std::size_t>(y) * kSize + bx];
                both += inA && inB ? 1 : 0;
                either += inA || inB ? 1 : 0;
            }
        }
        // Two blank frames give 0 instead of a division by zero, so they can't pass as a perfect
        // match.
        return either == 0 ? 0.0 : static_cast<double>(both) / either;
    }

    // Pixels where blue clearly leads: the senior manager's suit.
    int BluePixels() const {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgba p = canvas_.At(x, y);
                // Blue must lead red by more than 60 and green by more than 20, so greys and
                // whites fall out: (20, 60, 120) counts, (200, 200, 200) does not.
                count += p.b > p.r + 60 && p.b > p.g + 20 ? 1 : 0;
            }
        }
        return count;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, and later ones are built from earlier ones, as renderer_ is from canvas_, sprites_
    // and text_.
    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    SdlCanvas canvas_{kSize, kSize};
    SpriteCache sprites_{canvas_.Renderer(), kContent / "art"};
    TextRenderer text_{canvas_.Renderer(), std::nullopt, std::nullopt};
    Renderer renderer_{canvas_.Renderer(), sprites_, text_};
    SkeletonLibrary library_{kContent / "animations"};
    Node root_{"root"};
};

TEST_F(SkeletonDrawerTest, DrawsTheFigureStandingOnItsNode) {
    AddFigure("cook", 60.0f, 150.0f);
    const Box box = Bounds(Draw());
    ASSERT_GE(box.right, 0) << "nothing drawn";
    // Feet on the pivot, the hat about 70 units above it, the body around the pivot's x.
    EXPECT_NEAR(box.bottom, 150, 2);
    EXPECT_NEAR(box.Height(), 71, 4);
    EXPECT_GE(box.left, 60 - 20);
    EXPECT_LE(box.right, 60 + 20);
    EXPECT_LT(box.left, 60);
    EXPECT_GT(box.right, 60);
    EXPECT_GT(canvas_.CountNot(kBackground), 900);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_.Recent().empty()) << log_.Recent().front().text;
}

TEST_F(SkeletonDrawerTest, FigureTurnedBackIsItsMirrorImage) {
    SkeletonAnimation& cook = AddFigure("cook", kSize / 2.0f, 150.0f);
    ASSERT_TRUE(cook.Play("Making_04"));
    cook.Update(0.2);  // the pan held out in front at a slant: nothing symmetric about it
    const std::vector<bool> facingRight = Draw();
    cook.GetNode().yaw = 180.0f;
    const std::vector<bool> facingLeft = Draw();
    // Parts also turn the other way round: turned the same way they would overlap far less.
    EXPECT_GT(Overlap(facingLeft, facingRight, true), 0.93);
    EXPECT_LT(Overlap(facingLeft, facingRight, false), 0.7);
    // The pan reaches out in front: to the right first, then to the left.
    const Box right = Bounds(facingRight);
    const Box left = Bounds(facingLeft);
    // The reach on one side must beat the other by more than 10 pixels: 40 to the right against 25
    // to the left would pass, 40 against 32 would not.
    EXPECT_GT(right.right - kSize / 2, kSize / 2 - right.left + 10);
    EXPECT_GT(kSize / 2 - left.left, left.right - kSize / 2 + 10);
}

TEST_F(SkeletonDrawerTest, FollowsTheNodesScale) {
    SkeletonAnimation& waiter = AddFigure("waiter", 100.0f, 180.0f);
    const int height = Bounds(Draw()).Height();
    // The feet stand at y = 180 to leave room above: a figure 71 rows high grows to 142 and still
    // fits on the canvas.
    waiter.GetNode().scale = {2.0f, 2.0f};
    const Box doubled = Bounds(Draw());
    EXPECT_NEAR(doubled.Height(), 2 * height, 4);
    EXPECT_NEAR(doubled.bottom, 180, 3);
}

TEST_F(SkeletonDrawerTest, SkinColoursShowInTheFrame) {
    SkeletonAnimation& manager = AddFigure("manager", 100.0f, 150.0f);
    // The mask is dropped here; the call is needed because BluePixels counts in whatever frame was
    // read last.
    Draw();
    const int plain = BluePixels();
    ASSERT_TRUE(manager.SetSkin("Manager02"));
    Draw();
    EXPECT_GT(BluePixels(), plain + 200);
}

TEST_F(SkeletonDrawerTest, HiddenNodeOrFigureWithoutDataDrawsNothing) {
    SkeletonAnimation& cook = AddFigure("cook", 100.0f, 150.0f);
    cook.GetNode().Hide();
    Node& broken = root_.AddChild("broken");
    broken.position = {100.0f, 150.0f, 0.0f};
    // The null data stands for a figure that could not be loaded. Both nodes lie well inside the
    // canvas, so a count of zero can't come from drawing off its edge.
    broken.AddComponent<SkeletonAnimation>(nullptr);
    Draw();
    EXPECT_EQ(canvas_.CountNot(kBackground), 0);
}

}  // namespace

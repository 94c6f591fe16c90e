/*
 * Checks how labels become textures: when a text is rasterised again, when its texture is dropped,
 * and how colour, outline, wrapping, alignment, scale and choice of font show in the result.
 * Layout is judged by the size of the returned texture, and looks by showing it on a grey canvas
 * and counting pixels of a kind. The counting helpers read the canvas as Show left it, so Show has
 * to come first. The fonts are those the locator finds on the machine, so the checks compare sizes
 * with each other instead of fixing them.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SdlCanvas.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/TextRenderer.h"

namespace {

using desktop_test::Rgba;
using desktop_test::SdlCanvas;
using engine::Color;
using engine::HorizontalAlign;
using engine::Label;
using engine::Log;
using engine::desktop::FontLocator;
using engine::desktop::TextRenderer;
using engine::desktop::TextTexture;
using testing::HasSubstr;

// A grey that none of the four colour tests below accepts: 60 is too bright for Dark and too dim
// for the others. Bare background is thus never counted as text.
constexpr Rgba kGrey{60, 60, 60, 255};

// The wide gap between the limits leaves out most blended edge pixels, so a count reflects the
// solid inside of the strokes.
bool Reddish(Rgba p) {
    return p.r > 150 && p.g < 80 && p.b < 80;
}
bool Bluish(Rgba p) {
    return p.b > 150 && p.r < 80 && p.g < 80;
}
bool Dark(Rgba p) {
    return p.r < 30 && p.g < 30 && p.b < 30;
}
bool Light(Rgba p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

class TextRendererTest : public testing::Test {
protected:
    // The texture at the top-left corner of a grey canvas, read back.
    void Show(const TextTexture& text) {
        canvas_.Clear(kGrey);
        // Shown at its own size, one texture pixel to one canvas pixel, so positions in the
        // texture can be used directly as canvas positions.
        const SDL_Rect where{0, 0, text.width, text.height};
        SDL_RenderCopy(canvas_.Renderer(), text.texture, nullptr, &where);
        canvas_.Read();
    }

    // Right and bottom are exclusive, so a texture's width and height can be passed as they are.
    int Count(const std::function<bool(Rgba)>& wanted, int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += wanted(canvas_.At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    // Leftmost and rightmost columns with ink in rows [top, bottom).
    std::pair<int, int> InkColumns(int width, int top, int bottom) {
        // Without any ink the result stays {width, -1}, with first beyond last.
        int first = width;
        int last = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                // Only red is compared, which is enough as long as the text's red differs from the
                // background's 60.
                if (canvas_.At(x, y).r != kGrey.r) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, last};
    }

    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    SdlCanvas canvas_{540, 400};
    TextRenderer text_{canvas_.Renderer(), FontLocator::Latin(), FontLocator::Cjk()};
};

TEST(FontLocatorTest, FindsTheLatinAndTheCjkFace) {
    const auto latin = FontLocator::Latin();
    const auto cjk = FontLocator::Cjk();
    // Stops the test when a face is missing, since the lines below dereference both results.
    ASSERT_TRUE(latin && cjk);
    EXPECT_THAT(latin->file.filename().string(), HasSubstr("DejaVuSans"));
    EXPECT_THAT(cjk->file.filename().string(), HasSubstr("CJK"));
}

// One step of the rasterising test: an edit to the label or the window scale, and whether it must
// cost a new raster.
struct Change {
    const char* name;
    std::function<void(Label&, float&)> apply;
    bool rasterises;
};

TEST_F(TextRendererTest, RasterisesOnlyWhenSomethingThatShowsChanges) {
    Label label("1.5K");
    float scale = 1.0f;
    const TextTexture first = text_.Get(label, scale);
    ASSERT_NE(first.texture, nullptr);
    // Ends a frame after each request, so the texture must be kept from frame to frame and not
    // just within one.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(text_.Get(label, scale).texture, first.texture);
        text_.EndFrame();
    }
    EXPECT_EQ(text_.RasterCount(), 1);

    // The steps build on one another, as they all edit the same label and scale. The repeated text
    // has to come before the new one, or setting "1.5K" would itself be a change. Fading touches
    // only alpha and costs nothing, whereas changing red does.
    const std::vector<Change> changes = {
        {"same text again", [](Label& l, float&) { l.SetText("1.5K"); }, false},
        {"fading", [](Label& l, float&) { l.color.a = 0.3f; }, false},
        {"new text", [](Label& l, float&) { l.SetText("1.6K"); }, true},
        {"colour", [](Label& l, float&) { l.color.r = 0.5f; }, true},
        {"font size", [](Label& l, float&) { l.fontSize = 30.0f; }, true},
        {"outline",
         [](Label& l, float&) {
             l.outlineColor = {0, 0, 0, 1};
         },
         true},
        {"alignment", [](Label& l, float&) { l.alignment = HorizontalAlign::Left; }, true},
        {"wrap width", [](Label& l, float&) { l.wrapWidth = 200.0f; }, true},
        {"window scale", [](Label&, float& s) { s = 2.0f; }, true},
    };
    for (const Change& change : changes) {
        // Counted anew for each step, so a failure points at the step that caused it and doesn't
        // carry over to the next.
        const int before = text_.RasterCount();
        change.apply(label, scale);
        text_.Get(label, scale);
        EXPECT_EQ(text_.RasterCount(), before + (change.rasterises ? 1 : 0)) << change.name;
    }
}

TEST_F(TextRendererTest, LabelsNoLongerDrawnAreDroppedAfterAWhile) {
    text_.SetEvictAfterFrames(2);
    Label kept("kept");
    {
        // Destroyed at the end of this block while its texture is still cached. It is never asked
        // for again, so the frames below age it out, while the other label is renewed in each
        // frame.
        Label gone("gone");
        text_.Get(kept, 1.0f);
        text_.Get(gone, 1.0f);
        EXPECT_EQ(text_.CachedCount(), 2u);
    }
    for (int frame = 0; frame < 4; ++frame) {
        text_.Get(kept, 1.0f);
        text_.EndFrame();
    }
    EXPECT_EQ(text_.CachedCount(), 1u);
}

TEST_F(TextRendererTest, EmptyTextHasNoTexture) {
    Label label;
    EXPECT_EQ(text_.Get(label, 1.0f).texture, nullptr);
    // Markup alone, with nothing between the tags, must count as empty too.
    label.SetText("<color=#FF0000FF></color>");
    EXPECT_EQ(text_.Get(label, 1.0f).texture, nullptr);
    EXPECT_EQ(text_.RasterCount(), 0);
}

TEST_F(TextRendererTest, OutlineGoesAroundTheFill) {
    Label label("88");
    label.fontSize = 40.0f;
    label.color = {1, 1, 1, 1};
    const TextTexture plain = text_.Get(label, 1.0f);
    Show(plain);
    EXPECT_GT(Count(Light, 0, 0, plain.width, plain.height), 50);
    // White on grey only blends to shades between 60 and 255, so without an outline no pixel can
    // be darker than the background.
    EXPECT_EQ(Count(Dark, 0, 0, plain.width, plain.height), 0);

    label.outlineColor = {0, 0, 0, 1};
    const TextTexture outlined = text_.Get(label, 1.0f);
    // Adding 0.5 before the cast rounds to the nearest whole pixel: 2.4 gives 2 and 2.6 gives 3.
    // The outline adds this much on both sides, hence twice the edge in width and height.
    const int edge = static_cast<int>(TextRenderer::OutlineWidth(40.0f) + 0.5f);
    EXPECT_EQ(outlined.width, plain.width + 2 * edge);
    EXPECT_EQ(outlined.height, plain.height + 2 * edge);
    Show(outlined);
    EXPECT_GT(Count(Light, 0, 0, outlined.width, outlined.height), 50) << "fill stays on top";
    EXPECT_GT(Count(Dark, 0, 0, outlined.width, outlined.height), 50);
}

TEST_F(TextRendererTest, ColourRunsKeepTheirOwnColours) {
    Label label("<color=#FF0000FF>MMMM</color>MMMM");
    label.fontSize = 40.0f;
    label.color = {0, 0, 1, 1};
    const TextTexture text = text_.Get(label, 1.0f);
    ASSERT_NE(text.texture, nullptr);
    Show(text);
    // Both runs are the same four letters, so the colour changes at the middle of the texture. The
    // two pixels left out on either side allow for blended edges there.
    const int middle = text.width / 2;
    EXPECT_GT(Count(Reddish, 0, 0, middle, text.height), 50);
    EXPECT_EQ(Count(Bluish, 0, 0, middle - 2, text.height), 0);
    EXPECT_GT(Count(Bluish, middle, 0, text.width, text.height), 50);
    EXPECT_EQ(Count(Reddish, middle + 2, 0, text.width, text.height), 0);
}

TEST_F(TextRendererTest, LineBreaksAndWrappingStackLines) {
    Label label("Collect");
    label.fontSize = 24.0f;
    const TextTexture one = text_.Get(label, 1.0f);
    label.SetText("Collect\nCollect");
    const TextTexture two = text_.Get(label, 1.0f);
    // Two lines need not be exactly twice one, so more than one and a half is asked for: with a
    // single line of 28 pixels, more than 42.
    EXPECT_GT(two.height, one.height * 3 / 2);
    EXPECT_EQ(two.width, one.width);

    label.SetText("Collect Collect Collect");
    // Room for one word but not for two with a space between them, so each of the three words gets
    // its own line.
    label.wrapWidth = static_cast<float>(one.width) * 1.5f;
    const TextTexture wrapped = text_.Get(label, 1.0f);
    EXPECT_GE(wrapped.height, one.height * 5 / 2) << "three lines";
    EXPECT_LE(wrapped.width, one.width + 2);
}

TEST_F(TextRendererTest, LinesAreAlignedWithinTheBlock) {
    Label label("WWWWWW\nI");
    label.fontSize = 30.0f;
    const auto inkOfSecondLine = [&](HorizontalAlign alignment) {
        label.alignment = alignment;
        const TextTexture text = text_.Get(label, 1.0f);
        Show(text);
        // Starts just below the middle of the two-line block, so that the wide first line is left
        // out and only the narrow letter is measured.
        const auto [first, last] = InkColumns(text.width, text.height / 2 + 2, text.height);
        return std::tuple{first, last, text.width};
    };
    const auto [leftFirst, leftLast, width] = inkOfSecondLine(HorizontalAlign::Left);
    EXPECT_LT(leftLast, width / 4);
    const auto [rightFirst, rightLast, rightWidth] = inkOfSecondLine(HorizontalAlign::Right);
    EXPECT_GT(rightFirst, rightWidth * 3 / 4);
    const auto [centreFirst, centreLast, centreWidth] = inkOfSecondLine(HorizontalAlign::Center);
    // The mean of the outer ink columns is the middle of the letter, compared with the middle of
    // the block.
    EXPECT_NEAR((centreFirst + centreLast) / 2.0, centreWidth / 2.0, 4.0);
}

TEST_F(TextRendererTest, SizeFollowsTheWindowScale) {
    Label label("Shop");
    const TextTexture normal = text_.Get(label, 1.0f);
    Label same("Shop");
    const TextTexture doubled = text_.Get(same, 2.0f);
    // Glyph and line sizes are rounded to pixels at each scale, so doubling is only expected to
    // within a few pixels.
    EXPECT_NEAR(doubled.height, 2 * normal.height, 2);
    EXPECT_NEAR(doubled.width, 2 * normal.width, 3);
}

TEST_F(TextRendererTest, ChineseTextIsSetInTheCjkFace) {
    Label label("离线收益");
    label.fontSize = 32.0f;
    const TextTexture cjk = text_.Get(label, 1.0f);
    ASSERT_NE(cjk.texture, nullptr);
    Show(cjk);
    std::vector<Rgba> withCjk;
    for (int x = 0; x < cjk.width; ++x) {
        // The row is copied because the next Show overwrites the canvas.
        withCjk.push_back(canvas_.At(x, cjk.height / 2));
    }

    TextRenderer latinOnly(canvas_.Renderer(), FontLocator::Latin(), std::nullopt);
    const TextTexture fallback = latinOnly.Get(label, 1.0f);
    ASSERT_NE(fallback.texture, nullptr);
    Show(fallback);
    // A different width already counts as a difference, since the loop compares only the columns
    // both textures have. That limit also keeps the index within withCjk.
    int differing = fallback.width != cjk.width ? 1 : 0;
    for (int x = 0; x < std::min(cjk.width, fallback.width); ++x) {
        differing += canvas_.At(x, cjk.height / 2).r != withCjk[static_cast<std::size_t>(x)].r;
    }
    EXPECT_GT(differing, 0) << "the Latin face has no such glyphs and draws boxes";
}

}  // namespace

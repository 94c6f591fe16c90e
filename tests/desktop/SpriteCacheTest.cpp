/*
 * Checks how sprites named by path become textures or raw pixels of a requested size, using small
 * fixture drawings and a 64 x 64 canvas. The raster count shows when art was really drawn anew,
 * and the texture count shows what the cache still holds. Frames pass only when a test calls
 * EndFrame, so eviction can be stepped through exactly. Colours are checked by painting a texture
 * over white and reading the canvas back.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "SdlCanvas.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/desktop/SpriteCache.h"

namespace {

using desktop_test::Near;
using desktop_test::Rgba;
using desktop_test::SdlCanvas;
using engine::Log;
using engine::Vec2;
using engine::desktop::SpriteCache;
using testing::HasSubstr;

class SpriteCacheTest : public testing::Test {
protected:
    // Draws the texture at the top-left corner, over white.
    Rgba DrawOverWhite(SDL_Texture* texture, int x, int y) {
        canvas_.Clear({255, 255, 255, 255});
        // With both rectangles null, the whole texture is stretched over the whole canvas. Test
        // points are therefore canvas positions, whatever the texture's size: x = 10 lies in the
        // left half of a 64 x 16 raster and of a 64 x 32 one.
        SDL_RenderCopy(canvas_.Renderer(), texture, nullptr, nullptr);
        canvas_.Read();
        return canvas_.At(x, y);
    }

    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    // Declared before sprites_, which is built from its renderer and must be destroyed before it.
    SdlCanvas canvas_{64, 64};
    SpriteCache sprites_{canvas_.Renderer(), std::filesystem::path(KT_FIXTURES_DIR) / "art"};
};

TEST_F(SpriteCacheTest, NaturalSizeComesFromTheSvg) {
    EXPECT_EQ(sprites_.NaturalSize("square"), (Vec2{64.0f, 64.0f}));
    EXPECT_EQ(sprites_.NaturalSize("icons/halves"), (Vec2{40.0f, 20.0f}))
        << "from the viewBox when width and height are missing";
    EXPECT_EQ(sprites_.NaturalSize("nothing-here"), std::nullopt);
}

TEST_F(SpriteCacheTest, RasterisesEachPixelSizeOnceAndStretchesTheArt) {
    SDL_Texture* wide = sprites_.Texture("icons/halves", 64, 16);
    ASSERT_NE(wide, nullptr);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(wide, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(sprites_.Texture("icons/halves", 64, 16), wide);
    // Two requests for the same size, one raster: the second was answered with the kept texture.
    EXPECT_EQ(sprites_.RasterCount(), 1);
    EXPECT_NE(sprites_.Texture("icons/halves", 32, 32), nullptr);
    EXPECT_EQ(sprites_.RasterCount(), 2);

    // Stretched over the whole target: the left half blue, the right half green.
    EXPECT_TRUE(Near(DrawOverWhite(wide, 10, 32), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(DrawOverWhite(wide, 54, 32), {0, 255, 0, 255}));
}

TEST_F(SpriteCacheTest, PixelsAreStraightArgbRowsAndNotKept) {
    const std::vector<std::uint32_t> pixels = sprites_.Pixels("icons/halves", 4, 2);
    ASSERT_EQ(pixels.size(), 8u);
    // Four columns by two rows: index 0 is the top left pixel, in the blue half, and index 7 the
    // last of the bottom row, in the green half. Alpha is the top byte, then red, green and blue.
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
    EXPECT_EQ(pixels[7], 0xFF00FF00u);
    const std::vector<std::uint32_t> translucent = sprites_.Pixels("translucent", 2, 2);
    ASSERT_EQ(translucent.size(), 4u);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(static_cast<double>(translucent[0] >> 24), 128.0, 1.0);
    EXPECT_EQ(translucent[0] & 0x00FFFFFFu, 0x00FF0000u) << "full red, not premultiplied";
    EXPECT_EQ(sprites_.TextureCount(), 0u);
    EXPECT_TRUE(sprites_.Pixels("nothing-here", 4, 4).empty());
}

TEST_F(SpriteCacheTest, TranslucentArtBlendsLikeTheSvgSays) {
    // Half-transparent red over white is pink; premultiplied colour taken as straight would
    // come out darker.
    EXPECT_TRUE(Near(DrawOverWhite(sprites_.Texture("translucent", 32, 32), 32, 32),
                     {255, 128, 128, 255}, 4));
}

TEST_F(SpriteCacheTest, MissingOrBrokenSpriteIsReportedOnceAndGivesNothing) {
    for (const char* name : {"nothing-here", "broken", "../square"}) {
        // Starts the count afresh for each name, so one name's error can't hide another's.
        log_.ClearRecent();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sprites_.Texture(name, 16, 16), nullptr) << name;
            EXPECT_EQ(sprites_.NaturalSize(name), std::nullopt) << name;
            // Ending the frame between rounds shows that the failure is remembered across frames:
            // six requests over three frames leave one log entry.
            sprites_.EndFrame();
        }
        ASSERT_EQ(log_.Recent().size(), 1u) << name;
        EXPECT_EQ(log_.Recent()[0].level, Log::Level::Error);
        EXPECT_THAT(log_.Recent()[0].text, HasSubstr(name));
    }
    EXPECT_EQ(sprites_.RasterCount(), 0);
}

TEST_F(SpriteCacheTest, TexturesUnusedForAWhileAreFreedAndMadeAgainWhenNeeded) {
    sprites_.SetEvictAfterFrames(3);
    ASSERT_NE(sprites_.Texture("square", 20, 20), nullptr);
    ASSERT_NE(sprites_.Texture("translucent", 20, 20), nullptr);
    // Five frames exceed the limit of three. Only the square is asked for in them, so the other
    // texture goes unused long enough to be dropped.
    for (int frame = 0; frame < 5; ++frame) {
        sprites_.Texture("square", 20, 20);  // still on screen
        sprites_.EndFrame();
    }
    EXPECT_EQ(sprites_.TextureCount(), 1u);
    EXPECT_NE(sprites_.Texture("translucent", 20, 20), nullptr);
    // Two rasters at the start and one for the dropped texture; the square, asked for in every
    // frame, was not made again.
    EXPECT_EQ(sprites_.RasterCount(), 3);
}

TEST_F(SpriteCacheTest, InTheBackgroundAnotherSizeStandsInUntilTheNewSizeIsMade) {
    sprites_.RasteriseInBackground(true);
    SDL_Texture* small = sprites_.Texture("icons/halves", 16, 8);
    ASSERT_NE(small, nullptr) << "art never drawn before is made at once";
    ASSERT_EQ(sprites_.RasterCount(), 1);

    // The window grew: the old raster stands in, asked for twice, made once.
    EXPECT_EQ(sprites_.Texture("icons/halves", 64, 32), small);
    EXPECT_EQ(sprites_.Texture("icons/halves", 64, 32), small);
    // Brings the pending raster in before the checks go on, so the test does not depend on the
    // timing of the background work.
    sprites_.FinishBackground();
    EXPECT_EQ(sprites_.RasterCount(), 2);
    SDL_Texture* large = sprites_.Texture("icons/halves", 64, 32);
    ASSERT_NE(large, small);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(large, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_TRUE(Near(DrawOverWhite(large, 10, 32), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(DrawOverWhite(large, 54, 32), {0, 255, 0, 255}));

    // Off again: a new size is made at once.
    sprites_.RasteriseInBackground(false);
    // Taken after the switch, so that the next check counts just the one raster made for the new
    // size.
    const int rasters = sprites_.RasterCount();
    SDL_Texture* other = sprites_.Texture("icons/halves", 32, 16);
    SDL_QueryTexture(other, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(sprites_.RasterCount(), rasters + 1);
}

}  // namespace

// A floor's cooks in a real window: the game on SDL's dummy video driver with the software
// renderer, the player's clicks going in through the window program's front end as mouse
// events. After the first floor is bought its cook stands still until a click on the floor's
// start button, and from then on walks: the drawn frames read back show it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AdGameFixture.h"
#include "Declared.h"
#include "app/desktop/WindowFrontEnd.h"
#include "engine/Button.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Vec2.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuyFloor = Declared("Barrier", "Purchase/Cash");
const std::string kFloor = DeclaredCopy("KitchenFloor", "Floor1");
const std::string kStart = DeclaredCopy("KitchenFloor", "Floor1", "Start");
const std::string kCook = DeclaredCopy("KitchenFloor", "Floor1", "Stage/Cooks") + "/Cook";
const std::string kCookFigure =
    DeclaredCopy("KitchenFloor", "Floor1", "Stage/Cooks") + "/Cook/Figure";
constexpr int kCanvasWidth = 540;
// Game time per drawn frame until the floor is there.
constexpr double kWindowStep = 1.0 / 16.0;
// Drawn frames to a loop of the resting cook's clip: it breathes, and a whole loop later it
// is drawn in the same pose again.
constexpr int kFramesPerRestLoop = 16;
// A channel that moves by more than this between two frames counts the pixel as changed; the
// software renderer draws the same scene to the same pixels.
constexpr int kChannelTolerance = 24;

// A box in canvas units.
struct Box {
    float left;
    float top;
    float right;
    float bottom;
};

// A frame written by the front end, read back through SDL and addressed in canvas units.
class Screenshot {
public:
    explicit Screenshot(const fs::path& file) {
        if (SDL_Surface* loaded = SDL_LoadBMP(file.string().c_str())) {
            surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(loaded);
        }
    }
    bool Loaded() const { return surface_ != nullptr; }

    // The share of the box's pixels, 0 to 1, that differ between this frame and `other`.
    double ChangedShare(const Screenshot& other, Box box) const {
        const float scale = static_cast<float>(surface_->w) / kCanvasWidth;
        int changed = 0;
        int count = 0;
        for (int y = static_cast<int>(box.top * scale); y < static_cast<int>(box.bottom * scale);
             ++y) {
            for (int x = static_cast<int>(box.left * scale);
                 x < static_cast<int>(box.right * scale); ++x) {
                changed += Differs(Pixel(x, y), other.Pixel(x, y)) ? 1 : 0;
                ++count;
            }
        }
        return count > 0 ? static_cast<double>(changed) / count : 0.0;
    }

private:
    uint32_t Pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    static bool Differs(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                         static_cast<int>((b >> shift) & 0xFF)) > kChannelTolerance) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
};

class WindowedCookWalkTest : public AdGameFixture {
protected:
    WindowedCookWalkTest() : AdGameFixture("kt-windowed-cook") {}

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = app::WindowFrontEnd::Open(KT_DEFAULT_CONTENT_DIR, "Kitchen Tower");
        ASSERT_NE(window, nullptr) << SDL_GetError();
        LaunchGame();
        game->Loop().Time().SetFixedStep(kWindowStep);
    }

    // The game goes before its window, as in the program.
    void TearDown() override { game.reset(); }

    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->Frame(*game);
        }
    }

    Screenshot Shot(const std::string& name) {
        const fs::path file = folder / (name + ".bmp");
        window->RequestScreenshot(file);
        window->Frame(*game);
        EXPECT_TRUE(window->ScreenshotWritten()) << name;
        return Screenshot(file);
    }

    // Where the player sees the node, in canvas units.
    engine::Vec2 OnScreen(const std::string& path) {
        const engine::Vec3 world = At(path).WorldPosition();
        return {world.x, world.y};
    }

    std::unique_ptr<app::WindowFrontEnd> window;
};

TEST_F(WindowedCookWalkTest, AClickOnTheStartButtonOfANewFloorSetsItsCookWalking) {
    Draw(2);
    window->Tap(OnScreen(kBuyFloor));
    Draw(2);
    ASSERT_NE(game->Scene().Find(kFloor), nullptr) << "the click did not buy the first floor";
    ASSERT_NE(game->Scene().Find(kCook), nullptr);

    // The figure's node is its feet; the figure stands about 85 units tall above them.
    const engine::Vec2 feet = OnScreen(kCook);
    const Box aroundCook{feet.x - 26, feet.y - 90, feet.x + 26, feet.y - 2};
    ASSERT_GT(aroundCook.top, 116.0f) << "the cook is hidden under the HUD";

    // The start area's own pivot lies under the manager seat, which takes its own taps: the
    // player clicks the floor further right, where only the start area is.
    const engine::Vec2 floor = OnScreen(kFloor);
    const engine::Vec2 click{floor.x + 170, floor.y};
    engine::InputRouter router(game->Scene().Root());
    ASSERT_EQ(router.ButtonAt(click), At(kStart).GetComponent<engine::Button>())
        << "the click point is not on the start button alone";

    // From here a frame is a whole share of the resting clip, so frames a loop apart show the
    // resting cook in the same pose.
    const auto* figure = At(kCookFigure).GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    game->Loop().Time().SetFixedStep(figure->ClipDuration() / kFramesPerRestLoop);
    const Screenshot idleFirst = Shot("idle-first");
    const float restTime = figure->Time();
    Draw(kFramesPerRestLoop - 1);
    const Screenshot idleLater = Shot("idle-later");
    ASSERT_TRUE(idleFirst.Loaded() && idleLater.Loaded()) << SDL_GetError();
    ASSERT_NEAR(figure->Time(), restTime, 1e-3) << "the frames did not make a whole loop";
    EXPECT_EQ(OnScreen(kCook).x, feet.x) << "the cook left before the click";
    EXPECT_LT(idleLater.ChangedShare(idleFirst, aroundCook), 0.01)
        << "the resting cook should be drawn where it stood, as it stood";

    // The same number of frames after the click: only the click differs.
    window->Tap(click);
    Draw(kFramesPerRestLoop - 1);
    const Screenshot walking = Shot("walking");
    ASSERT_TRUE(walking.Loaded()) << SDL_GetError();
    EXPECT_GT(OnScreen(kCook).x, feet.x + 40) << "the cook should walk towards the stove";
    EXPECT_GT(walking.ChangedShare(idleLater, aroundCook), 0.15)
        << "the drawn cook should have walked away from where it stood";
}

}  // namespace

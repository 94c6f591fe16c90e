// The rewarded video in a real window: the game on SDL's dummy video driver with the software
// renderer, its ads presented by the overlay, the player's clicks going in through the window
// program's front end as mouse events. The overlay must be drawn over the game, refuse a close
// before the network allows it, and end the request once, with the reward only for a player
// who stayed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdGameFixture.h"
#include "Declared.h"
#include "advertisement/AdsControl.h"
#include "app/desktop/WindowFrontEnd.h"
#include "engine/Node.h"
#include "engine/Vec2.h"

namespace {

namespace fs = std::filesystem;
using advertisement::AdsControl;

const std::string kFullScreen = Declared("AdOverlay", "FullScreen");
const std::string kCard = Declared("AdOverlay", "FullScreen/Card");
const std::string kClose = Declared("AdOverlay", "FullScreen/Close");
const std::string kRewardNote = Declared("AdOverlay", "FullScreen/Card/Reward");
constexpr const char* kRewardEarned = "Reward earned!";
constexpr int kCanvasWidth = 540;

// A box in canvas units.
struct Box {
    float left;
    float top;
    float right;
    float bottom;
};

// A strip of the game left of the ad's card, from the sky to the street.
constexpr Box kBesideCard{0, 200, 50, 750};

// Game time per drawn frame: a quarter second (exact in binary), so the ad's seconds pass in a
// few dozen real frames and every run steps the same.
constexpr double kWindowStep = 0.25;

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

    // The mean of the channels over the box, 0 to 255.
    double Brightness(Box box) const {
        const float scale = static_cast<float>(surface_->w) / kCanvasWidth;
        double sum = 0.0;
        int count = 0;
        for (int y = static_cast<int>(box.top * scale); y < static_cast<int>(box.bottom * scale);
             y += 2) {
            const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
            for (int x = static_cast<int>(box.left * scale);
                 x < static_cast<int>(box.right * scale); x += 2) {
                const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
                sum += ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
                count += 3;
            }
        }
        return count > 0 ? sum / count : 0.0;
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
};

class WindowedRewardVideoTest : public AdGameFixture {
protected:
    WindowedRewardVideoTest() : AdGameFixture("kt-windowed-ad") {}

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = app::WindowFrontEnd::Open(KT_DEFAULT_CONTENT_DIR, "Kitchen Tower");
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }

    // The game goes before its window, as in the program.
    void TearDown() override { game.reset(); }

    void Launch() {
        LaunchGame(/*headlessAds=*/false);
        game->Loop().Time().SetFixedStep(kWindowStep);
    }

    // Drawn frames until `done`, for at most `seconds` of game time; whether it came.
    bool DrawUntil(const std::function<bool()>& done, double seconds) {
        for (double played = 0.0; played < seconds; played += kWindowStep) {
            if (done()) {
                return true;
            }
            window->Frame(*game);
        }
        return done();
    }
    void Draw(double seconds) {
        DrawUntil([] { return false; }, seconds);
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

    AdsControl& Ads() { return *AdsControl::Instance(); }

    std::unique_ptr<app::WindowFrontEnd> window;
};

TEST_F(WindowedRewardVideoTest, TheOverlayIsDrawnAndItsCloseButtonClickedEndsTheRequestOnce) {
    struct Case {
        const char* what;
        bool untilReward;
    };
    for (const Case& c :
         {Case{"closed as soon as allowed", false}, Case{"closed after the reward", true}}) {
        SCOPED_TRACE(c.what);
        Launch();
        ASSERT_NE(AdsControl::Instance(), nullptr);
        ASSERT_TRUE(DrawUntil([&] { return Ads().GetRewardAvailable(); }, 60.0));
        const Screenshot before = Shot("before");
        ASSERT_TRUE(before.Loaded()) << SDL_GetError();

        std::vector<bool> results;
        Ads().PlayDelegateRewardVideo([&](bool rewarded) { results.push_back(rewarded); });
        ASSERT_TRUE(DrawUntil([&] { return Shown(kFullScreen); }, 1.0));
        const Screenshot during = Shot("during");
        ASSERT_TRUE(during.Loaded()) << SDL_GetError();
        // The shade darkens the game beside the card; the card's face is drawn on top of it.
        EXPECT_GT(before.Brightness(kBesideCard), 60.0);
        EXPECT_LT(during.Brightness(kBesideCard), before.Brightness(kBesideCard) / 3);
        const engine::Vec2 card = OnScreen(kCard);
        EXPECT_GT(during.Brightness({card.x - 170, card.y + 30, card.x - 110, card.y + 50}), 200.0)
            << "the card's cream face, left of the video icon";

        // The corner where the close button will be: a click there now changes nothing.
        EXPECT_FALSE(Shown(kClose));
        window->Tap(OnScreen(kClose));
        window->Frame(*game);
        EXPECT_TRUE(Shown(kFullScreen)) << "closed before the network allowed it";

        ASSERT_TRUE(DrawUntil([&] { return Shown(kClose); }, 10.0));
        if (c.untilReward) {
            ASSERT_TRUE(DrawUntil([&] { return TextAt(kRewardNote) == kRewardEarned; }, 60.0));
        } else {
            ASSERT_NE(TextAt(kRewardNote), kRewardEarned) << "the close button should come first";
        }
        EXPECT_TRUE(results.empty()) << "nothing is decided while the video is up";

        window->Tap(OnScreen(kClose));
        ASSERT_TRUE(DrawUntil([&] { return !results.empty(); }, 2.0));
        EXPECT_EQ(results, std::vector<bool>{c.untilReward});
        EXPECT_FALSE(Shown(kFullScreen));
        const Screenshot after = Shot("after");
        ASSERT_TRUE(after.Loaded()) << SDL_GetError();
        EXPECT_NEAR(after.Brightness(kBesideCard), before.Brightness(kBesideCard), 10.0)
            << "the game is drawn unshaded again";

        Draw(2.0);
        EXPECT_EQ(results.size(), 1u) << "no second call for the same request";
        EXPECT_FALSE(Ads().IsPending(AdsControl::AD_PLACENAME_REWARDHINT));
    }
}

}  // namespace

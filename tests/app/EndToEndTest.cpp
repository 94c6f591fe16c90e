#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "Declared.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "economy/ConfigurationLoader.h"
#include "engine/PreferenceStore.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"

namespace {

namespace fs = std::filesystem;

// Generous: a sanitizer build on a busy machine starts slowly, and the window holds 60 frames
// per second.
constexpr std::chrono::seconds kRunTimeout{120};

constexpr int kCanvasWidth = 540;
constexpr int kCanvasHeight = 960;
const std::string kSoundStatus = Declared("Settings", "Window/Sound/Status");

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

::testing::AssertionResult Near(Rgb found, Rgb expected, int tolerance) {
    // Each channel is compared by itself: with a tolerance of 24, an expected red of 0xE0 (224)
    // accepts 200 to 248.
    if (std::abs(found.r - expected.r) <= tolerance &&
        std::abs(found.g - expected.g) <= tolerance &&
        std::abs(found.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "found (" << found.r << ", " << found.g << ", " << found.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ") within " << tolerance;
}

// The ribbon's band, its shadowed tails and its outline are tomato reds of the header art.
bool RibbonRed(Rgb colour) {
    // The limits take in both the light top #F8876D, with red 113 above green, and the dark tail
    // #B83A26, with 126. The required gap of 0x50 (80) keeps out oranges and greys that meet the
    // single limits.
    return colour.r >= 0xB0 && colour.g <= 0x90 && colour.b <= 0x70 && colour.r - colour.g >= 0x50;
}

// A screenshot read back through SDL, addressed in canvas units whatever its pixel size.
class Screenshot {
public:
    // If the file cannot be read or converted, the surface stays null. Loaded must be asked first,
    // as the other methods use the surface unchecked.
    explicit Screenshot(const fs::path& file) {
        if (SDL_Surface* loaded = SDL_LoadBMP(file.string().c_str())) {
            // Pixel reads 32-bit values, so whatever format the file has is converted first. The
            // result is a separate surface, which is why the loaded one is freed here.
            surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(loaded);
        }
    }

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

    // The pitch is the length of a row in bytes and may include padding, so the row is found in
    // bytes before it is read as 32-bit pixels. The coordinates must lie inside the picture.
    Rgb Pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                static_cast<int>(argb & 0xFF)};
    }
    // One scale serves both axes, which holds only while the picture keeps the canvas's
    // proportions. In a picture 1080 wide the scale is 2, and canvas point (270, 43) is pixel
    // (540, 86).
    Rgb At(float canvasX, float canvasY) const {
        const float scale = static_cast<float>(Width()) / kCanvasWidth;
        return Pixel(static_cast<int>(canvasX * scale), static_cast<int>(canvasY * scale));
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
};

// Runs the real program to its end on a data folder of the test's, the window on SDL's dummy
// video driver (a real window surface and the software renderer, no display) and silent.
class EndToEndTest : public ::testing::Test {
protected:
    std::unique_ptr<ProgramRun> Play(const fs::path& dataDir, std::vector<std::string> arguments,
                                     const ProgramRun::Environment& extra = {}) {
        arguments.insert(arguments.begin(), {"--data-dir", dataDir.string()});
        ProgramRun::Environment environment{
            {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"KT_CONTENT_DIR", KT_DEFAULT_CONTENT_DIR},
        };
        environment.insert(environment.end(), extra.begin(), extra.end());
        auto run = std::make_unique<ProgramRun>(KT_GAME_PATH, arguments, environment);
        EXPECT_TRUE(run->Started()) << run->Problem();
        EXPECT_TRUE(run->Wait(kRunTimeout)) << "the game did not end in time";
        return run;
    }

    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before a program is started on it.
        std::ofstream(file) << text;
        return file;
    }

    TempFolder folder{"kt-e2e"};
};

TEST_F(EndToEndTest, TheWindowDrawsTheGameWithTheHudRibbonOnTop) {
    const fs::path shot = folder / "shot.bmp";
    const auto run =
        Play(folder / "data", {"--lang", "en", "--frames", "10", "--screenshot", shot.string()});
    ASSERT_EQ(run->ExitStatus(), 0) << run->Describe();

    const Screenshot image(shot);
    ASSERT_TRUE(image.Loaded()) << SDL_GetError();
    // SDL's dummy display is 1024 x 768: the window is fitted to it, not cut off by it.
    EXPECT_EQ(image.Height(), 768);
    EXPECT_EQ(image.Width() * kCanvasHeight, image.Height() * kCanvasWidth)
        << "the portrait canvas fills the window";

    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < image.Height(); y += 2) {
        for (int x = 0; x < image.Width(); x += 2) {
            const Rgb c = image.Pixel(x, y);
            colours.insert(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    }
    EXPECT_GT(colours.size(), 1000u) << "a drawn scene, not a cleared window";

    // The header art's band runs from #F8876D at its top to #C7402B at its bottom; its tails
    // are #B83A26. Sampled where no text or icon covers them.
    EXPECT_TRUE(Near(image.At(270, 43), {0xE0, 0x64, 0x4C}, 24)) << "the band's middle";
    EXPECT_TRUE(Near(image.At(240, 72), {0xCA, 0x44, 0x2F}, 24)) << "the band's foot";
    EXPECT_TRUE(Near(image.At(505, 55), {0xB8, 0x3A, 0x26}, 24)) << "the right tail";

    const float scale = static_cast<float>(image.Width()) / kCanvasWidth;
    const int stripHeight = static_cast<int>(110 * scale);
    int red = 0;
    for (int y = 0; y < stripHeight; ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            red += RibbonRed(image.Pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(red, image.Width() * stripHeight / 4) << "the ribbon spans the top of the screen";
}

TEST_F(EndToEndTest, TappedSettingsOutliveTheProgramInBothLanguages) {
    struct Case {
        const char* language;
        const char* soundOff;
    };
    const Case cases[] = {{"en", "Sound: Off"}, {"zh", "音效: 关"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const fs::path data = folder / c.language;
        const std::string expectOff = std::string("expect-text ") + kSoundStatus + " " + c.soundOff;
        // The settings button in the bottom bar, then the switch on the settings window's
        // sound row, tapped where they are drawn.
        const fs::path tapScript = Script(std::string("tap-") + c.language + ".txt",
                                          "frames 1\n"
                                          "tap 56 904\n"
                                          "expect-shown /Popups/Settings\n"
                                          "tap 420 309\n" +
                                              expectOff + "\nquit\n");
        const auto first = Play(data, {"--lang", c.language, "--script", tapScript.string()});
        ASSERT_EQ(first->ExitStatus(), 0) << first->Describe();

        const fs::path checkScript =
            Script(std::string("check-") + c.language + ".txt", expectOff + "\n");
        const auto second = Play(data, {"--lang", c.language, "--script", checkScript.string()});
        EXPECT_EQ(second->ExitStatus(), 0) << second->Describe();
    }
}

// The window hands links to the desktop's xdg-open; on a desktop without it the privacy link
// must not vanish in silence but come back to the player as a toast with the address.
TEST_F(EndToEndTest, WithoutALinkHandlerThePrivacyLinkShowsItsAddress) {
    const fs::path script = Script("privacy.txt",
                                   "click /BottomBar/Settings\n"
                                   "click /Popups/Settings/Window/About\n"
                                   "click /Popups/About/Window/Privacy\n"
                                   "expect-shown /Toast\n");
    const fs::path empty = folder / "no-programs";
    fs::create_directories(empty);
    const auto run = Play(folder / "data", {"--lang", "en", "--script", script.string()},
                          {{"PATH", empty.string()}});
    EXPECT_EQ(run->ExitStatus(), 0) << run->Describe();
}

TEST_F(EndToEndTest, HeadlessFramesEndWithASave) {
    const fs::path data = folder / "data";
    const auto run = Play(data, {"--headless", "--frames", "120"});
    ASSERT_EQ(run->ExitStatus(), 0) << run->Describe();

    const auto loaded =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    ASSERT_TRUE(loaded.value) << loaded.error;
    auto store = engine::PreferenceStore::Open(data / "preferences.db");
    ASSERT_TRUE(store);
    const auto text = store->GetText(loaded.value->general.dataName);
    ASSERT_TRUE(text) << "no save under " << loaded.value->general.dataName;
    const auto read = state::DatabaseJson::FromText(
        *text, state::NewDatabase(*loaded.value, std::chrono::system_clock::now()));
    EXPECT_TRUE(read.value) << read.error;
}

TEST_F(EndToEndTest, ABrokenBalancingFileStopsTheStartNamingTheField) {
    const fs::path content = folder / "content";
    // The field is broken in a copy, leaving the shipped content intact for the other tests.
    fs::copy(KT_DEFAULT_CONTENT_DIR, content, fs::copy_options::recursive);
    nlohmann::json balance = nlohmann::json::parse(std::ifstream(content / "balance.json"));
    // A word where an amount belongs: the file is still valid JSON, so the start must fail on the
    // field and not on the syntax.
    balance["general"]["startCash"] = "plenty";
    std::ofstream(content / "balance.json") << balance.dump(2);

    const auto run = Play(folder / "data", {"--headless", "--frames", "120"},
                          {{"KT_CONTENT_DIR", content.string()}});
    // The exact status is checked, so a crash or another kind of failure does not pass for the
    // refusal.
    EXPECT_EQ(run->ExitStatus(), 2) << run->Describe();
    EXPECT_NE(run->Errors().find("general.startCash"), std::string::npos) << run->Errors();
}

}  // namespace

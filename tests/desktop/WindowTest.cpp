// The real window on SDL's dummy display (1024 x 768): it opens fitted to the screen, F11 and
// Alt+Enter flip desktop fullscreen, and it opens again the way the player left it.

#include "engine/desktop/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/RunContext.h"

namespace {

using engine::desktop::ScreenRect;
using engine::desktop::Window;
using engine::desktop::WindowSettings;

// Fixture that gives each test its own SDL session on the dummy display, so fullscreen state and
// queued key events do not carry over from one test to the next.
class WindowTest : public testing::Test {
protected:
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    // The tests hold their windows in locals, which are destroyed when the test body ends and so
    // before this. A window kept in the fixture would outlive SDL and would have to be reset here
    // first.
    void TearDown() override { SDL_Quit(); }

    // Without a remembered place the window is fitted to the screen. A failed open is recorded
    // with SDL's message but still returns null, so each caller asserts the pointer before using
    // it.
    std::unique_ptr<Window> Open(std::optional<WindowSettings> remembered = std::nullopt) {
        Window::Options options;
        options.vsync = false;
        options.remembered = remembered;
        auto window = Window::Open(options);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        return window;
    }

    // The window logs which renderer shows it.
    engine::Log log_{engine::Log::Echo::Quiet};
    // Takes log_, so it must stay declared after it: members are built in this order and destroyed
    // in reverse.
    engine::RunContext run_{log_};

    // Queues a key press that the window sees only at its next Poll. A nonzero repeat marks the
    // press as coming from a key held down. SDL_PushEvent returns 1 when the event was queued, 0
    // when a filter dropped it and a negative number on failure.
    static void PressKey(SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(WindowTest, OpensFittedToTheScreenWithTheCanvasShapeKept) {
    auto window = Open();
    ASSERT_TRUE(window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->Handle(), &width, &height);
    EXPECT_EQ(height, 768) << "not 960 points on a 768 point screen";
    // The canvas is 540 x 960, so a height of 768 gives a scale of 768 / 960 = 0.8 and a width of
    // 540 * 0.8 = 432.
    EXPECT_EQ(width, 432);
    EXPECT_FLOAT_EQ(window->PixelsPerUnit(), 0.8f) << "drawn at the pixels the window has";
    EXPECT_FALSE(window->Fullscreen());
}

TEST_F(WindowTest, F11AndAltEnterFlipFullscreenOncePerPress) {
    auto window = Open();
    ASSERT_TRUE(window);
    struct Case {
        const char* keys;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool fullscreen;
    };
    // One window goes through the cases in order, so each expectation builds on the state the case
    // before left: F11 turns fullscreen on, its repeat leaves it on, Alt+Enter turns it off, plain
    // Enter leaves it off and Alt with the keypad's Enter turns it on again.
    for (const Case& c :
         {Case{"F11", SDLK_F11, KMOD_NONE, 0, true}, Case{"F11 held", SDLK_F11, KMOD_NONE, 1, true},
          Case{"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, false},
          Case{"Enter alone", SDLK_RETURN, KMOD_NONE, 0, false},
          Case{"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 0, true}}) {
        SCOPED_TRACE(c.keys);
        PressKey(c.key, c.mod, c.repeat);
        const auto events = window->Poll();
        EXPECT_FALSE(events.quit);
        EXPECT_EQ(window->Fullscreen(), c.fullscreen);
    }
    // Fullscreen covers the display and the canvas is letterboxed on it, drawn at its pixels.
    EXPECT_FLOAT_EQ(window->PixelsPerUnit(), 0.8f);
}

TEST_F(WindowTest, OpensAgainWhereItWasAndFitsAnewWhenThatNoLongerSuits) {
    // Smaller than the 1024 x 768 screen and wholly on it, so nothing has to be fitted anew.
    const WindowSettings left{{100, 50, 360, 640}, false};
    {
        auto window = Open(left);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Settings(), left);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->Handle(), &width, &height);
        EXPECT_EQ(width, 360);
        EXPECT_EQ(height, 640);
    }
    {
        // The same place, now left in fullscreen. Settings must report the windowed rectangle and
        // not the size of the display.
        auto window = Open(WindowSettings{left.windowed, true});
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->Fullscreen());
        EXPECT_EQ(window->Settings(), (WindowSettings{left.windowed, true}))
            << "the windowed place is kept for the way back";
    }
    // Left on a bigger screen than this one: fitted to this one.
    auto window = Open(WindowSettings{{0, 0, 540, 960}, false});
    ASSERT_TRUE(window);
    // A height of 960 does not fit in 768, so the remembered place is dropped and the fitted
    // height is used.
    EXPECT_EQ(window->Settings().windowed.height, 768);
}

}  // namespace

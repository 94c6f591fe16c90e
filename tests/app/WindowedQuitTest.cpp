// Every way the window lets a player quit (closing it, Ctrl+Q, the desktop's quit on log-out)
// saves, in the foreground and from the minimised window alike: from there the save keeps the
// moment the window went down, so the time away counts from then at the next start.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "AdGameFixture.h"
#include "app/desktop/WindowFrontEnd.h"
#include "economy/ConfigurationLoader.h"
#include "engine/PreferenceStore.h"
#include "engine/TimeText.h"

namespace {

class WindowedQuitTest : public AdGameFixture {
protected:
    WindowedQuitTest() : AdGameFixture("kt-windowed-quit") {}

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = app::WindowFrontEnd::Open(KT_DEFAULT_CONTENT_DIR, "Kitchen Tower");
        ASSERT_NE(window, nullptr) << SDL_GetError();
        const auto loaded = economy::ConfigurationLoader::LoadFile(
            std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
        ASSERT_TRUE(loaded.value) << loaded.error;
        dataName = loaded.value->general.dataName;
    }
    // The game goes before its window, as in the program.
    void TearDown() override {
        game.reset();
        window.reset();
        SDL_Quit();
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    SDL_Event WindowEvent(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        return event;
    }

    std::optional<std::string> StoredTime() {
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        const auto text = store ? store->GetText(dataName) : std::nullopt;
        if (!text) {
            return std::nullopt;
        }
        const nlohmann::json save = nlohmann::json::parse(*text, nullptr, false);
        return save.at("restaurant").at(0).at("dateTime").get<std::string>();
    }

    std::unique_ptr<app::WindowFrontEnd> window;
    std::string dataName;
};

TEST_F(WindowedQuitTest, EveryQuitOfTheWindowSavesAndFromTheBackgroundKeepsTheMomentItWent) {
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event ctrlQ{};
    ctrlQ.type = SDL_KEYDOWN;
    ctrlQ.key.keysym.sym = SDLK_q;
    ctrlQ.key.keysym.mod = KMOD_LCTRL;
    SDL_Event logOut{};
    logOut.type = SDL_QUIT;
    struct Case {
        const char* name;
        SDL_Event quit;
    };
    for (const Case& c :
         {Case{"window closed", close}, Case{"Ctrl+Q", ctrlQ}, Case{"logged out", logOut}}) {
        for (const bool minimised : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (minimised ? " while minimised" : ""));
            LaunchGame(true);
            for (int frame = 0; frame < 5; ++frame) {
                window->Frame(*game);  // the window's own first events go by
            }
            clock.Advance(std::chrono::seconds(60));
            const std::string went = engine::TimeText::Format(clock.Now());
            if (minimised) {
                Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
                window->Frame(*game);
                ASSERT_TRUE(game->Loop().Time().Paused());
            }
            clock.Advance(std::chrono::hours(1));
            Push(c.quit);
            window->Frame(*game);
            ASSERT_TRUE(game->QuitRequested());
            EXPECT_FALSE(game->QuitSaveFailed());
            game.reset();
            EXPECT_EQ(StoredTime(), minimised ? went : engine::TimeText::Format(clock.Now()));
        }
    }
}

}  // namespace

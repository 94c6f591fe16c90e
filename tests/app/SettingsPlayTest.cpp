// The settings screen as a player uses it: the volumes, a machine without a sound device, and
// the privacy link and the feedback mail where no browser or mail program opens.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "TempFolder.h"
#include "app/AboutView.h"
#include "app/ScenePaths.h"
#include "engine/AudioOutput.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "shell/SoundManager.h"

namespace {

const std::string kSettings = Declared("Settings");
const std::string kWindow = Declared("Settings", "Window");
const std::string kAbout = Declared("About", "Window");
const std::string kToast = Declared("Toast", "Text");
const std::string kElevatorStock = Declared("Elevator", "Stock");

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class SettingsPlayTest : public PlayerFixture {
protected:
    SettingsPlayTest() : PlayerFixture("kt-settings") {}

    // Every text the player can read now, by path. The last-saved line is left out: a
    // restart writes a save.
    std::map<std::string, std::string> ShownTexts() {
        std::map<std::string, std::string> texts;
        for (const app::ScenePaths::Entry& entry : app::ScenePaths::List(game->Scene())) {
            if (entry.kind == app::ScenePaths::Kind::Readable && entry.reachable &&
                entry.path != Declared("Settings", "Window/Save/LastSaved")) {
                texts[entry.path] = entry.text;
            }
        }
        return texts;
    }

    // A restaurant whose figures run into the millions, so every notation shows.
    state::Database RichSave() const {
        state::Database save = NewSave();
        save.cash = 12345678.0;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[save.targetRestaurant];
        restaurant.kitchen.push_back(state::KitchenData{1, 0, 4.56e9});
        restaurant.kitchen.push_back(state::KitchenData{1, 1, 0.0});
        restaurant.elevator.cash = 7.89e15;
        return save;
    }

    // Opens every screen of the main screen's buttons in turn, and reads each, closed again
    // with the back key before the next.
    std::vector<std::map<std::string, std::string>> ScreensInTurn() {
        EXPECT_FALSE(Shown(kSettings)) << "every screen opens from the bare main screen";
        const std::string openers[] = {
            Declared("Restaurant", "Upgrade"),
            Declared("Elevator", "Upgrade"),
            Declared("Elevator", "Manager") + "/Empty",
            Declared("BottomBar", "Overview"),
            Declared("BottomBar", "Boost/Button"),
            Declared("BottomBar", "FreeDiamonds"),
            Declared("BottomBar", "Shop"),
        };
        std::vector<std::map<std::string, std::string>> screens;
        for (const std::string& opener : openers) {
            EXPECT_TRUE(Click(opener));
            screens.push_back(ShownTexts());
            game->BackKey();
        }
        EXPECT_TRUE(Click(Declared("BottomBar", "Settings")));
        EXPECT_TRUE(Click(Declared("Settings", "Window/About")));
        screens.push_back(ShownTexts());
        game->BackKey();
        game->BackKey();
        return screens;
    }

    using Screens = std::vector<std::map<std::string, std::string>>;
    static void ExpectSameScreens(const Screens& switched, const Screens& started) {
        ASSERT_EQ(switched.size(), started.size());
        for (std::size_t i = 0; i < started.size(); ++i) {
            EXPECT_EQ(switched[i], started[i]) << "screen " << i << " of ScreensInTurn";
        }
    }

    void OpenAbout() {
        ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
        ASSERT_TRUE(Click(Declared("Settings", "Window/About")));
    }
};

// Each tap moves a volume a step, the bar and the percentage follow, what plays gets quieter
// at once, and the volumes outlive the program.
TEST_F(SettingsPlayTest, VolumesStepPlayAndAreKept) {
    using engine::AudioChannel;
    const std::string music = Declared("Settings", "Window/Music/Volume");
    const std::string sound = Declared("Settings", "Window/Sound/Volume");
    Launch();
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    EXPECT_EQ(TextAt(music + "/Percent"), "100%");
    const float fullMusic = audio.MusicVolume();
    ASSERT_GT(fullMusic, 0.0f);

    // Up stops at 100 %, down at 0 %.
    ASSERT_TRUE(Click(music + "/Up"));
    EXPECT_EQ(TextAt(music + "/Percent"), "100%");
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(Click(music + "/Down"));
    }
    EXPECT_EQ(TextAt(music + "/Percent"), "70%");
    EXPECT_FLOAT_EQ(ComponentAt<engine::Picture>(music + "/Fill")->FillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), fullMusic * 0.7f) << "the loop that plays follows";
    for (int tap = 0; tap < 12; ++tap) {
        ASSERT_TRUE(Click(sound + "/Down"));
    }
    EXPECT_EQ(TextAt(sound + "/Percent"), "0%");
    ASSERT_TRUE(Click(sound + "/Up"));
    EXPECT_EQ(TextAt(sound + "/Percent"), "10%");
    audio.ClearEffects();
    shell::SoundManager::Instance().Play("Popup");
    ASSERT_EQ(audio.Effects().size(), 1u);
    const float popupVolume = audio.Effects()[0].volume;

    Restart();
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    EXPECT_EQ(TextAt(music + "/Percent"), "70%");
    EXPECT_EQ(TextAt(sound + "/Percent"), "10%");
    EXPECT_FLOAT_EQ(audio.Level(AudioChannel::Music), 0.7f);
    EXPECT_FLOAT_EQ(audio.Level(AudioChannel::Effects), 0.1f);
    ASSERT_FALSE(audio.Effects().empty()) << "the settings opened with a sound";
    EXPECT_FLOAT_EQ(audio.Effects().back().volume, popupVolume);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), fullMusic * 0.7f);
}

// Where no sound device opened, the switches do not claim that anything plays.
TEST_F(SettingsPlayTest, WithoutASoundDeviceTheSwitchesSaySoundIsUnavailable) {
    struct Case {
        bool available;
        const char* language;
        const char* music;
        const char* sound;
    };
    const Case cases[] = {
        {true, "en", "Music: On", "Sound: On"},
        {false, "en", "Music: No device", "Sound: No device"},
        {false, "zh", "音乐: 无设备", "音效: 无设备"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        audio.SetAvailable(c.available);
        language = c.language;
        Launch();
        ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
        EXPECT_EQ(TextAt(Declared("Settings", "Window/Music/Status")), c.music);
        EXPECT_EQ(TextAt(Declared("Settings", "Window/Sound/Status")), c.sound);
        if (!c.available) {
            // The switch still works, for a later start with a device.
            ASSERT_TRUE(Click(Declared("Settings", "Window/Sound/Switch")));
            EXPECT_EQ(TextAt(Declared("Settings", "Window/Sound/Status")), c.sound);
            EXPECT_TRUE(Record().soundSetting.sound);
            ASSERT_TRUE(Click(Declared("Settings", "Window/Sound/Switch")));
        }
    }
}

// A language chosen in the settings rewrites every text on screen at once, exactly as a start
// in that language writes it, and is the language of the next start; one given on the
// command line still wins for its run.
TEST_F(SettingsPlayTest, ALanguageAppliesToEveryShownTextAtOnceAndIsKept) {
    StoreSave(RichSave());
    Launch();
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Title")), "Settings");
    const auto english = ShownTexts();
    for (const char* button : {"Chinese", "English"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Click(kWindow + "/Language/" + button));
        const auto switched = ShownTexts();
        if (std::string_view(button) == "Chinese") {
            EXPECT_NE(switched, english);
        }
        language.clear();  // no language on the command line
        Restart();
        ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
        EXPECT_EQ(ShownTexts(), switched);
    }
    EXPECT_EQ(ShownTexts(), english);

    // The screens opened after the switch read as they do in a game started in the language.
    ASSERT_TRUE(Click(Declared("Settings", "Window/Language/Chinese")));
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Title")), "设置");
    game->BackKey();
    const auto screensAfterSwitch = ScreensInTurn();
    Restart();
    ExpectSameScreens(screensAfterSwitch, ScreensInTurn());

    language = "en";
    Restart();
    EXPECT_EQ(TextAt(Declared("HUD", "Cash/Title")), "Cash") << "the command line wins for its run";
    language.clear();
    Restart();
    EXPECT_EQ(TextAt(Declared("HUD", "Cash/Title")), "现金")
        << "and the player's choice holds after it";
}

// A notation chosen in the settings rewrites every amount on screen at once, exactly as a
// start with that choice writes it, and is kept for the next start.
TEST_F(SettingsPlayTest, ANotationAppliesToEveryShownAmountAtOnceAndIsKept) {
    struct Case {
        const char* button;
        const char* cash;
        const char* elevatorStock;
    };
    const Case cases[] = {
        {"Scientific", "1.23e7", "7.89e15"},
        {"Engineering", "12.3e6", "7.89e15"},
        {"Letters", "12.3M", "7.9aa"},
    };
    StoreSave(RichSave());
    Launch();
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    EXPECT_EQ(TextAt(Declared("HUD", "Cash/Value")), "12.3M");
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Numbers/Scientific/Sample")), "1.23e7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Click(kWindow + "/Numbers/" + c.button));
        EXPECT_EQ(TextAt(Declared("HUD", "Cash/Value")), c.cash);
        EXPECT_EQ(TextAt(kElevatorStock), c.elevatorStock);
        const auto switched = ShownTexts();
        game->BackKey();
        const auto screensAfterSwitch = ScreensInTurn();
        Restart();
        ExpectSameScreens(screensAfterSwitch, ScreensInTurn());
        ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
        EXPECT_EQ(ShownTexts(), switched);
    }
}

// The cabin's load on its way is an amount on screen too.
TEST_F(SettingsPlayTest, ANotationRewritesTheCabinsLoad) {
    const std::string cabin = Declared("Elevator", "Stage/Cabin/Art/CabinText");
    state::Database save = RichSave();
    save.restaurant[save.targetRestaurant].elevator.level = configuration.elevator.maxLevel;
    StoreSave(save);
    Launch();
    ASSERT_TRUE(Click(Declared("Elevator", "Tap")));
    // Letters end in a suffix from 1000 on.
    ASSERT_TRUE(PlayUntil(
        [&] {
            const std::string text = TextAt(cabin);
            return !text.empty() && std::isalpha(static_cast<unsigned char>(text.back()));
        },
        30.0))
        << TextAt(cabin);
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    ASSERT_TRUE(Click(Declared("Settings", "Window/Numbers/Scientific")));
    EXPECT_NE(TextAt(cabin).find('e'), std::string::npos) << TextAt(cabin);
}

// Without a browser or a mail program the player still gets the address: on the clipboard
// when there is one, and in the toast either way.
TEST_F(SettingsPlayTest, AnAddressNothingCouldOpenIsShownAndCopied) {
    struct Case {
        const char* button;
        bool clipboardWorks;
        const char* textId;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"Privacy", true, "nobrowsercopied", app::AboutView::kPrivacyUrl},
        {"Privacy", false, "nobrowser", app::AboutView::kPrivacyUrl},
        {"Feedback", true, "nomailcopied", app::AboutView::kFeedbackAddress},
        {"Feedback", false, "nomail", app::AboutView::kFeedbackAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.clipboardWorks ? " with" : " without") +
                     " a clipboard");
        openUrl = [](std::string) { return false; };
        clipboard.reset();
        Launch();
        if (!c.clipboardWorks) {
            // The fixture's clipboard takes everything; this one refuses.
            clipboardRefuses = true;
        }
        OpenAbout();
        EXPECT_FALSE(Shown(Declared("Toast")));
        ASSERT_TRUE(Click(kAbout + "/" + c.button));
        EXPECT_TRUE(Shown(Declared("Toast")));
        EXPECT_EQ(TextAt(kToast), Text(c.textId) + "\n" + c.address);
        EXPECT_NE(Text(c.textId), c.textId);
        if (c.clipboardWorks) {
            EXPECT_EQ(clipboard, c.address);
        } else {
            EXPECT_EQ(clipboard, std::nullopt);
        }
        clipboardRefuses = false;
    }
}

// The about panel opens over the settings as every popup does, with the popup sound, and the
// back key takes the player back to the settings.
TEST_F(SettingsPlayTest, TheAboutPanelOpensWithThePopupSoundAndClosesByTheBackKey) {
    Launch();
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    audio.ClearEffects();
    ASSERT_TRUE(Click(Declared("Settings", "Window/About")));
    EXPECT_TRUE(Shown(Declared("About")));
    ASSERT_EQ(audio.Effects().size(), 1u);
    EXPECT_EQ(audio.Effects()[0].name, "Popup");

    game->BackKey();
    EXPECT_FALSE(Shown(Declared("About")));
    EXPECT_TRUE(Shown(kSettings));
    game->BackKey();
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_FALSE(game->QuitRequested());
}

// A browser that opens the page leaves the toast and the clipboard alone.
TEST_F(SettingsPlayTest, AnOpenedAddressShowsNoToast) {
    std::vector<std::string> opened;
    openUrl = [&opened](std::string url) {
        opened.push_back(std::move(url));
        return true;
    };
    Launch();
    OpenAbout();
    ASSERT_TRUE(Click(Declared("About", "Window/Privacy")));
    ASSERT_TRUE(Click(Declared("About", "Window/Feedback")));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(Shown(Declared("Toast")));
    EXPECT_EQ(clipboard, std::nullopt);
}

// The shipped content, with the rating popup's two buttons captioned by two ids that read the
// same in English and differently in Chinese.
class TwinCaptionTest : public PlayerFixture {
protected:
    TwinCaptionTest() : PlayerFixture("kt-twins") {
        namespace fs = std::filesystem;
        const fs::path shipped = KT_DEFAULT_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const fs::path name = entry.path().filename();
            if (name != "screens" && name != "localizations") {
                fs::create_directory_symlink(entry.path(), content / name);
            }
        }
        fs::copy(shipped / "screens", content / "screens");
        fs::copy(shipped / "localizations", content / "localizations");
        std::ofstream(content / "localizations" / "string.txt", std::ios::app)
            << "\nlaterplease|Not now|稍后再说\nnotnowthanks|Not now|现在不要\n";
        Edit(content / "screens" / "Rating.json", "\"ratelater\"", "\"laterplease\"");
        Edit(content / "screens" / "Rating.json", "\"ratenow\"", "\"notnowthanks\"");
        contentFolder = content.Path();
    }

    static void Edit(const std::filesystem::path& file, const std::string& from,
                     const std::string& to) {
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << text.replace(at, from.size(), to);
    }

    std::pair<std::string, std::string> Captions() {
        return {TextAt(Declared("Rating", "Window/Later/Caption")),
                TextAt(Declared("Rating", "Window/Rate/Caption"))};
    }

    TempFolder content{"kt-twins-content"};
};

// Each caption follows its own id to the other language, though its text is another id's too.
TEST_F(TwinCaptionTest, CaptionsThatReadTheSameFollowTheirOwnIds) {
    using Pair = std::pair<std::string, std::string>;
    Launch();
    EXPECT_EQ(Captions(), Pair("Not now", "Not now"));
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    ASSERT_TRUE(Click(Declared("Settings", "Window/Language/Chinese")));
    EXPECT_EQ(Captions(), Pair("稍后再说", "现在不要"));
    language.clear();
    Restart();
    EXPECT_EQ(Captions(), Pair("稍后再说", "现在不要")) << "as a start in Chinese writes them";
    ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
    ASSERT_TRUE(Click(Declared("Settings", "Window/Language/English")));
    EXPECT_EQ(Captions(), Pair("Not now", "Not now"));
}

}  // namespace

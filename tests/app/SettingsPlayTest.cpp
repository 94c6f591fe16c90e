// The settings screen as a player uses it: the volumes, a machine without a sound device, and
// the privacy link and the feedback mail where no browser or mail program opens.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "app/AboutView.h"
#include "engine/AudioOutput.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "shell/SoundManager.h"

namespace {

const std::string kSettings = Declared("Settings");
const std::string kWindow = kSettings + "/Window";
const std::string kAbout = Declared("About", "Window");
const std::string kToast = Declared("Toast", "Text");

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class SettingsPlayTest : public PlayerFixture {
protected:
    SettingsPlayTest() : PlayerFixture("kt-settings") {}

    void OpenAbout() {
        ASSERT_TRUE(Click(Declared("BottomBar", "Settings")));
        ASSERT_TRUE(Click(kWindow + "/About"));
    }
};

// Each tap moves a volume a step, the bar and the percentage follow, what plays gets quieter
// at once, and the volumes outlive the program.
TEST_F(SettingsPlayTest, VolumesStepPlayAndAreKept) {
    using engine::AudioChannel;
    const std::string music = kWindow + "/Music/Volume";
    const std::string sound = kWindow + "/Sound/Volume";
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
        EXPECT_EQ(TextAt(kWindow + "/Music/Status"), c.music);
        EXPECT_EQ(TextAt(kWindow + "/Sound/Status"), c.sound);
        if (!c.available) {
            // The switch still works, for a later start with a device.
            ASSERT_TRUE(Click(kWindow + "/Sound/Switch"));
            EXPECT_EQ(TextAt(kWindow + "/Sound/Status"), c.sound);
            EXPECT_TRUE(Record().soundSetting.sound);
            ASSERT_TRUE(Click(kWindow + "/Sound/Switch"));
        }
    }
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

// A browser that opens the page leaves the toast and the clipboard alone.
TEST_F(SettingsPlayTest, AnOpenedAddressShowsNoToast) {
    std::vector<std::string> opened;
    openUrl = [&opened](std::string url) {
        opened.push_back(std::move(url));
        return true;
    };
    Launch();
    OpenAbout();
    ASSERT_TRUE(Click(kAbout + "/Privacy"));
    ASSERT_TRUE(Click(kAbout + "/Feedback"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(Shown(Declared("Toast")));
    EXPECT_EQ(clipboard, std::nullopt);
}

}  // namespace

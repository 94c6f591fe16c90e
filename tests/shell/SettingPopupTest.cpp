/*
 * Checks the settings window: opening it plays the popup sound, and each of its two switches draws
 * its own icon, button, outline and status text. The fixture builds the node tree by hand, wires
 * the widgets into the window's public fields and adds a sound manager that plays into a recording
 * device. The tests call the window's change methods directly with a muted flag, so no saved
 * switches are involved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/AudioClip.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"

namespace {

using shell::SettingPopup;

class SettingPopupTest : public testing::Test {
protected:
    SettingPopupTest() {
        engine::Node& node = scene.Root().AddChild("SettingPopup");
        popup = &node.AddComponent<SettingPopup>(
            [](std::string_view id) { return "<" + std::string(id) + ">"; });
        popup->popup = &node;
        node.Hide();
        // Both channels get the same three widgets under a row of their own, and Wire hands them
        // to the matching fields of the window.
        for (const char* channel : {"music", "sound"}) {
            engine::Node& row = node.AddChild(channel);
            Wire(channel, &row.AddChild("Icon").AddComponent<engine::Picture>(),
                 &row.AddChild("Button").AddComponent<engine::Picture>(),
                 &row.AddChild("Status").AddComponent<engine::Label>());
        }
        // Every state has a sprite name of its own, so a mix-up between channels or between on and
        // off shows in the name that is read back.
        popup->musicEnableSprite = {"music_on", {64, 64}};
        popup->musicDisableSprite = {"music_off", {64, 64}};
        popup->soundEnableSprite = {"sound_on", {64, 64}};
        popup->soundDisableSprite = {"sound_off", {64, 64}};
        popup->buttonEnableSprite = {"button_green", {120, 60}};
        popup->buttonDisableSprite = {"button_grey", {120, 60}};
        popup->enableOutlineColor = {0.1f, 0.6f, 0.2f, 1.0f};
        popup->disableOutlinecolor = {0.5f, 0.5f, 0.5f, 1.0f};

        // The window's opening sound is looked up by the name "Popup" in the scene's sound
        // manager, so the clip needs that name; 0.6 is the volume the recording must show.
        auto& sound = scene.Root().AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        sound.soundtrack.push_back(
            {0.6f, std::make_shared<engine::AudioClip>(engine::AudioClip{"Popup", 44100, {0, 9}})});
    }

    void Wire(std::string_view channel, engine::Picture* icon, engine::Picture* button,
              engine::Label* status) {
        // Every channel name other than "music" is wired as sound.
        const bool music = channel == "music";
        (music ? popup->musicIconImage : popup->soundIconImage) = icon;
        (music ? popup->musicButtonImage : popup->soundButtonImage) = button;
        (music ? popup->musicStatusLabel : popup->soundStatusLabel) = status;
    }

    // The flag means muted, not enabled: true draws the "off" look.
    void Draw(bool music, bool muted) {
        if (music) {
            popup->MusicChange(muted);
        } else {
            popup->SoundChange(muted);
        }
    }

    // The context is built from the scene, so the scene has to be declared before it. It is then
    // also destroyed after it.
    engine::Scene scene;
    engine::RunContext run{scene};
    engine::RecordingAudio audio;
    // Points at a component that lives in the scene, so it is valid as long as the fixture's scene
    // is.
    SettingPopup* popup = nullptr;
};

TEST_F(SettingPopupTest, OpensWithThePopupSoundAndClosesQuietly) {
    popup->Show(true);
    EXPECT_TRUE(popup->popup->IsShown());
    EXPECT_THAT(audio.Effects(),
                testing::ElementsAre(engine::RecordingAudio::Played{"Popup", 0.6f, false}));
    popup->Show(false);
    EXPECT_FALSE(popup->popup->IsShown());
    // Still the one sound from opening.
    EXPECT_EQ(audio.Effects().size(), 1u);
}

TEST_F(SettingPopupTest, EachSwitchDrawsItsOwnPicturesOutlineAndText) {
    struct Case {
        bool music;
        bool muted;
        const char* icon;
        const char* button;
        bool disabledOutline;
        const char* text;
    };
    // Each row is one channel in one state with everything it must draw. The first row mutes music
    // and expects the icon "music_off", the grey button, the disabled outline and "<music>:
    // <off>".
    const Case cases[] = {
        {true, true, "music_off", "button_grey", true, "<music>: <off>"},
        {true, false, "music_on", "button_green", false, "<music>: <on>"},
        {false, true, "sound_off", "button_grey", true, "<sound>: <off>"},
        {false, false, "sound_on", "button_green", false, "<sound>: <on>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.music ? "music" : "sound") << " muted=" << c.muted);
        // Start from the opposite state, so every field has to change.
        Draw(c.music, !c.muted);
        Draw(c.music, c.muted);
        engine::Picture* icon = c.music ? popup->musicIconImage : popup->soundIconImage;
        engine::Picture* button = c.music ? popup->musicButtonImage : popup->soundButtonImage;
        engine::Label* status = c.music ? popup->musicStatusLabel : popup->soundStatusLabel;
        EXPECT_EQ(icon->Sprite(), c.icon);
        EXPECT_EQ(button->Sprite(), c.button);
        EXPECT_EQ(status->outlineColor,
                  c.disabledOutline ? popup->disableOutlinecolor : popup->enableOutlineColor);
        EXPECT_EQ(status->Text(), c.text);
    }
}

// Sets the two switches to opposite states; a method that drew into the other channel's pictures
// would leave the wrong sprite there.
TEST_F(SettingPopupTest, SwitchesAreDrawnIndependently) {
    popup->MusicChange(true);
    popup->SoundChange(false);
    EXPECT_EQ(popup->musicIconImage->Sprite(), "music_off");
    EXPECT_EQ(popup->musicButtonImage->Sprite(), "button_grey");
    EXPECT_EQ(popup->soundIconImage->Sprite(), "sound_on");
    EXPECT_EQ(popup->soundButtonImage->Sprite(), "button_green");
}

}  // namespace

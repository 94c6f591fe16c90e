/*
 * Checks the sound manager together with the settings window and a recording sound device, and
 * then the generated clips themselves. Each launch builds a new scene around a save record owned
 * by the test. The manager reads the mute switches from that record at Start and writes them back
 * on each change, so a second launch on the same record acts as a restart. The synth tests need no
 * scene: they measure length, peak and edges of the samples and compare repeated runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"
#include "shell/SoundSynth.h"

namespace {

using engine::AudioChannel;
using engine::AudioClip;
using engine::RecordingAudio;
using shell::SettingPopup;
using shell::SoundManager;
using Played = RecordingAudio::Played;
using testing::ElementsAre;

// The clip carries a few samples because the output refuses a clip that has none.
std::shared_ptr<const AudioClip> Clip(std::string name) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), 44100, {0, 1200, -800, 0}});
}

// Knows just the four ids the tests expect; another id would show up as "?" in a status label.
std::string Localized(std::string_view id) {
    if (id == "music")
        return "Music";
    if (id == "sound")
        return "Sound";
    if (id == "on")
        return "ON";
    if (id == "off")
        return "OFF";
    return "?";
}

// One launch of the game: its own scene, sound device and settings screen, reading the
// save record it is given.
struct Launch {
    // The record is taken by reference and must outlive the launch, since later switch changes are
    // written into it. Start comes last: it applies the saved switches, draws them in the settings
    // window and starts the music, so the device, window and clips have to be in place by then.
    explicit Launch(state::SoundSetting& saved) {
        engine::Node& popupNode = scene.Root().AddChild("Setting");
        setting = &popupNode.AddComponent<SettingPopup>(Localized);
        setting->popup = &popupNode;
        setting->soundIconImage = &popupNode.AddChild("SoundIcon").AddComponent<engine::Picture>();
        setting->soundButtonImage =
            &popupNode.AddChild("SoundButton").AddComponent<engine::Picture>();
        setting->soundStatusLabel =
            &popupNode.AddChild("SoundStatus").AddComponent<engine::Label>();
        // For music only the status label is wired, not the icon or the button, so the music tests
        // read the label alone.
        setting->musicStatusLabel =
            &popupNode.AddChild("MusicStatus").AddComponent<engine::Label>();
        setting->soundEnableSprite = {"sound_on", {64, 64}};
        setting->soundDisableSprite = {"sound_off", {64, 64}};
        setting->buttonEnableSprite = {"button_green", {120, 60}};
        setting->buttonDisableSprite = {"button_grey", {120, 60}};
        setting->enableOutlineColor = {0.1f, 0.5f, 0.1f, 1.0f};
        setting->disableOutlinecolor = {0.4f, 0.4f, 0.4f, 1.0f};

        sound = &scene.Root().AddChild("SoundManager").AddComponent<SoundManager>();
        sound->audio = &audio;
        sound->setting = setting;
        sound->music = Clip("Music");
        sound->musicVolume = 0.4f;
        // Two entries share the name "Cash" with volumes 0.5 and 0.9, so the volume that is played
        // tells which entry was chosen.
        sound->soundtrack = {{0.5f, Clip("Cash")}, {0.9f, Clip("Cash")}, {0.3f, Clip("Popup")}};
        sound->Start(saved);
    }

    engine::Scene scene;
    engine::RunContext run{scene};
    RecordingAudio audio;
    SettingPopup* setting = nullptr;
    SoundManager* sound = nullptr;
};

TEST(SoundManagerTest, PlaysTheFirstEntryOfANameAtItsVolume) {
    state::SoundSetting saved;
    Launch game(saved);
    game.sound->Play("Cash");
    game.sound->Play("Popup");
    game.sound->Play("Cash");
    EXPECT_THAT(game.audio.Effects(),
                ElementsAre(Played{"Cash", 0.5f, false}, Played{"Popup", 0.3f, false},
                            Played{"Cash", 0.5f, false}));
}

TEST(SoundManagerTest, UnknownNamePlaysNothingAndReportsNothing) {
    engine::Log quiet(engine::Log::Echo::Quiet);
    engine::RunContext run{quiet};
    state::SoundSetting saved;
    Launch game(saved);
    // Names are matched exactly: a different case, a trailing space and the empty name all find
    // nothing.
    for (const char* name : {"Coin", "cash", "Cash ", ""}) {
        game.sound->Play(name);
    }
    EXPECT_TRUE(game.audio.Effects().empty());
    EXPECT_TRUE(quiet.Recent().empty());
}

TEST(SoundManagerTest, StartAppliesTheSavedSwitchesAndStartsTheMusic) {
    // The saved flags mean muted: music = true starts with music off, and sound = false leaves
    // effects audible.
    state::SoundSetting saved{.sound = false, .music = true};
    Launch game(saved);
    EXPECT_TRUE(game.audio.IsMuted(AudioChannel::Music));
    EXPECT_FALSE(game.audio.IsMuted(AudioChannel::Effects));
    // The music is started even though its channel is muted, so that unmuting later has a running
    // loop to make audible.
    ASSERT_NE(game.audio.Music(), nullptr);
    EXPECT_EQ(game.audio.Music()->name, "Music");
    EXPECT_FLOAT_EQ(game.audio.MusicVolume(), 0.4f);
    EXPECT_EQ(game.setting->musicStatusLabel->Text(), "Music: OFF");
    EXPECT_EQ(game.setting->soundStatusLabel->Text(), "Sound: ON");
}

TEST(SoundManagerTest, MutedEffectsStayMutedAfterARestart) {
    // The record lives outside the inner block, so it is all that passes from the first launch to
    // the second.
    state::SoundSetting saved;
    {
        Launch first(saved);
        // The switch toggles: the record starts at false, not muted, and one call makes it true.
        first.sound->SoundChange();
        EXPECT_TRUE(saved.sound);
        first.sound->Play("Popup");
        // The effect is still sent to the device at its own volume of 0.3; the last field records
        // that the channel was muted at the time.
        EXPECT_THAT(first.audio.Effects(), ElementsAre(Played{"Popup", 0.3f, true}))
            << "a muted channel plays silently";
    }
    Launch second(saved);
    EXPECT_TRUE(second.audio.IsMuted(AudioChannel::Effects));
    EXPECT_FALSE(second.audio.IsMuted(AudioChannel::Music));
    const SettingPopup& s = *second.setting;
    EXPECT_EQ(s.soundIconImage->Sprite(), "sound_off");
    EXPECT_EQ(s.soundButtonImage->Sprite(), "button_grey");
    EXPECT_EQ(s.soundStatusLabel->outlineColor, s.disableOutlinecolor);
    EXPECT_EQ(s.soundStatusLabel->Text(), "Sound: OFF");
}

TEST(SoundManagerTest, MusicSwitchMutesTheLoopWithoutRestartingIt) {
    state::SoundSetting saved;
    Launch game(saved);
    game.sound->MusicChange();
    EXPECT_TRUE(saved.music);
    EXPECT_TRUE(game.audio.IsMuted(AudioChannel::Music));
    EXPECT_EQ(game.setting->musicStatusLabel->Text(), "Music: OFF");
    game.sound->MusicChange();
    EXPECT_FALSE(saved.music);
    EXPECT_FALSE(game.audio.IsMuted(AudioChannel::Music));
    EXPECT_EQ(game.setting->musicStatusLabel->Text(), "Music: ON");
    // Muting and unmuting leave the start count at 1, so the loop plays on from where it is
    // instead of beginning again.
    EXPECT_EQ(game.audio.MusicStarts(), 1);
    EXPECT_FALSE(game.audio.IsMuted(AudioChannel::Effects)) << "the other switch is untouched";
}

TEST(SoundManagerTest, OutputRefusesClipsWithoutSound) {
    engine::Log quiet(engine::Log::Echo::Quiet);
    engine::RunContext run{quiet};
    RecordingAudio audio;
    EXPECT_FALSE(audio.PlayEffect(nullptr, 1.0f));
    EXPECT_FALSE(
        audio.PlayEffect(std::make_shared<AudioClip>(AudioClip{"Empty", 44100, {}}), 1.0f));
    EXPECT_FALSE(audio.PlayMusic(nullptr, 1.0f));
    EXPECT_TRUE(audio.Effects().empty());
    EXPECT_EQ(audio.Music(), nullptr);
    // One log line for each of the three refusals: no clip, a clip without samples, and no music.
    EXPECT_EQ(quiet.Recent().size(), 3u);
    // A volume above the range is not refused but limited: 7.0 is played at 1.0.
    EXPECT_TRUE(audio.PlayEffect(Clip("Loud"), 7.0f));
    EXPECT_FLOAT_EQ(audio.Effects().back().volume, 1.0f);
}

// The largest distance from zero, or 0 for a clip without samples. Each sample is widened to int
// first, so that the lowest 16-bit value, -32768, has a positive counterpart.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

TEST(SoundSynthTest, MakesOneCleanClipPerSoundName) {
    const auto clips = shell::SoundSynth::Effects();
    ASSERT_EQ(clips.size(), shell::SoundSynth::kEffectNames.size());
    // A set drops equal sample lists, so two names that produced the same sound would make it
    // smaller than the list of clips.
    std::set<std::vector<int16_t>> distinct;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& clip = clips[i];
        SCOPED_TRACE(clip.name);
        // Clips come in the order of the name list, so the index links the two.
        EXPECT_EQ(clip.name, shell::SoundSynth::kEffectNames[i]);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_GT(clip.Seconds(), 0.05);
        EXPECT_LT(clip.Seconds(), 1.5) << "effects are short";
        EXPECT_GT(Peak(clip), 8000) << "audible";
        // 32767 is the highest 16-bit sample, so a peak below it means no sample reached the
        // limit.
        EXPECT_LT(Peak(clip), 32767) << "never clipped";
        EXPECT_LT(std::abs(clip.samples.back()), 64) << "ends without a click";
        distinct.insert(clip.samples);
    }
    EXPECT_EQ(distinct.size(), clips.size()) << "every sound is its own";
    // The loop has a function of its own; asking for it as an effect gives no clip.
    EXPECT_FALSE(shell::SoundSynth::Effect("Music").has_value());
}

TEST(SoundSynthTest, MusicLoopsSeamlesslyAndIsTheSameEveryRun) {
    const AudioClip music = shell::SoundSynth::Music();
    EXPECT_EQ(music.name, "Music");
    EXPECT_GT(music.Seconds(), 4.0);
    EXPECT_LT(Peak(music), 32767);
    ASSERT_GE(music.samples.size(), 2u);
    // The loop point jumps from the last sample to the first: both must sit at silence.
    EXPECT_LT(std::abs(music.samples.front()), 64);
    EXPECT_LT(std::abs(music.samples.back()), 64);
    // Being near zero at each end is not enough: 63 and -63 would both pass above, yet the jump
    // between them is 126.
    EXPECT_LT(std::abs(music.samples.back() - music.samples.front()), 64);

    EXPECT_EQ(shell::SoundSynth::Music().samples, music.samples);
    EXPECT_EQ(shell::SoundSynth::Effect("Paper")->samples,
              shell::SoundSynth::Effect("Paper")->samples)
        << "noise comes from a fixed seed";
}

}  // namespace

#pragma once
// The game's sound: effects played by name from the soundtrack, the music loop, the two
// mute switches kept in the save record and the two volumes kept in the player's settings,
// all drawn on the settings screen. Every screen reaches it through Instance(); the scene
// wires the output, the clips, the settings and the settings screen.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioOutput.h"
#include "state/Database.h"
#include "state/Singleton.h"

namespace shell {

class PlayerSettings;
class SettingPopup;

class SoundManager : public state::Singleton<SoundManager> {
public:
    // One effect the game may ask for: its clip (named like the request) and how loud.
    struct Audio {
        float volume = 1.0f;
        std::shared_ptr<const engine::AudioClip> clip;
    };

    // Takes the save record's switches and the player's volumes, applies them to both
    // channels and the settings screen, then starts the music loop (muted from its first
    // sample if so saved). The screen also hears whether a sound device plays at all.
    void Start(state::SoundSetting& saved);

    // The first soundtrack entry named `audioClip`, once, at its volume. An unknown name
    // plays nothing.
    void Play(std::string_view audioClip);

    // The settings buttons: flip one switch, apply it and redraw it. Kept until the next
    // save moment, like the rest of the record.
    void MusicChange();
    void SoundChange();
    // The volume buttons: one step (PlayerSettings::kVolumeStep) down for a negative
    // `direction`, up for a positive one; kept at once.
    void MusicVolumeStep(int direction);
    void SoundVolumeStep(int direction);

    state::SoundSetting* soundSetting = nullptr;
    SettingPopup* setting = nullptr;
    PlayerSettings* playerSettings = nullptr;
    engine::AudioOutput* audio = nullptr;
    std::shared_ptr<const engine::AudioClip> music;
    float musicVolume = 1.0f;
    std::vector<Audio> soundtrack;

private:
    const Audio* Find(std::string_view name) const;
    void ApplyMusic();
    void ApplySound();
    void ApplyMusicVolume();
    void ApplySoundVolume();
};

}  // namespace shell

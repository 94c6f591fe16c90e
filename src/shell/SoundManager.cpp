/*
 * Keeps the two audio channels and the settings screen in step with the saved switches and
 * volumes. A change goes first to its owner, the save record or the player settings, and an Apply
 * method then pushes the stored value to the output and the screen, skipping whichever is not
 * wired. Start has to come before the switches work, because it supplies the record that
 * ApplyMusic and ApplySound read without a check.
 */
#include "shell/SoundManager.h"

#include "shell/PlayerSettings.h"
#include "shell/SettingPopup.h"

namespace shell {

namespace {
// A channel's level from the player's percent.
float Level(int32_t percent) {
    // Both sides become float before dividing; integer division would turn every partial volume
    // into 0.
    return static_cast<float>(percent) / static_cast<float>(PlayerSettings::kFullVolume);
}
}  // namespace

void SoundManager::Start(state::SoundSetting& saved) {
    // Only the address is kept, so the record must outlive its use here.
    soundSetting = &saved;
    if (setting) {
        setting->SetAvailable(!audio || audio->Available());
    }
    // Levels and mutes go in before PlayMusic, so the loop does not begin with stale channel
    // settings.
    ApplyMusicVolume();
    ApplySoundVolume();
    ApplyMusic();
    ApplySound();
    if (audio && music) {
        audio->PlayMusic(music, musicVolume);
    }
}

void SoundManager::Play(std::string_view audioClip) {
    const Audio* entry = Find(audioClip);
    if (entry && audio) {
        audio->PlayEffect(entry->clip, entry->volume);
    }
}

void SoundManager::MusicChange() {
    if (!soundSetting) {
        return;
    }
    // True means muted: ApplyMusic hands this value to SetMuted as it is.
    soundSetting->music = !soundSetting->music;
    ApplyMusic();
}

void SoundManager::SoundChange() {
    if (!soundSetting) {
        return;
    }
    soundSetting->sound = !soundSetting->sound;
    ApplySound();
}

void SoundManager::MusicVolumeStep(int direction) {
    if (!playerSettings) {
        return;
    }
    // A direction of 0 also steps up. ApplyMusicVolume then reads the setting back, so the output
    // and screen get the stored value rather than this sum.
    playerSettings->SetMusicVolume(playerSettings->MusicVolume() +
                                   (direction < 0 ? -1 : 1) * PlayerSettings::kVolumeStep);
    ApplyMusicVolume();
}

void SoundManager::SoundVolumeStep(int direction) {
    if (!playerSettings) {
        return;
    }
    playerSettings->SetSoundVolume(playerSettings->SoundVolume() +
                                   (direction < 0 ? -1 : 1) * PlayerSettings::kVolumeStep);
    ApplySoundVolume();
}

const SoundManager::Audio* SoundManager::Find(std::string_view name) const {
    for (const Audio& entry : soundtrack) {
        // Entries without a clip are skipped. The returned pointer aims into soundtrack and is
        // good only until that vector changes.
        if (entry.clip && entry.clip->name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void SoundManager::ApplyMusic() {
    if (audio) {
        audio->SetMuted(engine::AudioChannel::Music, soundSetting->music);
    }
    if (setting) {
        setting->MusicChange(soundSetting->music);
    }
}

void SoundManager::ApplySound() {
    if (audio) {
        audio->SetMuted(engine::AudioChannel::Effects, soundSetting->sound);
    }
    if (setting) {
        setting->SoundChange(soundSetting->sound);
    }
}

void SoundManager::ApplyMusicVolume() {
    const int32_t percent =
        playerSettings ? playerSettings->MusicVolume() : PlayerSettings::kFullVolume;
    if (audio) {
        audio->SetLevel(engine::AudioChannel::Music, Level(percent));
    }
    if (setting) {
        setting->MusicVolumeChange(percent);
    }
}

void SoundManager::ApplySoundVolume() {
    const int32_t percent =
        playerSettings ? playerSettings->SoundVolume() : PlayerSettings::kFullVolume;
    if (audio) {
        audio->SetLevel(engine::AudioChannel::Effects, Level(percent));
    }
    if (setting) {
        setting->SoundVolumeChange(percent);
    }
}

}  // namespace shell

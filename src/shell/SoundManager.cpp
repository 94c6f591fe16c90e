/*
 * Routes sound requests to the audio output and keeps each mute flag, the output channel and the
 * settings screen in step. Start has to run first, because until it stores the save record's
 * address the two switch methods return without doing anything.
 */
#include "shell/SoundManager.h"

#include "shell/SettingPopup.h"

namespace shell {

void SoundManager::Start(state::SoundSetting& saved) {
    // Only the address is kept, so the record must outlive its use here, and a flip writes
    // straight into it.
    soundSetting = &saved;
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

const SoundManager::Audio* SoundManager::Find(std::string_view name) const {
    for (const Audio& entry : soundtrack) {
        // Entries without a clip are skipped, and the first match hides later duplicates.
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

}  // namespace shell

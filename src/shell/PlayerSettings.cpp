#include "shell/PlayerSettings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/PreferenceStore.h"

namespace shell {

namespace {

constexpr std::string_view kMusicVolumeKey = "setting_music_volume";
constexpr std::string_view kSoundVolumeKey = "setting_sound_volume";
constexpr std::string_view kNotationKey = "setting_notation";
constexpr std::string_view kLanguageKey = "setting_language";

int32_t ClampVolume(int32_t percent) {
    return std::clamp(percent, 0, PlayerSettings::kFullVolume);
}

}  // namespace

void PlayerSettings::Load() {
    musicVolume_ = ReadVolume(kMusicVolumeKey);
    soundVolume_ = ReadVolume(kSoundVolumeKey);
    const std::optional<std::string> notation =
        store_ ? store_->GetText(kNotationKey) : std::nullopt;
    notation_ = economy::AmountNotation::FromName(notation.value_or(""))
                    .value_or(economy::AmountNotation::Style::Letters);
    // Only the languages the game speaks; anything else leaves the system's.
    const std::optional<std::string> language =
        store_ ? store_->GetText(kLanguageKey) : std::nullopt;
    language_ = language == "en" || language == "zh" ? *language : std::string();
}

void PlayerSettings::SetLanguage(std::string code) {
    language_ = std::move(code);
    if (store_) {
        store_->SetText(kLanguageKey, language_);
    }
}

void PlayerSettings::SetNotation(economy::AmountNotation::Style style) {
    notation_ = style;
    if (store_) {
        store_->SetText(kNotationKey, economy::AmountNotation::Name(style));
    }
}

void PlayerSettings::SetMusicVolume(int32_t percent) {
    musicVolume_ = ClampVolume(percent);
    Keep(kMusicVolumeKey, musicVolume_);
}

void PlayerSettings::SetSoundVolume(int32_t percent) {
    soundVolume_ = ClampVolume(percent);
    Keep(kSoundVolumeKey, soundVolume_);
}

int32_t PlayerSettings::ReadVolume(std::string_view key) const {
    const std::optional<int32_t> stored = store_ ? store_->GetInt(key) : std::nullopt;
    // A value this build would not write is someone's edit: full volume is the safe reading.
    if (!stored || *stored != ClampVolume(*stored)) {
        return kFullVolume;
    }
    return *stored;
}

void PlayerSettings::Keep(std::string_view key, int32_t value) {
    // The store logs a failed write; the choice still holds for this run.
    if (store_) {
        store_->SetInt(key, value);
    }
}

}  // namespace shell

#pragma once
// What the player chose on the settings screen that belongs to this machine rather than to a
// save: the language, how loud music and effects play and how amounts are written. Kept in the
// preference store, read once at start and written at each change, so an imported save or a new
// game keeps them.

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/AmountNotation.h"

namespace engine {
class PreferenceStore;
}

namespace shell {

class PlayerSettings {
public:
    static constexpr int32_t kFullVolume = 100;
    // One tap on a volume's - or + button.
    static constexpr int32_t kVolumeStep = 10;

    // Without a store the settings hold for this run only.
    explicit PlayerSettings(engine::PreferenceStore* store = nullptr) : store_(store) {}

    // Takes what the store holds; a value missing or out of range keeps its default.
    void Load();

    // Percent, 0 to 100.
    int32_t MusicVolume() const { return musicVolume_; }
    int32_t SoundVolume() const { return soundVolume_; }
    // Clamped to 0..100 and kept at once.
    void SetMusicVolume(int32_t percent);
    void SetSoundVolume(int32_t percent);

    // "en", "zh", or empty for the system's language.
    const std::string& Language() const { return language_; }
    // Kept as given; the settings screen offers "en" and "zh".
    void SetLanguage(std::string code);

    // The variable itself, for the notation scope of the running game.
    const economy::AmountNotation::Style& Notation() const { return notation_; }
    void SetNotation(economy::AmountNotation::Style style);

private:
    int32_t ReadVolume(std::string_view key) const;
    void Keep(std::string_view key, int32_t value);

    engine::PreferenceStore* store_;
    int32_t musicVolume_ = kFullVolume;
    int32_t soundVolume_ = kFullVolume;
    economy::AmountNotation::Style notation_ = economy::AmountNotation::Style::Letters;
    std::string language_;
};

}  // namespace shell

#pragma once
// Makes the game's sounds at start instead of shipping recordings: a short effect for every
// name the game plays and a gentle music loop, from tones with envelopes and filtered noise.
// The same build makes the same samples every time, so tests can check them.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"

namespace shell {

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::array<std::string_view, 9> kEffectNames = {
        "Popup",   "Upgrade", "Notification", "Rewarded", "Purchased",
        "Collect", "Cash",    "Boost",        "Paper"};
    static constexpr std::string_view kMusicName = "Music";

    // The effect of that name; nothing for a name the game does not play.
    static std::optional<engine::AudioClip> Effect(std::string_view name);
    // Every effect, in the order of kEffectNames.
    static std::vector<engine::AudioClip> Effects();
    // Four bars that loop without a click: silent at both ends.
    static engine::AudioClip Music();

private:
    static engine::AudioClip MakeMusic();
};

}  // namespace shell

#pragma once
// What the game needs from the sound device: effects played once on top of each other, one
// looping music clip, and a mute switch per channel. A muted channel keeps playing silently,
// so unmuting music picks the loop up where it is. The desktop back end plays through
// SDL2_mixer; headless runs record instead.

#include <memory>
#include <string_view>

#include "engine/AudioClip.h"

namespace engine {

enum class AudioChannel { Effects, Music };

class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    virtual ~AudioOutput() = default;

    // Plays the clip once on the effects channel at `volume` (clamped to 0..1), overlapping
    // whatever plays already. False, with a log line, for a missing or empty clip.
    bool PlayEffect(std::shared_ptr<const AudioClip> clip, float volume);

    // Loops the clip on the music channel from its start, replacing the loop that played.
    // False, with a log line, for a missing or empty clip; the old loop keeps playing then.
    bool PlayMusic(std::shared_ptr<const AudioClip> clip, float volume);
    void StopMusic() { StopLoop(); }

    void SetMuted(AudioChannel channel, bool muted);
    bool IsMuted(AudioChannel channel) const {
        return channel == AudioChannel::Music ? musicMuted_ : effectsMuted_;
    }

protected:
    // The back end's part; the clip is valid and the volume in range. `muted` tells whether
    // the channel is muted right now.
    virtual void StartEffect(std::shared_ptr<const AudioClip> clip, float volume, bool muted) = 0;
    virtual void StartLoop(std::shared_ptr<const AudioClip> clip, float volume, bool muted) = 0;
    virtual void StopLoop() = 0;
    virtual void ApplyMute(AudioChannel channel, bool muted) = 0;

private:
    static bool Playable(const AudioClip* clip, std::string_view action);

    bool effectsMuted_ = false;
    bool musicMuted_ = false;
};

}  // namespace engine

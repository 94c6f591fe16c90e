#pragma once
// What the game needs from the sound device: effects played once on top of each other, one
// looping music clip, and per channel a mute switch and the player's level (volume). A muted
// channel keeps playing silently, so unmuting music picks the loop up where it is. The
// desktop back end plays through SDL2_mixer; headless runs record instead.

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

    // The player's level of a channel (clamped to 0..1), multiplying every clip's own volume:
    // effects from the next one on, the music loop at once. Both start at 1.
    void SetLevel(AudioChannel channel, float level);
    float Level(AudioChannel channel) const {
        return channel == AudioChannel::Music ? musicLevel_ : effectsLevel_;
    }

    // False when no sound device could be opened and everything plays silently.
    virtual bool Available() const { return true; }

protected:
    // The back end's part; the clip is valid and the volume in range. `muted` tells whether
    // the channel is muted right now.
    virtual void StartEffect(std::shared_ptr<const AudioClip> clip, float volume, bool muted) = 0;
    virtual void StartLoop(std::shared_ptr<const AudioClip> clip, float volume, bool muted) = 0;
    virtual void StopLoop() = 0;
    virtual void ApplyMute(AudioChannel channel, bool muted) = 0;
    // The loop that plays now goes on at `volume` (in range, the level applied).
    virtual void ChangeLoopVolume(float volume) = 0;

private:
    static bool Playable(const AudioClip* clip, std::string_view action);

    bool effectsMuted_ = false;
    bool musicMuted_ = false;
    float effectsLevel_ = 1.0f;
    float musicLevel_ = 1.0f;
    // The music clip's own volume, before the level.
    float musicVolume_ = 1.0f;
};

}  // namespace engine

/*
 * Checks clips, clamps volumes and keeps the mute and level state of both channels, then hands the
 * device work to the back end's virtual methods. The volumes passed on already include the
 * player's level, while mute travels separately.
 */
#include "engine/AudioOutput.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {
float ClampVolume(float volume) {
    // NaN counts as silence.
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}
}  // namespace

bool AudioOutput::Playable(const AudioClip* clip, std::string_view action) {
    if (!clip) {
        Log::Current().Warning(fmt::format("Audio: {} without a clip", action));
        return false;
    }
    if (clip->samples.empty() || clip->sampleRate <= 0) {
        Log::Current().Warning(
            fmt::format("Audio: {} of clip '{}' that has no sound", action, clip->name));
        return false;
    }
    return true;
}

bool AudioOutput::PlayEffect(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!Playable(clip.get(), "effect")) {
        return false;
    }
    // The level is multiplied in once, at the start: clip volume 0.5 at level 0.4 starts at 0.2.
    StartEffect(std::move(clip), ClampVolume(volume) * effectsLevel_, effectsMuted_);
    return true;
}

bool AudioOutput::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!Playable(clip.get(), "music")) {
        return false;
    }
    // Kept without the level so SetLevel can work out the loop's volume afresh. It is stored only
    // after the clip passes the check, so a rejected clip leaves the playing loop's value intact.
    musicVolume_ = ClampVolume(volume);
    StartLoop(std::move(clip), musicVolume_ * musicLevel_, musicMuted_);
    return true;
}

void AudioOutput::SetMuted(AudioChannel channel, bool muted) {
    (channel == AudioChannel::Music ? musicMuted_ : effectsMuted_) = muted;
    ApplyMute(channel, muted);
}

void AudioOutput::SetLevel(AudioChannel channel, float level) {
    if (channel == AudioChannel::Effects) {
        effectsLevel_ = ClampVolume(level);
        return;
    }
    musicLevel_ = ClampVolume(level);
    ChangeLoopVolume(musicVolume_ * musicLevel_);
}

}  // namespace engine

#include "engine/RecordingAudio.h"

namespace engine {

void RecordingAudio::StartEffect(std::shared_ptr<const AudioClip> clip, float volume, bool muted) {
    effects_.push_back(Played{clip->name, volume, muted});
}

void RecordingAudio::StartLoop(std::shared_ptr<const AudioClip> clip, float volume, bool) {
    music_ = std::move(clip);
    musicVolume_ = volume;
    ++musicStarts_;
}

void RecordingAudio::StopLoop() {
    music_.reset();
}

void RecordingAudio::ChangeLoopVolume(float volume) {
    musicVolume_ = volume;
}

void RecordingAudio::ApplyMute(AudioChannel, bool) {
    // Nothing plays, so the base's flags are all there is to it.
}

}  // namespace engine

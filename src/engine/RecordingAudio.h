#pragma once
// The sound device of headless runs: plays nothing and writes down what would have been
// heard, so tests and the autoplay simulator can check which effects played, how loud, and
// whether their channel was muted at the time.

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioOutput.h"

namespace engine {

class RecordingAudio : public AudioOutput {
public:
    struct Played {
        std::string name;
        float volume = 0.0f;
        bool muted = false;
        bool operator==(const Played&) const = default;
    };

    // Every effect, oldest first.
    const std::vector<Played>& Effects() const { return effects_; }
    void ClearEffects() { effects_.clear(); }

    // The loop that plays right now, null when none.
    const AudioClip* Music() const { return music_.get(); }
    float MusicVolume() const { return musicVolume_; }
    // How often a loop was started, to tell a restart from a loop that kept playing.
    int MusicStarts() const { return musicStarts_; }

    // Plays on as a machine whose sound device did not open.
    void SetAvailable(bool available) { available_ = available; }
    bool Available() const override { return available_; }

protected:
    void StartEffect(std::shared_ptr<const AudioClip> clip, float volume, bool muted) override;
    void StartLoop(std::shared_ptr<const AudioClip> clip, float volume, bool muted) override;
    void StopLoop() override;
    void ApplyMute(AudioChannel channel, bool muted) override;
    void ChangeLoopVolume(float volume) override;

private:
    std::vector<Played> effects_;
    std::shared_ptr<const AudioClip> music_;
    float musicVolume_ = 0.0f;
    int musicStarts_ = 0;
    bool available_ = true;
};

}  // namespace engine

#pragma once
// The sound device of the desktop program, played through SDL2_mixer: effects overlap on a
// pool of mixer channels, the music loops on a channel of its own, and a mute zeroes a
// channel's volume at once while it keeps playing. Without a sound device it logs one line
// and stays silent; every call still succeeds.

#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/AudioOutput.h"

struct Mix_Chunk;

namespace engine::desktop {

class MixerAudio : public AudioOutput {
public:
    static constexpr int kFrequency = 44100;
    // Small enough that a tap sounds with the tap, large enough not to crackle.
    static constexpr int kBufferFrames = 1024;
    // The loop's channel is reserved, so effects never take it.
    static constexpr int kMusicChannel = 0;
    static constexpr int kFirstEffectChannel = 1;
    static constexpr int kEffectChannels = 16;

    // Opens the default device (needs no video). Keep one per process, and destroy it before
    // SDL_Quit.
    MixerAudio();
    ~MixerAudio() override;

    // False when there is no device and everything is silent.
    bool IsOpen() const { return open_; }
    bool Available() const override { return open_; }

    // Silences everything now and lets the device close on a thread of its own, so a quit
    // need not wait while SDL lets the device drain (about three buffers). Later calls do
    // nothing, as on a machine without a device; the destructor waits for the close.
    void BeginClose();

protected:
    void StartEffect(std::shared_ptr<const AudioClip> clip, float volume, bool muted) override;
    void StartLoop(std::shared_ptr<const AudioClip> clip, float volume, bool muted) override;
    void StopLoop() override;
    void ApplyMute(AudioChannel channel, bool muted) override;
    void ChangeLoopVolume(float volume) override;

private:
    // A clip in the device's format. The clip is held so its address is not reused by
    // another clip while the cache is keyed by it.
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;  // null when the clip could not be converted
    };
    struct DeviceFormat {
        int frequency = 0;
        std::uint16_t format = 0;
        int channels = 0;
    };

    bool Open();
    void Close();
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    std::vector<std::uint8_t> Converted(const AudioClip& clip) const;
    int EffectChannelToUse() const;
    void Play(int channel, Mix_Chunk* chunk, int volume, bool muted, int loops);

    bool sdlAudio_ = false;
    bool open_ = false;
    DeviceFormat device_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    // The unmuted mixer volume (0..128) of whatever each channel plays last.
    std::array<int, kFirstEffectChannel + kEffectChannels> volumes_{};
    std::thread closing_;
};

}  // namespace engine::desktop

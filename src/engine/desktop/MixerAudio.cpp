#include "engine/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/Log.h"

namespace engine::desktop {

namespace {

constexpr int kEffectsTag = 1;
constexpr int kChannelCount = MixerAudio::kFirstEffectChannel + MixerAudio::kEffectChannels;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

bool IsEffectChannel(int channel) {
    return channel >= MixerAudio::kFirstEffectChannel && channel < kChannelCount;
}

}  // namespace

MixerAudio::MixerAudio() {
    open_ = Open();
}

MixerAudio::~MixerAudio() {
    Close();
}

bool MixerAudio::Open() {
    // A second opener would share, and fight over, the same channels.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Log::Current().Warning("Audio: the mixer is open already, running silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Current().Warning(
            fmt::format("Audio: no sound device ({}), running silent", SDL_GetError()));
        return false;
    }
    sdlAudio_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, MIX_DEFAULT_CHANNELS, kBufferFrames) != 0) {
        Log::Current().Warning(
            fmt::format("Audio: the sound device does not open ({}), "
                        "running silent",
                        Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
        return false;
    }
    Mix_QuerySpec(&device_.frequency, &device_.format, &device_.channels);
    Mix_AllocateChannels(kChannelCount);
    Mix_ReserveChannels(kFirstEffectChannel);
    Mix_GroupChannels(kFirstEffectChannel, kChannelCount - 1, kEffectsTag);
    return true;
}

void MixerAudio::BeginClose() {
    if (!open_) {
        return;
    }
    // Halt first: the mixer must not read a chunk that is freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        if (chunk.chunk) {
            Mix_FreeChunk(chunk.chunk);
        }
    }
    chunks_.clear();
    open_ = false;
    // Nothing calls the mixer from here on: every entry point checks open_ first.
    try {
        closing_ = std::thread([] { Mix_CloseAudio(); });
    } catch (const std::system_error&) {
        Mix_CloseAudio();
    }
}

void MixerAudio::Close() {
    BeginClose();
    if (closing_.joinable()) {
        closing_.join();
    }
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
    }
}

void MixerAudio::StartEffect(std::shared_ptr<const AudioClip> clip, float volume, bool muted) {
    if (!open_) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        return;
    }
    Play(EffectChannelToUse(), chunk, MixerVolume(volume), muted, 0);
}

void MixerAudio::StartLoop(std::shared_ptr<const AudioClip> clip, float volume, bool muted) {
    if (!open_) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        return;
    }
    // A whole chunk looped by the mixer repeats sample-exactly, with no gap at the seam.
    Play(kMusicChannel, chunk, MixerVolume(volume), muted, -1);
}

void MixerAudio::StopLoop() {
    if (open_) {
        Mix_HaltChannel(kMusicChannel);
    }
}

void MixerAudio::ApplyMute(AudioChannel channel, bool muted) {
    if (!open_) {
        return;
    }
    // Only the volume changes: what plays keeps its place and is heard again on unmute.
    for (int c = 0; c < kChannelCount; ++c) {
        if ((channel == AudioChannel::Music) == (c == kMusicChannel)) {
            Mix_Volume(c, muted ? 0 : volumes_[static_cast<std::size_t>(c)]);
        }
    }
}

void MixerAudio::ChangeLoopVolume(float volume) {
    volumes_[kMusicChannel] = MixerVolume(volume);
    if (open_ && !IsMuted(AudioChannel::Music)) {
        Mix_Volume(kMusicChannel, volumes_[kMusicChannel]);
    }
}

void MixerAudio::Play(int channel, Mix_Chunk* chunk, int volume, bool muted, int loops) {
    volumes_[static_cast<std::size_t>(channel)] = volume;
    // The volume goes first so not one buffer is mixed at the channel's old volume.
    Mix_Volume(channel, muted ? 0 : volume);
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        Log::Current().Warning(
            fmt::format("Audio: channel {} does not play ({})", channel, Mix_GetError()));
    }
}

int MixerAudio::EffectChannelToUse() const {
    const int free = Mix_GroupAvailable(kEffectsTag);
    if (IsEffectChannel(free)) {
        return free;
    }
    // Every channel busy: the sound that has played longest makes room for the new one.
    const int oldest = Mix_GroupOldest(kEffectsTag);
    return IsEffectChannel(oldest) ? oldest : kFirstEffectChannel;
}

Mix_Chunk* MixerAudio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (const auto found = chunks_.find(clip.get()); found != chunks_.end()) {
        return found->second.chunk;
    }
    Chunk entry{clip, Converted(*clip), nullptr};
    if (!entry.pcm.empty()) {
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
    }
    if (!entry.chunk) {
        // Kept as a failure so the log says it once per clip.
        Log::Current().Warning(
            fmt::format("Audio: clip '{}' does not convert to the device format", clip->name));
    }
    // The vector's buffer stays where it is when the entry moves into the map.
    return chunks_.emplace(clip.get(), std::move(entry)).first->second.chunk;
}

std::vector<std::uint8_t> MixerAudio::Converted(const AudioClip& clip) const {
    const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
    if (bytes > static_cast<std::size_t>(INT32_MAX / 16)) {
        return {};
    }
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, device_.format,
                                        static_cast<Uint8>(device_.channels), device_.frequency);
    if (built < 0) {
        return {};
    }
    std::vector<std::uint8_t> pcm(bytes * static_cast<std::size_t>(built ? cvt.len_mult : 1));
    std::memcpy(pcm.data(), clip.samples.data(), bytes);
    if (built == 0) {
        return pcm;
    }
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        return {};
    }
    // Whole frames only, so a loop never starts half a frame off.
    const int frameBytes = SDL_AUDIO_BITSIZE(device_.format) / 8 * device_.channels;
    pcm.resize(static_cast<std::size_t>(cvt.len_cvt - cvt.len_cvt % frameBytes));
    pcm.shrink_to_fit();
    return pcm;
}

}  // namespace engine::desktop

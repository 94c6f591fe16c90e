/*
 * Plays generated tones through MixerAudio and reads the outcome back from SDL_mixer channel by
 * channel: what is playing, at which volume and from which chunk. The fixture picks SDL's dummy
 * driver before each test, so no sound hardware is needed while samples are still consumed. Every
 * test opens its own output, and the tear-down checks that the device is closed again, because
 * SDL's audio state is shared by the whole process. Volumes read back on SDL_mixer's scale of 0 to
 * 128, so a clip volume of 0.75 shows as 96.
 */
#include "engine/RunContext.h"
#include "engine/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Log.h"

namespace engine::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Makes a sine tone with one value per sample step: 0.5 seconds at 8000 Hz gives 4000 samples. The
// step of 0.05 radians is per sample, so the pitch follows the rate while the length stays as
// asked.
std::shared_ptr<const AudioClip> Tone(std::string name, double seconds, int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.resize(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = static_cast<int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(i)));
    }
    return clip;
}

// The channels come out in rising order, so back() is the highest-numbered busy one.
std::vector<int> BusyEffectChannels() {
    std::vector<int> busy;
    for (int c = MixerAudio::kFirstEffectChannel;
         c < MixerAudio::kFirstEffectChannel + MixerAudio::kEffectChannels; ++c) {
        if (Mix_Playing(c)) {
            busy.push_back(c);
        }
    }
    return busy;
}

// Waits for the channel to fall silent, which only happens if the device really consumes
// samples; false after the timeout.
bool WaitUntilIdle(int channel, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (!Mix_Playing(channel)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Picks the audio driver for the test and puts the old one back; every test opens and
// closes the device through its own MixerAudio.
class MixerAudioTest : public ::testing::Test {
protected:
    // The driver must be chosen before a test constructs its MixerAudio, as SDL reads the variable
    // when its audio starts.
    void SetUp() override { UseDriver("dummy"); }

    void TearDown() override {
        // The test body's outputs are already destroyed here, so anything still initialised or
        // open was leaked by one of them.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio left initialised";
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "device left open";
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            // A variable that was unset before the test is removed again instead of being left as
            // an empty string.
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    void UseDriver(const char* driver) {
        // Only the first call saves the old value. A test that switches driver after SetUp would
        // otherwise store "dummy" as the value to put back.
        if (!saved_) {
            if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
                previous_ = old;
            }
            saved_ = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }

    std::size_t Warnings() const {
        std::size_t count = 0;
        for (const auto& line : log_.Recent()) {
            // Everything that is not Info counts, so errors are included along with warnings.
            count += line.level != Log::Level::Info;
        }
        return count;
    }

    Log log_{Log::Echo::Quiet};
    // Built on log_, so it has to be declared after it; it is then also destroyed first.
    engine::RunContext run_{log_};

private:
    // Kept apart from previous_, whose being empty can also mean that the variable was looked up
    // and found unset.
    bool saved_ = false;
    std::optional<std::string> previous_;
};

TEST_F(MixerAudioTest, DummyDeviceOpensAndPlaysEffectsAndMusicAtTheirVolumes) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());

    ASSERT_TRUE(audio.PlayEffect(Tone("Cash", 2.0), 0.5f));
    ASSERT_TRUE(audio.PlayMusic(Tone("Music", 2.0), 0.75f));

    const std::vector<int> busy = BusyEffectChannels();
    ASSERT_EQ(busy.size(), 1u);
    // A volume of -1 only queries the channel. Here 0.5 of 128 gives 64.
    EXPECT_EQ(Mix_Volume(busy[0], -1), 64);
    EXPECT_TRUE(Mix_Playing(MixerAudio::kMusicChannel));
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 96);
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(MixerAudioTest, EffectsOverlapAndNeverTakeTheMusicChannel) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const auto cash = Tone("Cash", 3.0);

    audio.PlayEffect(cash, 1.0f);
    audio.PlayEffect(cash, 1.0f);
    std::vector<int> busy = BusyEffectChannels();
    ASSERT_EQ(busy.size(), 2u);
    // One clip, converted once: both channels play the same chunk.
    Mix_Chunk* cashChunk = Mix_GetChunk(busy[0]);
    EXPECT_EQ(Mix_GetChunk(busy[1]), cashChunk);

    // More effects than channels: the newest still plays, in place of an old one.
    const auto popup = Tone("Popup", 3.0);
    // Starting at 1 adds one fewer than the channel count to the two already playing, so cash has
    // been asked for once more than there are channels before popup comes.
    for (int i = 1; i < MixerAudio::kEffectChannels; ++i) {
        audio.PlayEffect(cash, 1.0f);
    }
    audio.PlayEffect(popup, 1.0f);
    busy = BusyEffectChannels();
    ASSERT_EQ(static_cast<int>(busy.size()), MixerAudio::kEffectChannels);
    int playingCash = 0;
    for (int c : busy) {
        playingCash += Mix_GetChunk(c) == cashChunk;
    }
    // Exactly one channel has gone to popup; had it been turned away, all of them would still hold
    // the cash chunk.
    EXPECT_EQ(playingCash, MixerAudio::kEffectChannels - 1);
    EXPECT_FALSE(Mix_Playing(MixerAudio::kMusicChannel));
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(MixerAudioTest, MusicLoopsOnItsChannelWhileAnEffectAsLongEnds) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    audio.PlayMusic(Tone("Music", 0.05), 1.0f);
    audio.PlayEffect(Tone("Popup", 0.05), 1.0f);
    const std::vector<int> busy = BusyEffectChannels();
    ASSERT_EQ(busy.size(), 1u);

    // Both clips last 0.05 seconds, so once the effect has run out, music that is still playing
    // must have looped.
    ASSERT_TRUE(WaitUntilIdle(busy[0], std::chrono::seconds(5)));
    EXPECT_TRUE(Mix_Playing(MixerAudio::kMusicChannel));

    // A new loop replaces the old one on the same channel; stopping silences it.
    const auto next = Tone("Music 2", 2.0);
    audio.PlayMusic(next, 1.0f);
    EXPECT_TRUE(Mix_Playing(MixerAudio::kMusicChannel));
    // The length is in bytes: each mono sample becomes a stereo frame of two 16-bit values. Two
    // seconds at 44100 Hz are 88200 samples, or 352800 bytes, which tells the new loop from the
    // short old one.
    EXPECT_EQ(Mix_GetChunk(MixerAudio::kMusicChannel)->alen,
              next->samples.size() * 2 * sizeof(int16_t));
    EXPECT_TRUE(BusyEffectChannels().empty());
    audio.StopMusic();
    EXPECT_FALSE(Mix_Playing(MixerAudio::kMusicChannel));
}

TEST_F(MixerAudioTest, MutingEffectsSilencesPlayingAndLaterEffectsAtOnce) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    audio.PlayMusic(Tone("Music", 3.0), 0.5f);
    audio.PlayEffect(Tone("Cash", 3.0), 0.5f);
    const int playing = BusyEffectChannels().at(0);

    audio.SetMuted(AudioChannel::Effects, true);
    // Muting takes the volume to 0 but leaves the channel running, so the effect can be heard
    // again partway through.
    EXPECT_EQ(Mix_Volume(playing, -1), 0);
    EXPECT_TRUE(Mix_Playing(playing));
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 64);

    // An effect started while muted still takes a channel and runs there at volume 0.
    audio.PlayEffect(Tone("Popup", 3.0), 1.0f);
    std::vector<int> busy = BusyEffectChannels();
    ASSERT_EQ(busy.size(), 2u);
    for (int c : busy) {
        EXPECT_EQ(Mix_Volume(c, -1), 0) << "channel " << c;
    }

    audio.SetMuted(AudioChannel::Effects, false);
    // Unmuting brings back the effect's own volume, 0.5 of 128, and not the full one.
    EXPECT_EQ(Mix_Volume(playing, -1), 64);
    audio.PlayEffect(Tone("Boost", 3.0), 0.25f);
    busy = BusyEffectChannels();
    ASSERT_EQ(busy.size(), 3u);
    // Relies on the newest effect sitting on the highest busy channel; 0.25 of 128 is 32.
    EXPECT_EQ(Mix_Volume(busy.back(), -1), 32);
}

TEST_F(MixerAudioTest, MutingMusicZeroesTheLoopAtOnceWithoutStoppingIt) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    audio.PlayEffect(Tone("Cash", 3.0), 1.0f);
    audio.PlayMusic(Tone("Music", 3.0), 0.75f);
    // Kept to show further down that unmuting leaves the same chunk on the channel.
    Mix_Chunk* loop = Mix_GetChunk(MixerAudio::kMusicChannel);

    audio.SetMuted(AudioChannel::Music, true);
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 0);
    EXPECT_TRUE(Mix_Playing(MixerAudio::kMusicChannel));
    EXPECT_EQ(Mix_Volume(BusyEffectChannels().at(0), -1), MIX_MAX_VOLUME);

    audio.SetMuted(AudioChannel::Music, false);
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 96);
    EXPECT_EQ(Mix_GetChunk(MixerAudio::kMusicChannel), loop);

    // A loop started while muted is silent from its first sample.
    audio.SetMuted(AudioChannel::Music, true);
    audio.PlayMusic(Tone("Music 2", 3.0), 1.0f);
    EXPECT_TRUE(Mix_Playing(MixerAudio::kMusicChannel));
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 0);
    audio.SetMuted(AudioChannel::Music, false);
    // The volume asked for during the mute was remembered and applies now.
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), MIX_MAX_VOLUME);
}

// The player's levels scale each clip's own volume: the loop at once, effects from the next
// one on; a muted loop stays silent and comes back at the new level.
TEST_F(MixerAudioTest, LevelsScaleTheLoopAtOnceAndTheNextEffects) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_TRUE(audio.Available());
    audio.PlayMusic(Tone("Music", 3.0), 0.75f);
    audio.SetLevel(AudioChannel::Music, 0.5f);
    // Clip volume times level: 0.75 x 0.5 x 128 = 48.
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 48);
    audio.SetMuted(AudioChannel::Music, true);
    audio.SetLevel(AudioChannel::Music, 0.25f);
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 0);
    audio.SetMuted(AudioChannel::Music, false);
    // The level set during the mute takes effect here: 0.75 x 0.25 x 128 = 24.
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 24);

    audio.SetLevel(AudioChannel::Effects, 0.5f);
    audio.PlayEffect(Tone("Cash", 3.0), 1.0f);
    EXPECT_EQ(Mix_Volume(BusyEffectChannels().at(0), -1), 64);
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), 24);
}

// The device is stereo at 44.1 kHz whatever the clip's rate: a clip lasts as long after
// conversion as before.
TEST_F(MixerAudioTest, ClipsAreConvertedToTheDeviceFormat) {
    MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // Bytes in one sample frame across all channels: 16-bit stereo gives 16 / 8 x 2 = 4.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;

    for (int rate : {44100, 22050, 48000, 8000}) {
        SCOPED_TRACE(rate);
        const auto clip = Tone("Paper", 0.5, rate);
        audio.StopMusic();
        audio.PlayMusic(clip, 1.0f);
        Mix_Chunk* chunk = Mix_GetChunk(MixerAudio::kMusicChannel);
        ASSERT_NE(chunk, nullptr);
        // The chunk must hold whole frames, since a partial one would put left and right out of
        // step.
        EXPECT_EQ(chunk->alen % static_cast<Uint32>(frameBytes), 0u);
        const double frames = static_cast<double>(chunk->alen) / frameBytes;
        // At 44100 Hz half a second is 22050 frames; the tolerance of 441 frames, 10 ms, leaves
        // room for the resampler's rounding.
        EXPECT_NEAR(frames, 0.5 * frequency, 0.01 * frequency);
    }
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(MixerAudioTest, WithoutADeviceEveryCallIsASilentNoOpAfterOneLogLine) {
    // Replaces the dummy driver from SetUp, and must come before the output is constructed.
    UseDriver("nonexistent");
    {
        MixerAudio audio;
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_FALSE(audio.Available());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

        // Playing still reports success, so callers need no special case for a machine without
        // sound.
        EXPECT_TRUE(audio.PlayEffect(Tone("Cash", 0.1), 1.0f));
        EXPECT_TRUE(audio.PlayMusic(Tone("Music", 0.1), 1.0f));
        audio.SetMuted(AudioChannel::Music, true);
        audio.SetMuted(AudioChannel::Effects, true);
        audio.PlayEffect(Tone("Popup", 0.1), 1.0f);
        audio.SetMuted(AudioChannel::Music, false);
        audio.SetLevel(AudioChannel::Music, 0.5f);
        audio.StopMusic();
        // The mute state is kept even with no device to apply it to.
        EXPECT_TRUE(audio.IsMuted(AudioChannel::Effects));
    }
    const auto lines = log_.Recent();
    // One line in total: the failed open is logged, and none of the calls after it adds another.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::Level::Warning);
    EXPECT_NE(lines[0].text.find("silent"), std::string::npos);
}

TEST_F(MixerAudioTest, ASecondOutputStaysSilentAndLeavesTheFirstPlaying) {
    MixerAudio first;
    ASSERT_TRUE(first.IsOpen());
    first.PlayMusic(Tone("Music", 3.0), 1.0f);
    {
        MixerAudio second;
        EXPECT_FALSE(second.IsOpen());
        // SDL_mixer's channels are global to the process, so these calls must stop inside the
        // second output or they would silence the first one's music.
        second.StopMusic();
        second.SetMuted(AudioChannel::Music, true);
        EXPECT_EQ(Warnings(), 1u);
    }
    // Checked after the second output is destroyed, whose destructor must not close a device it
    // never opened.
    EXPECT_TRUE(Mix_Playing(MixerAudio::kMusicChannel));
    EXPECT_EQ(Mix_Volume(MixerAudio::kMusicChannel, -1), MIX_MAX_VOLUME);
}

// At a quit the device closes beside the save: from then on the game's calls are silent
// no-ops, and once the output goes the device is free for the next opener.
TEST_F(MixerAudioTest, AClosingOutputIsSilentAndLetsTheDeviceGo) {
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.IsOpen());
        audio.PlayMusic(Tone("Music", 3.0), 1.0f);
        audio.PlayEffect(Tone("Cash", 3.0), 1.0f);

        audio.BeginClose();
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_TRUE(audio.PlayEffect(Tone("Popup", 0.1), 1.0f));
        audio.SetMuted(AudioChannel::Music, true);
        audio.StopMusic();
        // Closing a second time must be harmless.
        audio.BeginClose();
    }
    // Checked outside the block because the close need only be complete once the output has been
    // destroyed.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the device is closed";
    MixerAudio next;
    EXPECT_TRUE(next.IsOpen());
    EXPECT_EQ(Warnings(), 0u);
}

}  // namespace
}  // namespace engine::desktop

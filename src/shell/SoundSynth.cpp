#include "shell/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "engine/Random.h"

namespace shell {

namespace {

constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kPi = 3.14159265358979323846;

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr double F2 = 87.31, G2 = 98.00, A2 = 110.00, C3 = 130.81;
constexpr double F3 = 174.61, G3 = 196.00, A3 = 220.00, B3 = 246.94;
constexpr double C4 = 261.63, D4 = 293.66, E4 = 329.63, F4 = 349.23, G4 = 392.00, A4 = 440.00,
                 B4 = 493.88;
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, F5 = 698.46, G5 = 783.99, A5 = 880.00;
constexpr double B5 = 987.77, C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, G6 = 1567.98;
constexpr double A6 = 1760.00, C7 = 2093.00;

// Rounded, so that a note ending on the last beat ends on the last sample.
std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

// Phases are 32-bit fractions of a cycle that wrap by themselves; the top bits index a sine
// table. std::sin per sample would cost most of the start-up budget.
using Phase = uint32_t;
constexpr double kPhaseUnit = 4294967296.0;  // one cycle

class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i) {
            table_[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
        }
    }
    float operator()(Phase phase) const {
        const Phase index = phase >> kFractionBits;
        // Through int32: a signed conversion is a single instruction, an unsigned one is not.
        const float t =
            static_cast<float>(static_cast<int32_t>(phase & kFractionMask)) * kFractionScale;
        return table_[index] + (table_[index + 1] - table_[index]) * t;
    }

private:
    static constexpr int kIndexBits = 12;
    static constexpr int kSize = 1 << kIndexBits;
    static constexpr int kFractionBits = 32 - kIndexBits;
    static constexpr Phase kFractionMask = (Phase{1} << kFractionBits) - 1;
    static constexpr float kFractionScale = 1.0f / static_cast<float>(Phase{1} << kFractionBits);
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Below this a partial adds nothing a listener could hear; bells spend most time there.
constexpr float kInaudible = 1e-4f;

float Triangle(Phase phase) {
    // Shifted a quarter so it starts at zero like the sine.
    const auto shifted = static_cast<int32_t>(static_cast<Phase>(phase + 0x40000000u) >> 8);
    const float p = static_cast<float>(shifted) * (1.0f / 16777216.0f);
    return 1.0f - 4.0f * std::abs(p - 0.5f);
}

enum class Shape { Sine, Triangle };

// One component of a voice: a multiple of the note's frequency, its level, and how much
// faster than the note it dies away (bells lose their upper partials first).
struct Partial {
    double ratio = 1.0;
    float level = 1.0f;
    double decayScale = 1.0;
    Shape shape = Shape::Sine;
};

using Voice = std::span<const Partial>;
constexpr Partial kPure[] = {{1.0, 1.0f, 1.0, Shape::Sine}};
constexpr Partial kTriangle[] = {{1.0, 1.0f, 1.0, Shape::Triangle}};
constexpr Partial kSoft[] = {{1.0, 1.0f, 1.0}, {2.0, 0.3f, 0.7}, {3.0, 0.1f, 0.5}};
// Inharmonic upper partials, as a struck bar has.
constexpr Partial kBell[] = {{1.0, 1.0f, 1.0}, {2.756, 0.45f, 0.5}, {5.404, 0.2f, 0.3}};

struct Note {
    double start = 0.0;   // s
    double length = 0.0;  // s; silent from start + length on
    double frequency = 440.0;
    double glideTo = 0.0;  // Hz at the end of the note; 0 keeps the pitch
    float level = 1.0f;
    Voice voice = kPure;
    double attack = 0.004;   // s, linear rise
    double decay = 0.0;      // s, time constant of the fall; 0 holds the level
    double release = 0.010;  // s, linear fade that brings the note to zero at its end

    // Everything but the start: two such notes have the same samples.
    bool SoundsLike(const Note& other) const {
        return length == other.length && frequency == other.frequency && glideTo == other.glideTo &&
               level == other.level && voice.data() == other.voice.data() &&
               voice.size() == other.voice.size() && attack == other.attack &&
               decay == other.decay && release == other.release;
    }
};

// A mono float buffer that notes are added into, then scaled to 16 bits.
class Mix {
public:
    explicit Mix(double seconds) : samples_(SampleCount(seconds), 0.0f) {}

    void Add(const Note& note) {
        const std::size_t first = std::min(samples_.size(), SampleCount(note.start));
        const std::vector<float>& sound = Rendered(note);
        const std::size_t count = std::min(sound.size(), samples_.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            samples_[first + i] += sound[i];
        }
    }

    // Leaf rustle: band-limited noise in short bursts.
    void AddRustle(double start, double length, std::uint64_t seed) {
        engine::Random random(seed);
        const std::size_t first = SampleCount(start);
        const std::size_t end = std::min(samples_.size(), first + SampleCount(length));
        std::vector<std::pair<double, float>> bursts;  // onset in s, level
        for (double onset = 0.0; onset < length - 0.05; onset += 0.035) {
            bursts.emplace_back(onset + random.Range(0.0f, 0.015f), random.Range(0.4f, 1.0f));
        }
        const auto burstFall = static_cast<float>(std::exp(-1.0 / (0.016 * kRate)));
        float bright = 0.0f;
        float dull = 0.0f;
        for (std::size_t i = first; i < end; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            float level = 0.06f;
            for (auto& [onset, burst] : bursts) {
                if (t >= onset) {
                    level += burst;
                    burst *= burstFall;
                }
            }
            // The difference of two low-passes keeps the crisp middle of the noise.
            const float noise = random.Range(-1.0f, 1.0f);
            bright += 0.5f * (noise - bright);
            dull += 0.06f * (bright - dull);
            const double fade = std::min({1.0, t / 0.003, (length - t) / 0.04});
            samples_[i] += static_cast<float>(fade) * level * (bright - dull);
        }
    }

    // Scales the loudest sample to `peak` of full scale, so no clip ever saturates.
    engine::AudioClip Finish(std::string_view name, float peak) const {
        float loudest = 0.0f;
        for (float s : samples_) {
            loudest = std::max(loudest, std::abs(s));
        }
        const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
        engine::AudioClip clip{std::string(name), SoundSynth::kSampleRate, {}};
        clip.samples.reserve(samples_.size());
        for (float s : samples_) {
            const float scaled = s * scale;
            clip.samples.push_back(static_cast<int16_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f)));
        }
        return clip;
    }

private:
    // A tune repeats its notes: each different one is made once.
    const std::vector<float>& Rendered(const Note& note) {
        for (const auto& [made, sound] : rendered_) {
            if (made.SoundsLike(note)) {
                return sound;
            }
        }
        std::vector<float> sound(SampleCount(note.length), 0.0f);
        Render(note, sound);
        return rendered_.emplace_back(note, std::move(sound)).second;
    }

    static void Render(const Note& note, std::vector<float>& out) {
        const std::size_t count = out.size();
        if (count == 0) {
            return;
        }
        const double glideTo = note.glideTo > 0.0 ? note.glideTo : note.frequency;
        const double glidePerSample = (glideTo - note.frequency) / static_cast<double>(count);
        const float perAttackSample = 1.0f / static_cast<float>(std::max(1.0, note.attack * kRate));
        const float perReleaseSample =
            1.0f / static_cast<float>(std::max(1.0, note.release * kRate));
        const Envelope envelope{count, note.level, perAttackSample, perReleaseSample};

        // One partial at a time: its level only falls, so it stops as soon as it is inaudible.
        for (const Partial& partial : note.voice) {
            const double tau = note.decay * partial.decayScale;
            const auto fall = static_cast<float>(tau > 0.0 ? std::exp(-1.0 / (tau * kRate)) : 1.0);
            const double stepGlide = glidePerSample * partial.ratio / kRate * kPhaseUnit;
            const Voicing voicing{envelope, partial.level, fall,
                                  note.frequency * partial.ratio / kRate * kPhaseUnit, stepGlide};
            const bool glides = stepGlide != 0.0;
            if (partial.shape == Shape::Triangle) {
                glides ? RenderPartial<true, true>(voicing, out)
                       : RenderPartial<true, false>(voicing, out);
            } else {
                glides ? RenderPartial<false, true>(voicing, out)
                       : RenderPartial<false, false>(voicing, out);
            }
        }
    }

    // Linear rise, then the level, then a linear fall to zero on the note's last sample.
    struct Envelope {
        std::size_t count;
        float level;
        float perAttackSample;
        float perReleaseSample;
        float operator()(std::size_t age) const {
            // Signed 32-bit on the way to float and a branchless min keep the hot loop tight.
            const auto rising = static_cast<float>(static_cast<int32_t>(age)) * perAttackSample;
            const auto falling =
                static_cast<float>(static_cast<int32_t>(count - age - 1)) * perReleaseSample;
            const float shape = rising < falling ? rising : falling;
            return level * (shape < 1.0f ? shape : 1.0f);
        }
    };

    struct Voicing {
        Envelope envelope;
        float level;
        float fall;
        double step;       // phase units per sample
        double stepGlide;  // change of step per sample
    };

    // The hot loop, made once per wave shape and glide so that neither is tested per sample.
    template <bool kTriangleWave, bool kGlides>
    static void RenderPartial(const Voicing& v, std::vector<float>& out) {
        const SineTable& sine = Sine();
        float level = v.level;
        Phase phase = 0;
        double exactStep = v.step;
        auto step = static_cast<Phase>(std::lround(exactStep));
        for (std::size_t i = 0; i < out.size() && level >= kInaudible; ++i) {
            const float wave = kTriangleWave ? Triangle(phase) : sine(phase);
            out[i] += v.envelope(i) * level * wave;
            phase += step;
            level *= v.fall;
            if constexpr (kGlides) {
                exactStep += v.stepGlide;
                step = static_cast<Phase>(exactStep);
            }
        }
    }

    std::vector<float> samples_;
    std::vector<std::pair<Note, std::vector<float>>> rendered_;
};

constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.6f;

engine::AudioClip Popup() {
    Mix mix(0.16);
    mix.Add({.start = 0.0, .length = 0.10, .frequency = 520, .glideTo = 780, .decay = 0.06});
    mix.Add({.start = 0.045,
             .length = 0.11,
             .frequency = 780,
             .glideTo = 1040,
             .level = 0.5f,
             .decay = 0.05});
    return mix.Finish("Popup", kEffectPeak);
}

engine::AudioClip Upgrade() {
    Mix mix(0.62);
    const double steps[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        mix.Add({.start = 0.07 * i,
                 .length = last ? 0.4 : 0.25,
                 .frequency = steps[i],
                 .level = 0.6f,
                 .voice = kTriangle,
                 .decay = last ? 0.2 : 0.1});
    }
    return mix.Finish("Upgrade", kEffectPeak);
}

engine::AudioClip NotificationTone() {
    // Two soft bells stepping down: "not now" rather than an alarm.
    Mix mix(0.48);
    mix.Add({.start = 0.0, .length = 0.3, .frequency = A5, .voice = kBell, .decay = 0.15});
    mix.Add({.start = 0.12, .length = 0.35, .frequency = E5, .voice = kBell, .decay = 0.18});
    return mix.Finish("Notification", kEffectPeak);
}

engine::AudioClip Rewarded() {
    Mix mix(0.9);
    const double run[] = {G5, B5, D6, G6};
    for (int i = 0; i < 4; ++i) {
        mix.Add({.start = 0.06 * i,
                 .length = 0.2,
                 .frequency = run[i],
                 .level = 0.6f,
                 .voice = kBell,
                 .decay = 0.08});
    }
    for (double tone : {G5, B5, D6}) {
        mix.Add({.start = 0.3,
                 .length = 0.58,
                 .frequency = tone,
                 .level = 0.4f,
                 .voice = kBell,
                 .decay = 0.25});
    }
    return mix.Finish("Rewarded", kEffectPeak);
}

engine::AudioClip Purchased() {
    Mix mix(0.62);
    mix.Add({.start = 0.0, .length = 0.12, .frequency = C6, .voice = kSoft, .decay = 0.06});
    mix.Add({.start = 0.08, .length = 0.12, .frequency = E6, .voice = kSoft, .decay = 0.06});
    for (double tone : {G6, C7}) {
        mix.Add({.start = 0.16,
                 .length = 0.45,
                 .frequency = tone,
                 .level = 0.6f,
                 .voice = kBell,
                 .decay = 0.2});
    }
    return mix.Finish("Purchased", kEffectPeak);
}

engine::AudioClip Collect() {
    Mix mix(0.3);
    const double run[] = {C6, D6, E6, G6, A6, C7};
    for (int i = 0; i < 6; ++i) {
        mix.Add({.start = 0.035 * i,
                 .length = 0.08,
                 .frequency = run[i],
                 .level = 0.6f,
                 .decay = 0.03});
    }
    return mix.Finish("Collect", kEffectPeak);
}

engine::AudioClip Cash() {
    // The classic coin: a short low strike, then the ring a fourth above.
    Mix mix(0.48);
    mix.Add({.start = 0.0, .length = 0.08, .frequency = B5, .voice = kBell, .decay = 0.05});
    mix.Add({.start = 0.07, .length = 0.4, .frequency = E6, .voice = kBell, .decay = 0.12});
    return mix.Finish("Cash", kEffectPeak);
}

engine::AudioClip Boost() {
    Mix mix(0.4);
    mix.Add({.start = 0.0,
             .length = 0.38,
             .frequency = 220,
             .glideTo = 880,
             .voice = kTriangle,
             .attack = 0.02,
             .release = 0.12});
    mix.Add({.start = 0.0,
             .length = 0.38,
             .frequency = 330,
             .glideTo = 1320,
             .level = 0.4f,
             .attack = 0.02,
             .release = 0.12});
    return mix.Finish("Boost", kEffectPeak);
}

engine::AudioClip Paper() {
    Mix mix(0.34);
    mix.AddRustle(0.0, 0.32, 0x9A9E5);
    return mix.Finish("Paper", kEffectPeak);
}

}  // namespace

std::optional<engine::AudioClip> SoundSynth::Effect(std::string_view name) {
    using Maker = engine::AudioClip (*)();
    static constexpr std::pair<std::string_view, Maker> kMakers[] = {
        {"Popup", Popup},       {"Upgrade", Upgrade},     {"Notification", NotificationTone},
        {"Rewarded", Rewarded}, {"Purchased", Purchased}, {"Collect", Collect},
        {"Cash", Cash},         {"Boost", Boost},         {"Paper", Paper}};
    for (const auto& [known, make] : kMakers) {
        if (known == name) {
            return make();
        }
    }
    return std::nullopt;
}

// The samples never change within a build, and making them costs more than building the
// rest of the scene: every start after the first gets a copy of the ones made then.
std::vector<engine::AudioClip> SoundSynth::Effects() {
    static const std::vector<engine::AudioClip> made = [] {
        std::vector<engine::AudioClip> clips;
        for (std::string_view name : kEffectNames) {
            clips.push_back(*Effect(name));
        }
        return clips;
    }();
    return made;
}

engine::AudioClip SoundSynth::Music() {
    static const engine::AudioClip made = MakeMusic();
    return made;
}

engine::AudioClip SoundSynth::MakeMusic() {
    // I - vi - IV - V in C at 100 beats a minute: bass on the half bar, a soft arpeggio in
    // eighths and a music-box melody on top. Every note ends inside the loop.
    constexpr double beat = 0.6;
    struct Bar {
        double bass;
        std::array<double, 4> arpeggio;                   // played up and down
        std::array<std::pair<double, double>, 4> melody;  // tone, beats; 0 beats = none
    };
    const Bar bars[] = {
        {C3, {C4, E4, G4, C5}, {{{E5, 1}, {G5, 1}, {A5, 1}, {G5, 1}}}},
        {A2, {A3, C4, E4, A4}, {{{E5, 1}, {C5, 1}, {D5, 1}, {E5, 1}}}},
        {F2, {F3, A3, C4, F4}, {{{F5, 1}, {A5, 1}, {G5, 1}, {F5, 1}}}},
        {G2, {G3, B3, D4, G4}, {{{D5, 1}, {B4, 1}, {D5, 2}, {0, 0}}}},
    };
    Mix mix(4 * 4 * beat);
    for (int b = 0; b < 4; ++b) {
        const Bar& bar = bars[b];
        const double barStart = b * 4 * beat;
        for (int half = 0; half < 2; ++half) {
            mix.Add({.start = barStart + half * 2 * beat,
                     .length = 2 * beat,
                     .frequency = bar.bass,
                     .level = 0.5f,
                     .voice = kSoft,
                     .attack = 0.01,
                     .decay = 0.9,
                     .release = 0.05});
        }
        const int order[] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e) {
            mix.Add({.start = barStart + e * beat / 2,
                     .length = beat / 2,
                     .frequency = bar.arpeggio[order[e]],
                     .level = 0.22f,
                     .voice = kSoft,
                     .attack = 0.008,
                     .decay = 0.25,
                     .release = 0.03});
        }
        double at = barStart;
        for (const auto& [tone, beats] : bar.melody) {
            if (beats > 0) {
                mix.Add({.start = at,
                         .length = beats * beat,
                         .frequency = tone,
                         .level = 0.35f,
                         .voice = kBell,
                         .decay = 0.45,
                         .release = 0.04});
            }
            at += beats * beat;
        }
    }
    return mix.Finish(kMusicName, kMusicPeak);
}

}  // namespace shell

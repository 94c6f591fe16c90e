#pragma once
// A sound as plain samples: 16-bit signed PCM, one channel, at its own sample rate, named so
// that the game can pick it by name. Clips are made once at start and shared, never changed.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine

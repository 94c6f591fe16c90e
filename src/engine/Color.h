#pragma once
// A colour as four channels in 0..1, the form the balancing file and the renderer share.
// Plain value, no behaviour beyond comparison.

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine

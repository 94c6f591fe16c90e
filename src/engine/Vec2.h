#pragma once
// A pair of floats on the flat canvas: a scale (x, y) or a size (x is the width, y the
// height). Plain value.

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

}  // namespace engine

#pragma once
// A point or offset in scene space: x to the right, y up, z for depth. Plain value with the
// arithmetic that movement and layout need.

#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 v, float k) { return {v.x * k, v.y * k, v.z * k}; }
    friend Vec3 operator*(float k, Vec3 v) { return v * k; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

}  // namespace engine

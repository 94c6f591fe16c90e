#pragma once
// One thing the mouse or a finger did, already in canvas units (origin top-left, y down).
// The window turns its own events into these; tests make them by hand.

#include "engine/Vec2.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up, Wheel };

    Kind kind = Kind::Move;
    Vec2 position;
    // Wheel notches: y > 0 rolls away from the player (towards the top of a list), x > 0 to
    // the right. Zero for the other kinds.
    Vec2 wheel;

    static PointerEvent Down(Vec2 at) { return {Kind::Down, at, {}}; }
    static PointerEvent Move(Vec2 at) { return {Kind::Move, at, {}}; }
    static PointerEvent Up(Vec2 at) { return {Kind::Up, at, {}}; }
    static PointerEvent Wheel(Vec2 at, Vec2 notches) { return {Kind::Wheel, at, notches}; }
};

}  // namespace engine

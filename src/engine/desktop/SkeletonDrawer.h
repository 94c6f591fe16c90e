#pragma once
// Draws a posed figure (engine::SkeletonAnimation) with its node: every part that a slot
// shows, back to front, placed through the node's transform, so a node turned 180 degrees
// shows the figure mirrored about its pivot.

namespace engine {
class SkeletonAnimation;
}

namespace engine::desktop {

class DrawContext;
class Renderer;

class SkeletonDrawer {
public:
    // From now on the renderer draws every figure of the scene with its node.
    static void Register(Renderer& renderer);

    // One figure in the node's space: the figure's origin sits on the node's pivot.
    static void Draw(const SkeletonAnimation& figure, DrawContext& context);
};

}  // namespace engine::desktop

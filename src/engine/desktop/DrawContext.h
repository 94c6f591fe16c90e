#pragma once
// What a drawer of another component kind (a skeletal figure, say) gets for one node: where
// the node's space lies on the canvas, the tint it inherits (a pressed button darkens its
// subtree) and a way to draw a sprite anywhere with its own placement.

#include <string_view>

#include "engine/Color.h"
#include "engine/Vec2.h"
#include "engine/desktop/CanvasTransform.h"

struct SDL_Renderer;

namespace engine {
class Node;
}

namespace engine::desktop {

class Renderer;
class SpriteCache;

// One sprite's placement on the canvas.
struct SpriteTransform {
    // The canvas point the sprite's pivot lands on.
    Vec2 position;
    // The sprite's size before scaling, in canvas units (often its natural size).
    Vec2 size;
    // Canvas units per unit of size; a negative axis mirrors.
    Vec2 scale{1.0f, 1.0f};
    // The point of the sprite that sits on `position` and that it turns about: 0..1 from its
    // top-left corner.
    Vec2 pivot{0.5f, 0.5f};
    // Degrees, clockwise on the screen, applied after any mirroring.
    float rotation = 0.0f;
    bool mirror = false;
    // Multiplies the art; its alpha fades it.
    Color tint;
};

class DrawContext {
public:
    DrawContext(Renderer& renderer, const Node& node, const CanvasTransform& transform, Color tint)
        : renderer_(renderer), node_(node), transform_(transform), tint_(tint) {}

    const Node& GetNode() const { return node_; }
    // The node's own space (the one its children are placed in) on the canvas.
    const CanvasTransform& Transform() const { return transform_; }
    Vec2 ToCanvas(Vec2 local) const { return transform_.Apply(local); }
    // Window pixels per canvas unit.
    float OutputScale() const;
    SpriteCache& Sprites() const;
    SDL_Renderer* Sdl() const;

    // Rasterised at its drawn size (rounded to a few steps of scale, so animated scales
    // reuse textures) and multiplied by the inherited tint. A missing sprite draws nothing.
    void DrawSprite(std::string_view sprite, const SpriteTransform& placement);

private:
    Renderer& renderer_;
    const Node& node_;
    CanvasTransform transform_;
    Color tint_;
};

}  // namespace engine::desktop

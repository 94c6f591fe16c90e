/*
 * Forwards to the Renderer, whose full type is known only here, and adds the node's inherited tint
 * to each sprite drawn.
 */
#include "engine/desktop/DrawContext.h"

#include "engine/desktop/Renderer.h"

namespace engine::desktop {

float DrawContext::OutputScale() const {
    return renderer_.OutputScale();
}

SpriteCache& DrawContext::Sprites() const {
    return renderer_.Sprites();
}

SDL_Renderer* DrawContext::Sdl() const {
    return renderer_.Sdl();
}

void DrawContext::DrawSprite(std::string_view sprite, const SpriteTransform& placement) {
    renderer_.DrawPlacedSprite(sprite, placement, tint_);
}

}  // namespace engine::desktop

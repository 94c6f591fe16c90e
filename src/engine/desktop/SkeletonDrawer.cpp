/*
 * Turns the slots of a posed figure into sprite placements on the canvas, called back by the
 * renderer for each shown node that carries such a figure.
 */
#include "engine/desktop/SkeletonDrawer.h"

#include "engine/SkeletonAnimation.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/Renderer.h"

namespace engine::desktop {

void SkeletonDrawer::Register(Renderer& renderer) {
    renderer.AddDrawer<SkeletonAnimation>(&SkeletonDrawer::Draw);
}

void SkeletonDrawer::Draw(const SkeletonAnimation& figure, DrawContext& context) {
    const Vec2 nodeScale = context.Transform().scale;
    // Mirroring an axis turns every part the other way round.
    const float turn = (nodeScale.x < 0.0f) != (nodeScale.y < 0.0f) ? -1.0f : 1.0f;
    for (const SkeletonAnimation::SlotPose& slot : figure.Slots()) {
        // An empty slot shows no part.
        if (slot.attachment == nullptr) {
            continue;
        }
        SpriteTransform placement;
        placement.position = context.ToCanvas({slot.x, slot.y});
        placement.size = {slot.attachment->width, slot.attachment->height};
        // Signs multiply, so a mirrored slot on a mirrored node comes out unmirrored. With both
        // node axes negative, turn stays 1, as two mirrorings keep the direction.
        placement.scale = {nodeScale.x * slot.scaleX, nodeScale.y * slot.scaleY};
        placement.rotation = slot.rotation * turn;
        placement.tint = slot.tint;
        context.DrawSprite(slot.attachment->sprite, placement);
    }
}

}  // namespace engine::desktop

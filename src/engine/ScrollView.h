#pragma once
// A window onto a larger content node: the world stack the camera moves over, a long list in
// a popup. The viewport is this node's box and the content node's box is what can be shown;
// the offset is how far the content's top-left corner lies past the viewport's, clamped so
// the content covers the viewport wherever it can. A released drag glides on and slows down.

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

class Node;

class ScrollView : public Component {
public:
    // The node that moves, a child of this node; its size (times its scale) is the content's
    // extent. Only the scrolling axes of its position are written.
    Node* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    // Canvas units per wheel notch.
    float wheelStep = 80.0f;
    // Share of the glide speed that is left after one second.
    float decelerationRate = 0.135f;
    // A glide slower than this (units per second) stops.
    float restSpeed = 10.0f;

    // Offsets are in this node's own units (canvas units unless the view is scaled).
    Vec2 Offset() const { return offset_; }
    // Zero on an axis that does not scroll or whose content fits the viewport.
    Vec2 MaxOffset() const;
    Vec2 Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }
    bool IsGliding() const { return velocity_.x != 0.0f || velocity_.y != 0.0f; }

    // For code: jump there (clamped) and stop any glide.
    void ScrollTo(Vec2 offset);
    void ScrollBy(Vec2 delta);
    // Scrolls so that `target` (a node inside the content) sits as near the middle of the
    // viewport as the bounds allow.
    void CenterOn(const Node& target);

    // Wheel notches as the pointer reports them: y > 0 goes towards the top.
    void Wheel(Vec2 notches);

    // A finger or the mouse holding the content: it follows the pointer's movement, given in
    // canvas units; EndDrag lets it glide on at the speed it had.
    void BeginDrag();
    void DragBy(Vec2 canvasDelta);
    void EndDrag();

    // Samples the drag speed, glides, and keeps the content inside its bounds when sizes
    // change.
    void Update(double dt) override;

private:
    Vec2 Clamped(Vec2 offset) const;
    void Place();
    void SampleDragSpeed(double dt);
    void Glide(double dt);

    Vec2 offset_;
    Vec2 velocity_;
    Vec2 dragSinceUpdate_;
    bool dragging_ = false;
};

}  // namespace engine

/*
 * Keeps a scroll offset and turns it into the position of the content node. Code, wheel, drag and
 * glide all change the offset, and Place then clamps it and moves the content. During a drag the
 * movement piles up in dragSinceUpdate_ until Update samples it into velocity_; after EndDrag that
 * velocity drives Glide until it fades below restSpeed or meets a bound.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {

// How many canvas units one unit of the node's own space covers, per axis.
Vec2 WorldScale(const Node& node) {
    const Vec3 origin = node.PointToWorld({});
    const Vec3 right = node.PointToWorld({1.0f, 0.0f, 0.0f});
    const Vec3 down = node.PointToWorld({0.0f, 1.0f, 0.0f});
    return {right.x - origin.x, down.y - origin.y};
}

// A view scaled to zero on an axis would otherwise turn a drag into infinity or NaN.
float DivideOrZero(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// Absolute scale, because mirrored content still covers a positive extent.
Vec2 ContentExtent(const Node& content) {
    return {content.size.x * std::fabs(content.scale.x),
            content.size.y * std::fabs(content.scale.y)};
}

}  // namespace

Vec2 ScrollView::MaxOffset() const {
    if (content == nullptr) {
        return {};
    }
    const Vec2 extent = ContentExtent(*content);
    const Vec2 viewport = GetNode().size;
    return {horizontal ? std::max(0.0f, extent.x - viewport.x) : 0.0f,
            vertical ? std::max(0.0f, extent.y - viewport.y) : 0.0f};
}

Vec2 ScrollView::Clamped(Vec2 offset) const {
    const Vec2 most = MaxOffset();
    // Written so that NaN lands on 0.
    const auto clamp = [](float value, float high) {
        return value > 0.0f ? std::min(value, high) : 0.0f;
    };
    return {clamp(offset.x, most.x), clamp(offset.y, most.y)};
}

void ScrollView::Place() {
    offset_ = Clamped(offset_);
    if (content == nullptr) {
        return;
    }
    // Children sit around the pivot, which is the middle of both boxes.
    const Vec2 viewport = GetNode().size;
    const Vec2 extent = ContentExtent(*content);
    if (horizontal) {
        // Content 1000 wide in a viewport of 400 sits at 300 for offset 0, which lines up the left
        // edges (300 - 500 = -200), and at -300 for the largest offset, 600, which lines up the
        // right ones.
        content->position.x = (extent.x - viewport.x) / 2.0f - offset_.x;
    }
    if (vertical) {
        content->position.y = (extent.y - viewport.y) / 2.0f - offset_.y;
    }
}

void ScrollView::ScrollTo(Vec2 offset) {
    velocity_ = {};
    offset_ = offset;
    Place();
}

void ScrollView::ScrollBy(Vec2 delta) {
    ScrollTo({offset_.x + delta.x, offset_.y + delta.y});
}

void ScrollView::CenterOn(const Node& target) {
    // The target is measured where the content stands, so the content must first match offset_ and
    // the current sizes.
    Place();
    // The local origin is the middle of the viewport, so a target 120 below it needs 120 more
    // offset.
    const Vec3 where = GetNode().PointToLocal(target.WorldPosition());
    ScrollBy({horizontal ? where.x : 0.0f, vertical ? where.y : 0.0f});
}

void ScrollView::Wheel(Vec2 notches) {
    // A notch up (y = 1) lowers the offset by wheelStep, towards the top.
    ScrollBy({notches.x * wheelStep, -notches.y * wheelStep});
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = {};
    dragSinceUpdate_ = {};
}

void ScrollView::DragBy(Vec2 canvasDelta) {
    const Vec2 scale = WorldScale(GetNode());
    // The content follows the pointer, so the offset runs against it.
    const Vec2 moved{horizontal ? -DivideOrZero(canvasDelta.x, scale.x) : 0.0f,
                     vertical ? -DivideOrZero(canvasDelta.y, scale.y) : 0.0f};
    const Vec2 before = offset_;
    offset_ = {offset_.x + moved.x, offset_.y + moved.y};
    Place();
    // Counts what the offset really moved after clamping, so pulling against a bound builds up no
    // speed.
    dragSinceUpdate_.x += offset_.x - before.x;
    dragSinceUpdate_.y += offset_.y - before.y;
}

void ScrollView::EndDrag() {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    if (std::hypot(velocity_.x, velocity_.y) < restSpeed) {
        velocity_ = {};
    }
}

void ScrollView::Update(double dt) {
    if (dragging_) {
        SampleDragSpeed(dt);
    } else if (IsGliding()) {
        Glide(dt);
    }
    Place();
}

void ScrollView::SampleDragSpeed(double dt) {
    // Without elapsed time there is no speed to compute; the movement stays for the next sample.
    if (dt <= 0.0) {
        return;
    }
    // Half the newest frame, half the history: one jittery frame does not decide the glide.
    const auto seconds = static_cast<float>(dt);
    // A steady 600 units per second reads as 300, 450, then 525. A pointer held still halves the
    // speed each frame, so a pause before release shortens the glide.
    velocity_.x = (velocity_.x + dragSinceUpdate_.x / seconds) / 2.0f;
    velocity_.y = (velocity_.y + dragSinceUpdate_.y / seconds) / 2.0f;
    dragSinceUpdate_ = {};
}

void ScrollView::Glide(double dt) {
    const auto seconds = static_cast<float>(dt);
    const Vec2 wanted{offset_.x + velocity_.x * seconds, offset_.y + velocity_.y * seconds};
    offset_ = Clamped(wanted);
    // A power of the elapsed time keeps the decay independent of frame rate: at 0.135, two steps
    // of half a second each leave about 0.367, together 0.135.
    const auto decay = static_cast<float>(std::pow(double{decelerationRate}, dt));
    velocity_ = {velocity_.x * decay, velocity_.y * decay};
    // Running into a bound ends the glide on that axis.
    if (offset_.x != wanted.x) {
        velocity_.x = 0.0f;
    }
    if (offset_.y != wanted.y) {
        velocity_.y = 0.0f;
    }
    if (std::hypot(velocity_.x, velocity_.y) < restSpeed) {
        velocity_ = {};
    }
}

}  // namespace engine

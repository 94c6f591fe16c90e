/*
 * Turns pointer events into button presses, clicks and scrolling. Positions are resolved by one
 * hit test that walks the tree front to back and yields a button, the scroll view around the hit,
 * or neither. A press remembers both, a move past the threshold trades the press for a drag, and a
 * release clicks the button that is still pressed. Between events the router holds plain pointers
 * to components it does not own, so each is looked up in the tree again before it is used.
 */
#include "engine/InputRouter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/ScrollView.h"

namespace engine {

namespace {

// The node's box in canvas units, wherever its ancestors put, scale or mirror it.
bool BoxContains(const Node& node, Vec2 point) {
    // Two opposite corners are enough because nodes shift, scale and mirror but never tilt.
    // Mirroring swaps them: at x 50, width 100 and yaw 180, a.x is 100 and b.x is 0, hence the min
    // and max.
    const Vec3 a = node.PointToWorld({-node.size.x / 2.0f, -node.size.y / 2.0f, 0.0f});
    const Vec3 b = node.PointToWorld({node.size.x / 2.0f, node.size.y / 2.0f, 0.0f});
    // The upper edges are excluded, so boxes that share an edge never both contain a point, and a
    // box of zero size contains none.
    return point.x >= std::min(a.x, b.x) && point.x < std::max(a.x, b.x) &&
           point.y >= std::min(a.y, b.y) && point.y < std::max(a.y, b.y);
}

bool BlocksInput(const Node& node) {
    const Panel* panel = node.GetComponent<Panel>();
    return panel != nullptr && panel->blocksInput;
}

// The pointer is only compared, never dereferenced, so it may belong to a component destroyed
// since it was stored. Hidden nodes are searched too.
template <class T>
bool InTree(const Node& root, const T* component) {
    if (component == nullptr) {
        return false;
    }
    const std::vector<T*> all = root.GetComponentsInChildren<T>();
    return std::find(all.begin(), all.end(), component) != all.end();
}

}  // namespace

void InputRouter::Handle(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            Press(event.position);
            break;
        case PointerEvent::Kind::Move:
            Move(event.position);
            break;
        case PointerEvent::Kind::Up:
            Release(event.position);
            break;
        case PointerEvent::Kind::Wheel:
            if (ScrollView* view = ScrollViewAt(event.position)) {
                view->Wheel(event.wheel);
            }
            break;
    }
}

void InputRouter::Cancel() {
    CancelPress();
    if (StillThere(dragging_)) {
        dragging_->EndDrag();
    }
    dragging_ = nullptr;
    dragCandidate_ = nullptr;
    held_ = false;
}

Button* InputRouter::ButtonAt(Vec2 point) const {
    return HitAt(point).button;
}

ScrollView* InputRouter::ScrollViewAt(Vec2 point) const {
    return HitAt(point).scroll;
}

InputRouter::Hit InputRouter::HitAt(Vec2 point) const {
    Hit hit;
    // Visit tests own flags on the way down, so whatever hides the root itself is tested here
    // once.
    if (root_.IsShownInHierarchy()) {
        Visit(root_, point, nullptr, hit);
    }
    return hit;
}

// Reverse draw order: later children are on top of earlier ones and of their parent. True
// once something caught the pointer, which ends the search.
bool InputRouter::Visit(Node& node, Vec2 point, ScrollView* around, Hit& hit) const {
    if (!node.IsShown()) {
        return false;
    }
    ScrollView* view = node.GetComponent<ScrollView>();
    if (view != nullptr && !BoxContains(node, point)) {
        return false;  // the viewport clips its content for input as for drawing
    }
    ScrollView* inner = view != nullptr ? view : around;
    // Children are tried even when the point is outside this node's box, since they may stick out
    // of it.
    for (int i = node.ChildCount() - 1; i >= 0; --i) {
        if (Visit(*node.Child(i), point, inner, hit)) {
            return true;
        }
    }
    if (!BoxContains(node, point)) {
        return false;
    }
    Button* button = node.GetComponent<Button>();
    // Other nodes let the pointer through, such as a caption drawn over a button. A blocking panel
    // ends the search with a null button.
    if (button == nullptr && view == nullptr && !BlocksInput(node)) {
        return false;
    }
    hit.button = button;
    hit.scroll = inner;
    return true;
}

void InputRouter::Press(Vec2 at) {
    Cancel();  // a press without its release (focus lost in between) is dropped
    held_ = true;
    downAt_ = lastAt_ = at;
    const Hit hit = HitAt(at);
    dragCandidate_ = hit.scroll;
    if (hit.button != nullptr && hit.button->interactable) {
        pressed_ = hit.button;
        pressed_->pressed = true;
    }
}

void InputRouter::Move(Vec2 to) {
    if (!held_) {
        return;
    }
    if (dragging_ != nullptr) {
        if (StillThere(dragging_)) {
            dragging_->DragBy({to.x - lastAt_.x, to.y - lastAt_.y});
        } else {
            dragging_ = nullptr;
        }
    } else {
        if (pressed_ != nullptr && (!StillThere(pressed_) || ButtonAt(to) != pressed_)) {
            CancelPress();
        }
        // Measured from the press, so slow moves add up: with a threshold of 8, (3, 4) is 5 away
        // and waits, then (6, 8) is 10 away and starts the drag.
        const float travelled = std::hypot(to.x - downAt_.x, to.y - downAt_.y);
        if (travelled > dragThreshold && StillThere(dragCandidate_)) {
            StartDrag(*dragCandidate_, to);
        }
    }
    lastAt_ = to;
}

void InputRouter::StartDrag(ScrollView& view, Vec2 to) {
    CancelPress();
    dragCandidate_ = nullptr;
    dragging_ = &view;
    view.BeginDrag();
    // The whole way from the press, so the content stays under the finger.
    view.DragBy({to.x - downAt_.x, to.y - downAt_.y});
}

void InputRouter::Release(Vec2 at) {
    if (!held_) {
        return;
    }
    // A last jump beyond the threshold becomes a drag here, which clears pressed_ and so prevents
    // the click.
    Move(at);
    Button* clicked = nullptr;
    if (pressed_ != nullptr && StillThere(pressed_)) {
        pressed_->pressed = false;
        if (ButtonAt(at) == pressed_) {
            clicked = pressed_;
        }
    }
    // All pointer state is reset before the click, so a handler that calls back into the router
    // finds it idle.
    pressed_ = nullptr;
    Cancel();
    // Last: the click may rebuild or destroy any part of the scene.
    if (clicked != nullptr) {
        clicked->Click();
    }
}

void InputRouter::CancelPress() {
    if (StillThere(pressed_)) {
        pressed_->pressed = false;
    }
    pressed_ = nullptr;
}

bool InputRouter::StillThere(const Button* button) const {
    return InTree(root_, button);
}

bool InputRouter::StillThere(const ScrollView* view) const {
    return InTree(root_, view);
}

}  // namespace engine

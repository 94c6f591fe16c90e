#pragma once
// Delivers pointer events to the scene: a tap reaches the topmost shown button under the
// pointer, a drag inside a scroll view scrolls it, the wheel scrolls the view under the
// pointer. Blocking panels (popups) hide whatever is drawn beneath them.

#include "engine/PointerEvent.h"
#include "engine/Vec2.h"

namespace engine {

class Button;
class Node;
class ScrollView;

class InputRouter {
public:
    explicit InputRouter(Node& root) : root_(root) {}
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Canvas units a held pointer may travel inside a scroll view before it scrolls.
    float dragThreshold = 8.0f;

    // A press sets Button::pressed; the release over the same button clicks it. Moving off
    // the button, or starting a drag, cancels the press for good.
    void Handle(const PointerEvent& event);

    // Forgets the held pointer without a click, e.g. when the window loses focus.
    void Cancel();

    // The topmost shown button under `point`, interactable or not; null when there is none or
    // a blocking panel or a scroll view's empty area is in front.
    Button* ButtonAt(Vec2 point) const;
    // The scroll view a drag or the wheel at `point` moves: the one around the topmost thing
    // hit there.
    ScrollView* ScrollViewAt(Vec2 point) const;

    Button* PressedButton() const { return pressed_; }
    bool IsDragging() const { return dragging_ != nullptr; }

private:
    struct Hit {
        Button* button = nullptr;
        ScrollView* scroll = nullptr;
    };

    Hit HitAt(Vec2 point) const;
    bool Visit(Node& node, Vec2 point, ScrollView* around, Hit& hit) const;
    void Press(Vec2 at);
    void Move(Vec2 to);
    void Release(Vec2 at);
    void StartDrag(ScrollView& view, Vec2 to);
    void CancelPress();
    bool StillThere(const Button* button) const;
    bool StillThere(const ScrollView* view) const;

    Node& root_;
    bool held_ = false;
    Vec2 downAt_;
    Vec2 lastAt_;
    Button* pressed_ = nullptr;
    ScrollView* dragCandidate_ = nullptr;
    ScrollView* dragging_ = nullptr;
};

}  // namespace engine

/*
 * Sends pointer events to a router over a small scene and checks which button or scroll view
 * reacts. A fixture places nodes by centre and size and counts clicks by button name, so the tests
 * reason in plain canvas coordinates. A tap is a press followed by a release, and the longer
 * gestures send moves between the two. The tests cover drawing order, blocking panels, cancelled
 * presses, drags that become scrolling, clipping, and a button destroyed while held.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/Button.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/PointerEvent.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

using engine::Button;
using engine::InputRouter;
using engine::Node;
using engine::Panel;
using engine::PointerEvent;
using engine::Scene;
using engine::ScrollView;
using engine::Vec2;

class InputRouterTest : public testing::Test {
protected:
    // The position is relative to the parent and marks the middle of the box: {100, 100} with size
    // {100, 100} spans 50 to 150 on both axes.
    Node& Place(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
        Node& node = parent.AddChild(name);
        node.position = {at.x, at.y, 0.0f};
        node.size = size;
        return node;
    }

    // A button that counts its clicks under its node's name.
    Button& AddButton(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
        Node& node = Place(parent, name, at, size);
        // The name is captured by value because the callback outlives the caller's argument.
        return node.AddComponent<Button>([this, name] { ++clicks_[name]; });
    }

    Node& AddPopup(Vec2 at, Vec2 size) {
        Node& popup = Place(scene_.Root(), "Popup", at, size);
        popup.AddComponent<Panel>().blocksInput = true;
        return popup;
    }

    void Tap(Vec2 at) {
        router_.Handle(PointerEvent::Down(at));
        router_.Handle(PointerEvent::Up(at));
    }

    // Looking up a name that was not clicked inserts a zero, so such a button counts as 0.
    int Clicks(const std::string& name) { return clicks_[name]; }

    // Must stay ahead of the router, whose initializer uses this scene's root; members are built
    // in the order they are declared.
    Scene scene_;
    InputRouter router_{scene_.Root()};
    std::map<std::string, int> clicks_;
};

TEST_F(InputRouterTest, TopmostShownButtonGetsTheTap) {
    AddButton(scene_.Root(), "Back", {100, 100}, {100, 100});
    Button& front = AddButton(scene_.Root(), "Front", {120, 120}, {100, 100});
    // Back spans 50 to 150 and Front 70 to 170, so this point lies in both and the later sibling
    // has to win.
    Tap({130, 130});
    EXPECT_EQ(Clicks("Front"), 1);
    EXPECT_EQ(Clicks("Back"), 0);

    AddButton(front.GetNode(), "Badge", {0, 0}, {20, 20});
    // The badge sits in the middle of Front and spans 110 to 130, so this point is inside all
    // three buttons.
    Tap({125, 125});
    EXPECT_EQ(Clicks("Badge"), 1) << "a child is drawn on top of its parent";

    front.GetNode().Hide();
    Tap({130, 130});
    EXPECT_EQ(Clicks("Back"), 1) << "hidden buttons, and everything on them, are passed over";
    // Still the one click each from the first two taps.
    EXPECT_EQ(Clicks("Front") + Clicks("Badge"), 2);

    front.GetNode().Show();
    front.interactable = false;
    Tap({130, 130});
    // One earlier click each; the tap on the disabled button must add none to either.
    EXPECT_EQ(Clicks("Front") + Clicks("Back"), 2)
        << "a disabled button still covers the one behind";
}

struct HitCase {
    const char* name;
    Vec2 point;
    bool hits;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

// Reuses the fixture's helpers and adds a parameter, so each case runs on a fresh scene.
class InputRouterHitBoxTest : public InputRouterTest,
                              public testing::WithParamInterface<HitCase> {};

TEST_P(InputRouterHitBoxTest, HitBoxIsTheNodesBoxOnTheCanvas) {
    // Doubled and mirrored: the button's local (20, 0) lands at (260, 300), 20 x 20 wide.
    Node& group = Place(scene_.Root(), "Group", {300, 300}, {});
    // Scale 2 turns the offset of 20 into 40 and the size of 10 into 20; the half turn flips x, so
    // the centre is 300 - 40 = 260. The box covers x 250 to 270 and y 290 to 310. Without the flip
    // the centre would be at 340, which the last case rules out.
    group.scale = {2.0f, 2.0f};
    group.yaw = 180.0f;
    AddButton(group, "Icon", {20, 0}, {10, 10});
    Tap(GetParam().point);
    EXPECT_EQ(Clicks("Icon"), GetParam().hits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputRouterHitBoxTest,
                         testing::Values(HitCase{"Centre", {260, 300}, true},
                                         HitCase{"InsideTheScaledEdge", {251, 291}, true},
                                         HitCase{"OutsideTheScaledBox", {272, 300}, false},
                                         HitCase{"WhereItWouldBeUnmirrored", {340, 300}, false}),
                         [](const testing::TestParamInfo<HitCase>& info) {
                             // The names become part of the test names, so they must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(InputRouterTest, BlockingPopupHidesWhatIsUnderIt) {
    // The floor fills the canvas from {0, 0} to {540, 960}. The popup covers x 70 to 470 and y 330
    // to 630, and its close button is centred at {450, 350}.
    AddButton(scene_.Root(), "Floor", {270, 480}, {540, 960});
    Node& popup = AddPopup({270, 480}, {400, 300});
    AddButton(popup, "Close", {180, -130}, {40, 40});

    Tap({270, 480});
    EXPECT_EQ(Clicks("Floor"), 0);
    Tap({450, 350});
    EXPECT_EQ(Clicks("Close"), 1) << "the popup's own buttons work";
    Tap({30, 30});
    EXPECT_EQ(Clicks("Floor"), 1) << "only inside the popup's box";

    popup.Hide();
    Tap({270, 480});
    EXPECT_EQ(Clicks("Floor"), 2);
    popup.Show();
    popup.GetComponent<Panel>()->blocksInput = false;
    Tap({270, 480});
    EXPECT_EQ(Clicks("Floor"), 3) << "a plain panel lets taps through";
}

TEST_F(InputRouterTest, ReleaseOverTheSameButtonClicksOnce) {
    Button& buy = AddButton(scene_.Root(), "Buy", {100, 100}, {80, 40});
    AddButton(scene_.Root(), "Sell", {300, 100}, {80, 40});

    router_.Handle(PointerEvent::Down({100, 100}));
    EXPECT_TRUE(buy.pressed);
    // Buy spans x 60 to 140 and y 80 to 120, so the pointer moves but stays inside.
    router_.Handle(PointerEvent::Move({110, 105}));
    EXPECT_TRUE(buy.pressed) << "moving within the button keeps it";
    EXPECT_EQ(Clicks("Buy"), 0) << "nothing happens before the release";
    router_.Handle(PointerEvent::Up({110, 105}));
    EXPECT_FALSE(buy.pressed);
    EXPECT_EQ(Clicks("Buy"), 1);

    router_.Handle(PointerEvent::Up({100, 100}));
    EXPECT_EQ(Clicks("Buy"), 1) << "a release without a press does nothing";
}

TEST_F(InputRouterTest, MovingOffCancelsThePressForGood) {
    Button& buy = AddButton(scene_.Root(), "Buy", {100, 100}, {80, 40});
    AddButton(scene_.Root(), "Sell", {300, 100}, {80, 40});

    router_.Handle(PointerEvent::Down({100, 100}));
    router_.Handle(PointerEvent::Move({300, 100}));
    EXPECT_FALSE(buy.pressed);
    router_.Handle(PointerEvent::Up({300, 100}));
    EXPECT_EQ(Clicks("Buy") + Clicks("Sell"), 0) << "the release lands on another button";

    // This time the pointer passes over empty space and returns, so the release is on the original
    // button and still must not click.
    router_.Handle(PointerEvent::Down({100, 100}));
    router_.Handle(PointerEvent::Move({100, 300}));
    router_.Handle(PointerEvent::Move({100, 100}));
    router_.Handle(PointerEvent::Up({100, 100}));
    EXPECT_EQ(Clicks("Buy"), 0) << "coming back does not revive it";
    EXPECT_FALSE(buy.pressed);
}

// A view over a tall world with a floor button in it, and a HUD button above the view.
class InputRouterScrollTest : public InputRouterTest {
protected:
    // Initializers run in the order the members are declared, so the view's node must exist before
    // the scroll view and the content are added to it. The viewport covers y 100 to 860. At offset
    // 0 the 3000 tall content has its centre at y 1600, which puts the floor at 1600 - 1300 = 300.
    InputRouterScrollTest()
        : viewNode_(Place(scene_.Root(), "World", {270, 480}, {540, 760})),
          view_(viewNode_.AddComponent<ScrollView>()),
          content_(Place(viewNode_, "Stack", {0, 0}, {540, 3000})) {
        view_.content = &content_;
        view_.ScrollTo({0, 0});
        // The content's top is at canvas y 100, so the floor's centre is at y 300.
        floor_ = &AddButton(content_, "Floor", {0, -1300}, {540, 200});
        AddButton(scene_.Root(), "Shop", {270, 50}, {540, 100});
        far_ = &AddButton(content_, "Basement", {0, 1400}, {540, 200});
    }

    Node& viewNode_;
    ScrollView& view_;
    Node& content_;
    // Pointers, because these buttons are created in the constructor's body, too late to bind
    // references.
    Button* floor_ = nullptr;
    Button* far_ = nullptr;
};

TEST_F(InputRouterScrollTest, DragBeyondTheThresholdScrollsAndCancelsThePress) {
    router_.Handle(PointerEvent::Down({270, 300}));
    // Five units stay below the drag threshold, so the press survives.
    router_.Handle(PointerEvent::Move({270, 295}));
    EXPECT_TRUE(floor_->pressed) << "a small wobble is still a tap";
    EXPECT_FALSE(router_.IsDragging());
    EXPECT_FLOAT_EQ(view_.Offset().y, 0.0f);

    router_.Handle(PointerEvent::Move({270, 260}));
    EXPECT_FALSE(floor_->pressed);
    EXPECT_TRUE(router_.IsDragging());
    // The offset is measured from the press at y 300, not from the previous move: 300 - 260 = 40,
    // including the first five units.
    EXPECT_FLOAT_EQ(view_.Offset().y, 40.0f) << "the content stays under the finger";
    router_.Handle(PointerEvent::Move({270, 200}));
    EXPECT_FLOAT_EQ(view_.Offset().y, 100.0f);

    router_.Handle(PointerEvent::Up({270, 200}));
    EXPECT_FALSE(router_.IsDragging());
    // The release must end the drag in both the router and the view.
    EXPECT_FALSE(view_.IsDragging());
    EXPECT_EQ(Clicks("Floor"), 0);
}

TEST_F(InputRouterScrollTest, DragStartingOutsideTheViewDoesNotScroll) {
    // The press lands on the shop button above the viewport, which starts at y 100. The later move
    // into the view must not start a drag.
    router_.Handle(PointerEvent::Down({270, 50}));
    router_.Handle(PointerEvent::Move({270, 150}));
    router_.Handle(PointerEvent::Up({270, 150}));
    EXPECT_FLOAT_EQ(view_.Offset().y, 0.0f);
    EXPECT_FALSE(router_.IsDragging());
}

TEST_F(InputRouterScrollTest, WheelScrollsTheViewUnderThePointerOnly) {
    // A negative wheel step moves further down the content, so the offset grows.
    router_.Handle(PointerEvent::Wheel({270, 500}, {0, -1}));
    EXPECT_FLOAT_EQ(view_.Offset().y, view_.wheelStep);
    router_.Handle(PointerEvent::Wheel({270, 50}, {0, -1}));
    EXPECT_FLOAT_EQ(view_.Offset().y, view_.wheelStep) << "over the HUD";

    AddPopup({270, 480}, {540, 960});
    router_.Handle(PointerEvent::Wheel({270, 500}, {0, -1}));
    EXPECT_FLOAT_EQ(view_.Offset().y, view_.wheelStep) << "under a popup";
}

TEST_F(InputRouterScrollTest, ContentOutsideTheViewportCannotBeHit) {
    // The basement's centre is at canvas y 3000, far below the view; bring it to the view's
    // bottom edge (y 860) so half of it hangs out below the viewport.
    view_.ScrollTo({0, 2140});
    ASSERT_FLOAT_EQ(far_->GetNode().WorldPosition().y, 860.0f);
    Tap({270, 900});
    EXPECT_EQ(Clicks("Basement"), 0) << "the part that is clipped away";
    Tap({270, 850});
    EXPECT_EQ(Clicks("Basement"), 1);
}

TEST_F(InputRouterTest, ButtonDestroyedWhileHeldIsForgotten) {
    Node& popup = AddPopup({270, 480}, {400, 300});
    AddButton(popup, "Ok", {0, 0}, {100, 50});
    router_.Handle(PointerEvent::Down({270, 480}));
    // Without a held button the rest of the test would prove nothing, so it stops here.
    ASSERT_NE(router_.PressedButton(), nullptr);
    ASSERT_TRUE(scene_.Destroy(popup));
    // The button is really gone before the next event, so the router must not reach it through an
    // old pointer.
    scene_.FlushDestroyed();
    router_.Handle(PointerEvent::Move({275, 480}));
    router_.Handle(PointerEvent::Up({275, 480}));
    EXPECT_EQ(Clicks("Ok"), 0);
    EXPECT_EQ(router_.PressedButton(), nullptr);
}

}  // namespace

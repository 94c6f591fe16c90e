/*
 * Drives a ScrollView inside a real Scene: the view is 960 units tall and its content 2000, so the
 * offset runs from 0 to 1040 and grows as the content moves up. Tests move it with ScrollTo,
 * Wheel, the drag calls or CenterOn, then read the offset, the velocity or the content's place on
 * the canvas. Time passes only through Frames, so gliding and the clamping of resized content are
 * checked after such steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

using engine::Node;
using engine::Scene;
using engine::ScrollView;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// A full-canvas view over a content three floors tall.
class ScrollViewTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared, so scene_ must stay ahead of the
    // node references and viewNode_ ahead of view_ and content_.
    ScrollViewTest()
        : viewNode_(scene_.Root().AddChild("World")),
          view_(viewNode_.AddComponent<ScrollView>()),
          content_(viewNode_.AddChild("Stack")) {
        viewNode_.position = {270.0f, 480.0f, 0.0f};
        viewNode_.size = {540.0f, 960.0f};
        content_.size = {540.0f, 2000.0f};
        content_.position.x = 12.0f;  // not a scrolling axis: left alone
        view_.content = &content_;
    }

    // Where the content's top edge is on the canvas.
    float ContentTop() const {
        // A node's position is its centre and y grows downwards, so the top edge lies half a
        // height above the local origin.
        return content_.PointToWorld({0.0f, -content_.size.y / 2.0f, 0.0f}).y;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene_.Update(kFrame);
        }
    }

    Scene scene_;
    Node& viewNode_;
    ScrollView& view_;
    Node& content_;
};

struct ClampCase {
    const char* what;
    float wanted;
    float expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << c.what;
}

// ScrollViewTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class ScrollViewClampTest : public ScrollViewTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollViewClampTest, OffsetStaysWithinTheContent) {
    const ClampCase& c = GetParam();
    view_.ScrollTo({500.0f, c.wanted});
    EXPECT_FLOAT_EQ(view_.Offset().y, c.expected) << c.what;
    EXPECT_FLOAT_EQ(view_.Offset().x, 0.0f) << "the view does not scroll sideways";
    EXPECT_FLOAT_EQ(ContentTop(), -c.expected) << c.what;
    EXPECT_FLOAT_EQ(content_.position.x, 12.0f) << c.what;
}

// The limit is 2000 - 960 = 1040, so 5000 comes back as 1040. NaN has its own case because
// comparisons with it are false, which a plain range check can miss. Each what also ends up in a
// test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollViewClampTest,
    testing::Values(ClampCase{"Inside", 300.0f, 300.0f}, ClampCase{"AboveTheTop", -50.0f, 0.0f},
                    ClampCase{"PastTheBottom", 5000.0f, 1040.0f},
                    ClampCase{"ExactlyTheBottom", 1040.0f, 1040.0f},
                    ClampCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.what); });

TEST_F(ScrollViewTest, ContentThatFitsOrShrinksIsPulledBackOnTheNextFrame) {
    view_.ScrollTo({0.0f, 1040.0f});
    content_.size.y = 1200.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(view_.Offset().y, 240.0f);
    // Content shorter than the view gives a limit of 0, not 600 - 960 = -360.
    content_.size.y = 600.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(view_.MaxOffset().y, 0.0f);
    EXPECT_FLOAT_EQ(ContentTop(), 0.0f) << "short content sits at the top";
}

TEST_F(ScrollViewTest, WheelAwayFromThePlayerGoesTowardsTheTop) {
    view_.ScrollTo({0.0f, 500.0f});
    view_.Wheel({0.0f, 1.0f});
    EXPECT_FLOAT_EQ(view_.Offset().y, 500.0f - view_.wheelStep);
    // Two notches back from 500 - wheelStep end one step below the start.
    view_.Wheel({0.0f, -2.0f});
    EXPECT_FLOAT_EQ(view_.Offset().y, 500.0f + view_.wheelStep);
}

TEST_F(ScrollViewTest, DraggedContentFollowsThePointerInCanvasUnits) {
    viewNode_.scale = {2.0f, 2.0f};  // a zoomed view: the pointer moves two canvas units per unit
    view_.BeginDrag();
    // Dragging up raises the offset: 100 canvas units at scale 2 are 50 of the view's own, and the
    // 40 back down takes off 20.
    view_.DragBy({0.0f, -100.0f});
    EXPECT_FLOAT_EQ(view_.Offset().y, 50.0f);
    view_.DragBy({0.0f, 40.0f});
    EXPECT_FLOAT_EQ(view_.Offset().y, 30.0f);
    view_.EndDrag();
}

TEST_F(ScrollViewTest, ReleasedFlingGlidesOnAndSlowsToRest) {
    view_.ScrollTo({0.0f, 100.0f});
    view_.BeginDrag();
    for (int i = 0; i < 5; ++i) {
        view_.DragBy({0.0f, -10.0f});  // 600 units per second upwards
        Frames(1);
    }
    view_.EndDrag();
    const float released = view_.Offset().y;
    ASSERT_TRUE(view_.IsGliding());

    float speed = view_.Velocity().y;
    float previous = released;
    int frames = 0;
    // The cap of 600 frames ends the loop even if the glide never rests.
    while (view_.IsGliding() && frames < 600) {
        Frames(1);
        ++frames;
        EXPECT_GE(view_.Offset().y, previous) << "keeps going the way it was flung";
        EXPECT_LE(view_.Velocity().y, speed) << "never speeds up";
        previous = view_.Offset().y;
        speed = view_.Velocity().y;
    }
    EXPECT_FALSE(view_.IsGliding()) << "comes to rest within ten seconds";
    EXPECT_GT(view_.Offset().y, released + 100.0f);
    const float rest = view_.Offset().y;
    Frames(30);
    EXPECT_FLOAT_EQ(view_.Offset().y, rest);
}

TEST_F(ScrollViewTest, HoldingStillBeforeReleaseDoesNotGlide) {
    view_.BeginDrag();
    view_.DragBy({0.0f, -50.0f});
    Frames(1);
    Frames(20);  // finger held
    view_.EndDrag();
    EXPECT_FALSE(view_.IsGliding());
}

TEST_F(ScrollViewTest, GlideStopsAtTheBottom) {
    view_.ScrollTo({0.0f, 1000.0f});
    view_.BeginDrag();
    // This leaves the offset at 1030, 10 units short of the limit, so the glide has to run into
    // it.
    view_.DragBy({0.0f, -30.0f});
    Frames(1);
    view_.EndDrag();
    Frames(120);
    EXPECT_FLOAT_EQ(view_.Offset().y, 1040.0f);
    EXPECT_FALSE(view_.IsGliding());
}

TEST_F(ScrollViewTest, CenterOnBringsAFloorToTheMiddleWithinBounds) {
    Node& floor = content_.AddChild("Floor3");
    floor.position = {0.0f, 300.0f, 0.0f};  // 1300 from the content's top
    Frames(1);
    view_.CenterOn(floor);
    EXPECT_FLOAT_EQ(floor.WorldPosition().y, 480.0f);
    EXPECT_FLOAT_EQ(view_.Offset().y, 820.0f);

    Node& top = content_.AddChild("Roof");
    top.position = {0.0f, -990.0f, 0.0f};
    // The roof is 10 from the content's top, so centring it would need 10 - 480 = -470.
    view_.CenterOn(top);
    EXPECT_FLOAT_EQ(view_.Offset().y, 0.0f) << "cannot scroll above the top";
}

}  // namespace

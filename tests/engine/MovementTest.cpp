/*
 * Moves points towards targets and measures distances between them. A table covers single steps,
 * including zero, negative and NaN ones, and a longer walk checks that repeated steps close in on
 * the target and end on it exactly. The walk relies on the same distance function that a separate
 * test checks against known lengths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Movement.h"

namespace {

using engine::Movement;
using engine::Vec3;

// The description is added to failure messages, since one test body serves all rows.
struct StepCase {
    const char* what;
    Vec3 current;
    Vec3 target;
    float step;
    Vec3 expected;
};

class MoveTowardsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(MoveTowardsTest, MovesByTheStepOrLandsOnTheTarget) {
    const StepCase& c = GetParam();
    const Vec3 moved = Movement::MoveTowards(c.current, c.target, c.step);
    EXPECT_FLOAT_EQ(moved.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(moved.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(moved.z, c.expected.z) << c.what;
}

// The 3-4-5 rows keep the numbers exact: a step of 2.5 out of 5 goes halfway, to {1.5, 2}. NaN
// compares false with everything, so a plain check for step <= 0 would not stop it; its row needs
// the point to stay put.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTowardsTest,
    ::testing::Values(StepCase{"part of the way", {0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2.0f, 0}},
                      StepCase{"backwards on one axis", {10, 2, 1}, {4, 2, 1}, 1.0f, {9, 2, 1}},
                      StepCase{"exactly the distance", {0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},
                      StepCase{"more than the distance", {1, 1, 1}, {2, 2, 2}, 50.0f, {2, 2, 2}},
                      StepCase{"already there", {7, 8, 9}, {7, 8, 9}, 1.0f, {7, 8, 9}},
                      StepCase{"zero step stays", {0, 0, 0}, {3, 4, 0}, 0.0f, {0, 0, 0}},
                      StepCase{"negative step stays", {0, 0, 0}, {3, 4, 0}, -2.0f, {0, 0, 0}},
                      StepCase{"NaN step stays", {1, 2, 3}, {3, 4, 0}, NAN, {1, 2, 3}}));

TEST(MovementTest, RepeatedStepsArriveExactlyAndNeverPassTheTarget) {
    // Awkward numbers, so rounding has its chance to push a step past the target.
    const Vec3 start{-13.37f, 201.1f, 0.3f};
    const Vec3 target{512.9f, -7.77f, 0.3f};
    // The distance is about 566.2, or 171.6 steps, so the walk takes 172 moves and the last one is
    // shorter than a full step.
    const float step = 3.3f;
    Vec3 position = start;
    float previousDistance = Movement::Distance(position, target);
    int steps = 0;
    // The cap ends the loop if the position circles the target without equalling it.
    while (position != target && steps < 1000) {
        position = Movement::MoveTowards(position, target, step);
        ++steps;
        const float distance = Movement::Distance(position, target);
        // Strictly less, so a step that stalls or jumps too far fails at once.
        ASSERT_LT(distance, previousDistance);
        // X rises and y falls on this path, so the start and the target bound each axis from
        // opposite sides.
        ASSERT_GE(position.x, start.x);
        ASSERT_LE(position.x, target.x);
        ASSERT_LE(position.y, start.y);
        ASSERT_GE(position.y, target.y);
        previousDistance = distance;
    }
    EXPECT_EQ(position, target);
    const float total = Movement::Distance(start, target);
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / step)));
}

TEST(MovementTest, DistanceIsTheStraightLineEitherWay) {
    EXPECT_FLOAT_EQ(Movement::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_FLOAT_EQ(Movement::Distance({4, 6, 3}, {1, 2, 3}), 5.0f);
    // The squares 4 + 9 + 36 make 49, which brings the z axis into the sum.
    EXPECT_FLOAT_EQ(Movement::Distance({0, 0, 0}, {2, 3, 6}), 7.0f);
    EXPECT_EQ(Movement::Distance({5, 5, 5}, {5, 5, 5}), 0.0f);
}

}  // namespace

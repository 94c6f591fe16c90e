/*
 * Checks that Instance() belongs to the running scene: it finds a component placed there, creates
 * one on a named node if there is none, and makes a new one after the old was destroyed.
 */
#include <gtest/gtest.h>

#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "state/Singleton.h"

namespace {

struct Counter : state::Singleton<Counter> {
    int value = 0;
};

TEST(SharedInstanceTest, FindsTheSceneOneElseCreatesANamedNode) {
    engine::Scene scene;
    engine::RunContext run{scene};
    auto& placed = scene.Root().AddChild("Systems").AddChild("Counter").AddComponent<Counter>();
    EXPECT_EQ(&Counter::Instance(), &placed);

    engine::Scene other;
    {
        // Makes the other scene the running one until the block ends; its destructor then brings
        // the outer context back.
        engine::RunContext run{other};
        Counter& made = Counter::Instance();
        EXPECT_NE(&made, &placed) << "each scene has its own";
        EXPECT_EQ(other.Find("/Counter"), &made.GetNode());
    }
    EXPECT_EQ(&Counter::Instance(), &placed) << "the outer scene runs again";
}

TEST(SharedInstanceTest, ForgetsADestroyedInstance) {
    engine::Scene scene;
    engine::RunContext run{scene};
    Counter::Instance().value = 7;
    scene.Destroy(*scene.Find("/Counter"));
    scene.FlushDestroyed();
    EXPECT_EQ(Counter::Instance().value, 0) << "a fresh one, not a dangling pointer";
}

}  // namespace

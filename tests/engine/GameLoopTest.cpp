/*
 * Drives a scene through a game loop in fixed frames and reads the order of work from a log. A
 * component writes to that log from its update, from a coroutine that wakes once a second and from
 * its destructor, so the sequence of entries shows what a frame does first. The log belongs to the
 * test and outlives the node, which lets the destructor still write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameLoop.h"
#include "engine/TaskGroup.h"
#include "engine/TaskWaits.h"

namespace {

using engine::Component;
using engine::GameLoop;
using engine::Scene;
using engine::Task;

// A component that blinks once a second through a frame task, the way stations work.
class Blinker : public Component {
public:
    Blinker(GameLoop& loop, std::vector<std::string>* log) : tasks_(loop.Tasks()), log_(log) {
        tasks_.Start(Blink(log));
    }
    ~Blinker() override { log_->push_back("gone"); }

    void Update(double) override { log_->push_back("update"); }

private:
    // Being static, the coroutine holds the log pointer and not the component itself.
    static Task Blink(std::vector<std::string>* log) {
        for (;;) {
            co_await engine::Seconds(1.0);
            log->push_back("blink");
        }
    }

    engine::TaskGroup tasks_;
    std::vector<std::string>* log_;
};

TEST(GameLoopTest, FrameOrderIsUpdateThenTasksThenDeletion) {
    Scene scene;
    GameLoop loop(scene);
    std::vector<std::string> log;
    engine::Node& node = scene.Root().AddChild("blinker");
    node.AddComponent<Blinker>(loop, &log);
    auto& close = scene.Root().AddChild("close").AddComponent<engine::Button>();
    close.onClick = [&] { scene.Destroy(node); };

    loop.RunFixedFrames(60);
    // Sixty updates plus one blink, as sixty frames add up to the one second the task waits for.
    ASSERT_EQ(log.size(), 61u);
    EXPECT_EQ(log[58], "update");
    EXPECT_EQ(log[59], "update");
    EXPECT_EQ(log[60], "blink") << "the task runs after the frame's updates";

    log.clear();
    // The click asks for the deletion between frames; the next frame then logs the destructor and
    // no update.
    EXPECT_TRUE(close.Click());
    loop.RunFixedFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"gone"})) << "a destroyed node updates no more";
    // Two more seconds would bring two more blinks if the task were still running.
    loop.RunFixedFrames(120);
    EXPECT_EQ(log.size(), 1u) << "its task ended with it";
    EXPECT_EQ(loop.Tasks().Count(), 0u);
}

TEST(GameLoopTest, RunFixedFramesRestoresTheStepMode) {
    Scene scene;
    GameLoop loop(scene);
    loop.RunFixedFrames(30, 0.1);
    // Thirty steps of 0.1 make 3.0 only approximately, because 0.1 has no exact binary form, hence
    // the tolerance.
    EXPECT_NEAR(loop.Time().Now(), 3.0, 1e-9);
    EXPECT_FALSE(loop.Time().FixedStep().has_value());
    loop.Step(0.02);
    EXPECT_NEAR(loop.Time().DeltaTime(), 0.02, 1e-12);
}

}  // namespace

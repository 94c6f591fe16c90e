/*
 * Drives coroutine tasks frame by frame against a scheduler and a clock that the tests advance by
 * hand, so no real time passes. Starting a task through a group runs its body up to the first
 * wait; after that it moves on only when Step advances the clock and ticks the scheduler. The
 * coroutines report through pointers to a log, a counter or a number in the test, which must stay
 * alive while the task can still run. Stopping, ownership and nesting are checked by counting the
 * locals that remain in the coroutine frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/LoopTime.h"
#include "engine/TaskGroup.h"
#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"

namespace {

using engine::LoopTime;
using engine::NextFrame;
using engine::Seconds;
using engine::Task;
using engine::TaskGroup;
using engine::TaskHandle;
using engine::TaskScheduler;
using engine::Until;

class TaskTest : public ::testing::Test {
protected:
    // With a fixed step, 60 calls of Step make one second of game time, whatever the machine's
    // speed.
    TaskTest() { time.SetFixedStep(1.0 / 60.0); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The real time passed here plays no part while a fixed step is set. The clock goes
            // first, so tasks resumed by Tick already see the new frame's time.
            time.BeginFrame(0.0);
            scheduler.Tick();
        }
    }

    LoopTime time;
    // Built from time, so time must be declared above it: members are constructed in order of
    // declaration and destroyed in reverse.
    TaskScheduler scheduler{time};
    std::vector<std::string> log;
};

// The name is taken by value because parameters live in the coroutine frame, while a reference to
// the caller's temporary would dangle after the first wait. With two frames it logs "a0" at the
// start, "a1" after one step and "a end" after the second.
Task Record(std::vector<std::string>* log, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        log->push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
    log->push_back(name + " end");
}

TEST_F(TaskTest, RunsToFirstWaitAtStartThenOneStepPerFrame) {
    TaskGroup group(scheduler);
    TaskHandle handle = group.Start(Record(&log, "a", 2));
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1"}));
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(log.back(), "a end");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(TaskTest, ResumesInOrderOfStart) {
    TaskGroup group(scheduler);
    group.Start(Record(&log, "b", 2));
    // The names are out of alphabetical order, so resuming sorted by name would fail the test.
    group.Start(Record(&log, "a", 2));
    group.Start(Record(&log, "c", 2));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "c1"}));
}

Task StartsAnother(std::vector<std::string>* log, TaskGroup* group) {
    log->push_back("outer");
    co_await NextFrame{};
    // Start runs the new task to its first wait before it returns, so "inner0" is logged ahead of
    // "outer after start".
    group->Start(Record(log, "inner", 1));
    log->push_back("outer after start");
    co_await NextFrame{};
}

TEST_F(TaskTest, TaskStartedDuringTickRunsAtOnceButIsNotResumedTwiceInThatFrame) {
    TaskGroup group(scheduler);
    group.Start(StartsAnother(&log, &group));
    Step();
    // Had the running tick also picked up the new task, "inner end" would already be here.
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner0", "outer after start"}));
    Step();
    EXPECT_EQ(log.back(), "inner end");
}

Task WaitSeconds(double seconds, double* resumedAt, const LoopTime* time) {
    co_await Seconds(seconds);
    *resumedAt = time->Now();
}

TEST_F(TaskTest, SecondsWaitInGameTimeAndStandStillWhilePaused) {
    TaskGroup group(scheduler);
    double resumedAt = -1.0;
    group.Start(WaitSeconds(1.0, &resumedAt, &time));
    // 59 frames make about 0.983 s, one frame short of the wait. The -1 stands for "not resumed
    // yet".
    Step(59);
    EXPECT_EQ(resumedAt, -1.0);
    time.SetPaused(true);
    Step(600);
    EXPECT_EQ(resumedAt, -1.0) << "paused frames carry no game time";
    time.SetPaused(false);
    Step();
    EXPECT_NEAR(resumedAt, 1.0, 1e-9) << "60 frames of 1/60 s are one second";
}

TEST_F(TaskTest, ZeroSecondsStillWaitsForTheNextFrame) {
    TaskGroup group(scheduler);
    double resumedAt = -1.0;
    group.Start(WaitSeconds(0.0, &resumedAt, &time));
    EXPECT_EQ(resumedAt, -1.0);
    Step();
    // One frame in, the clock shows 1/60 s. Going on without waiting would have stored the
    // starting time, 0.
    EXPECT_GT(resumedAt, 0.0);
}

Task WaitFlag(const bool* flag, int* resumed) {
    // A named local lives in the coroutine frame across the wait, so the condition stays valid
    // whether or not Until copies it.
    auto isSet = [flag] { return *flag; };
    co_await Until(isSet);
    ++*resumed;
}

TEST_F(TaskTest, UntilGoesOnAtOnceWhenTrueElseInTheFrameItBecomesTrue) {
    TaskGroup group(scheduler);
    bool flag = true;
    int resumed = 0;
    group.Start(WaitFlag(&flag, &resumed));
    EXPECT_EQ(resumed, 1);

    flag = false;
    group.Start(WaitFlag(&flag, &resumed));
    Step(3);
    EXPECT_EQ(resumed, 1);
    flag = true;
    Step();
    EXPECT_EQ(resumed, 2);
}

// Counts live instances so a test can see that a stopped task's locals were destroyed.
struct Tracker {
    // The implicit copy constructor would not count up, yet the copy's destructor would count
    // down, so a Tracker must stay a plain local that is never copied.
    explicit Tracker(int* alive) : alive(alive) { ++*alive; }
    ~Tracker() { --*alive; }
    int* alive;
};

Task Child(int* alive, std::vector<std::string>* log) {
    Tracker t(alive);
    log->push_back("child waits");
    co_await Seconds(1.0);
    log->push_back("child done");
}

Task Parent(int* alive, std::vector<std::string>* log) {
    Tracker t(alive);
    co_await Child(alive, log);
    log->push_back("parent goes on");
    co_await NextFrame{};
    log->push_back("parent done");
}

TEST_F(TaskTest, NestedTaskRunsToItsEndBeforeTheParentGoesOn) {
    TaskGroup group(scheduler);
    int alive = 0;
    group.Start(Parent(&alive, &log));
    EXPECT_EQ(alive, 2);
    // The 60th frame completes the child's second. The parent goes on in that same tick and stops
    // at its own wait, so "parent done" takes one more step.
    Step(60);
    EXPECT_EQ(log, (std::vector<std::string>{"child waits", "child done", "parent goes on"}));
    EXPECT_EQ(alive, 1) << "the finished child's frame is gone";
    Step();
    EXPECT_EQ(log.back(), "parent done");
    EXPECT_EQ(alive, 0);
}

TEST_F(TaskTest, StopEndsTheTaskAndItsNestedTasksAtOnce) {
    TaskGroup group(scheduler);
    int alive = 0;
    TaskHandle handle = group.Start(Parent(&alive, &log));
    Step(10);
    handle.Stop();
    EXPECT_EQ(alive, 0) << "both frames destroyed, destructors run";
    EXPECT_FALSE(handle.IsRunning());
    Step(100);
    EXPECT_EQ(log, (std::vector<std::string>{"child waits"}));
    handle.Stop();  // stopping again does nothing
}

TEST_F(TaskTest, TasksEndWithTheirOwner) {
    int alive = 0;
    // Declared outside the block so it can still be asked about the task once the owner is gone.
    TaskHandle handle;
    {
        TaskGroup owner(scheduler);
        handle = owner.Start(Parent(&alive, &log));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
    Step(100);
    EXPECT_EQ(scheduler.Count(), 0u);
}

Task StopsItself(TaskHandle* self, int* alive, std::vector<std::string>* log) {
    Tracker t(alive);
    // This wait lets Start return and the test assign the handle before Stop is called through it.
    co_await NextFrame{};
    self->Stop();
    log->push_back("runs on to the next wait");
    co_await NextFrame{};
    log->push_back("never");
}

TEST_F(TaskTest, TaskThatStopsItselfEndsAtItsNextSuspension) {
    TaskGroup group(scheduler);
    int alive = 0;
    TaskHandle self;
    self = group.Start(StopsItself(&self, &alive, &log));
    Step();
    // A coroutine can't be destroyed while it is executing, so its frame goes only once it reaches
    // the second wait.
    EXPECT_EQ(alive, 0);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"runs on to the next wait"}));
}

Task StopsOther(TaskHandle* other) {
    co_await NextFrame{};
    other->Stop();
}

TEST_F(TaskTest, TaskStoppedByAnEarlierTaskInTheSameFrameIsNotResumed) {
    TaskGroup group(scheduler);
    TaskHandle victim;
    group.Start(StopsOther(&victim));
    // Started second, so the stopping task is resumed ahead of it. That task reads the handle only
    // in the next frame, when it has been assigned.
    victim = group.Start(Record(&log, "v", 5));
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(victim.IsRunning());
}

TEST_F(TaskTest, SchedulerGoingFirstEndsEveryTask) {
    int alive = 0;
    auto time2 = std::make_unique<LoopTime>();
    auto scheduler2 = std::make_unique<TaskScheduler>(*time2);
    TaskGroup group(*scheduler2);
    TaskHandle handle = group.Start(Parent(&alive, &log));
    // Ends the scheduler while the group still refers to it, so the group's destructor later runs
    // without a scheduler.
    scheduler2.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(LoopTimeTest, FixedStepPausedAndClampedFrames) {
    LoopTime time;
    time.BeginFrame(0.016);
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.016);
    time.BeginFrame(5.0);
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.25) << "a stall is clamped";
    time.BeginFrame(-1.0);
    EXPECT_EQ(time.DeltaTime(), 0.0) << "real time never runs backwards";
    time.SetPaused(true);
    time.BeginFrame(0.016);
    EXPECT_EQ(time.DeltaTime(), 0.0);
    time.SetPaused(false);
    time.SetFixedStep(0.5);
    time.BeginFrame(0.016);
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.5);
    // Only three of the five frames add time: 0.016 + 0.25 + 0.5 = 0.766. The negative and the
    // paused frame add nothing but still count as frames.
    EXPECT_DOUBLE_EQ(time.Now(), 0.016 + 0.25 + 0.5);
    EXPECT_EQ(time.Frame(), 5u);
}

}  // namespace

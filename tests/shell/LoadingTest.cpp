#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Label.h"
#include "engine/LoopTime.h"
#include "engine/Picture.h"
#include "engine/Scene.h"
#include "engine/TaskScheduler.h"
#include "shell/Loading.h"

namespace {

using shell::Loading;

// A quarter second is exact in binary, so the timer lands on whole seconds.
constexpr double kStep = 0.25;

class LoadingTest : public testing::Test {
protected:
    LoadingTest() {
        time.SetFixedStep(kStep);
        engine::Node& node = scene.Root().AddChild("Loading");
        loading = &node.AddComponent<Loading>(scheduler);
        loading->progressText = &node.AddChild("Progress").AddComponent<engine::Label>();
        loading->progressFill = &node.AddChild("Bar").AddComponent<engine::Picture>();
        loading->m_title = &node.AddChild("Title").AddComponent<engine::Label>();
        loading->m_subTitle = &node.AddChild("SubTitle").AddComponent<engine::Label>();
        loading->text = [](std::string_view id) { return "<" + std::string(id) + ">"; };
        loading->loadAdIfNot = [this](std::string_view name) { adsAsked.emplace_back(name); };
        loading->activate = [this] { activations.push_back(time.Now()); };
    }

    // The game scene is ready from `seconds` on; counts how often it was stepped.
    void LoadReadyAt(double seconds) {
        loading->loadStep = [this, seconds] {
            ++loadSteps;
            return time.Now() >= seconds;
        };
    }

    void Frame() {
        time.BeginFrame(kStep);
        scheduler.Tick();
    }

    void RunUntil(double seconds) {
        while (time.Now() < seconds) {
            Frame();
        }
    }

    const std::string& Percent() const { return loading->progressText->Text(); }
    float Fill() const { return loading->progressFill->FillAmount(); }

    engine::LoopTime time;
    engine::TaskScheduler scheduler{time};
    engine::Scene scene;  // torn down before the scheduler its screen's task runs on
    Loading* loading = nullptr;
    std::vector<std::string> adsAsked;
    std::vector<double> activations;
    int loadSteps = 0;
};

TEST_F(LoadingTest, StartSetsTitlesAndAsksForTheRewardedVideoOnce) {
    LoadReadyAt(0.0);
    loading->Start();
    loading->Start();
    Frame();
    EXPECT_EQ(loadSteps, 0) << "the first frame draws the screen alone";
    EXPECT_EQ(Percent(), "8%");
    RunUntil(4.0);

    EXPECT_EQ(loading->m_title->Text(), "<showapptitle>");
    EXPECT_EQ(loading->m_subTitle->Text(), "<showappname>");
    EXPECT_THAT(adsAsked, testing::ElementsAre("gethint_rv"));
    EXPECT_THAT(activations, testing::ElementsAre(3.0));
}

TEST_F(LoadingTest, QuickLoadStillShowsForTheWholeLoadingTime) {
    LoadReadyAt(1.0);
    loading->Start();
    RunUntil(2.75);
    EXPECT_TRUE(activations.empty());

    RunUntil(10.0);
    EXPECT_THAT(activations, testing::ElementsAre(3.0));
    // Stepped each frame from the second after the start up to 1 s (t = 0.5, 0.75, 1.0),
    // never again once ready.
    EXPECT_EQ(loadSteps, 3);
}

TEST_F(LoadingTest, SlowLoadKeepsTheCounterStoppedUntilTheGameIsReady) {
    LoadReadyAt(5.0);
    loading->Start();
    RunUntil(3.0);
    const std::string atThreeSeconds = Percent();
    const float fillAtThreeSeconds = Fill();

    RunUntil(4.75);
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(Percent(), atThreeSeconds);
    EXPECT_FLOAT_EQ(Fill(), fillAtThreeSeconds);
    // The last count was made at 2.75 s: 91.7 %.
    EXPECT_EQ(Percent(), "92%");
    EXPECT_FLOAT_EQ(Fill(), 2.75f / 3.0f);
    EXPECT_FLOAT_EQ(loading->Timer(), 3.0f);

    RunUntil(10.0);
    EXPECT_THAT(activations, testing::ElementsAre(5.0));
    // Once a frame from 0.5 s to 5 s inclusive.
    EXPECT_EQ(loadSteps, 19);
}

TEST_F(LoadingTest, ProgressCountsUpWithHalvesRoundedToEven) {
    struct Case {
        double at;
        const char* percent;
        float fill;
    };
    // With eight seconds each quarter second is 3.125 %, which hits exact halves.
    const std::vector<Case> cases = {
        {0.0, "0%", 0.0f},    {0.25, "3%", 0.03125f}, {1.0, "12%", 0.125f},
        {3.0, "38%", 0.375f}, {4.0, "50%", 0.5f},     {7.75, "97%", 0.96875f},
    };
    loading->loadingTime = 8.0f;
    loading->Start();
    for (const Case& c : cases) {
        RunUntil(c.at);
        EXPECT_EQ(Percent(), c.percent) << "at " << c.at << " s";
        EXPECT_FLOAT_EQ(Fill(), c.fill) << "at " << c.at << " s";
    }
    RunUntil(8.0);
    EXPECT_THAT(activations, testing::ElementsAre(8.0));
}

TEST_F(LoadingTest, WithoutLoadingTimeTheReadyGameTakesOverAtOnce) {
    loading->loadingTime = 0.0f;
    loading->Start();
    EXPECT_THAT(activations, testing::ElementsAre(0.0));
    EXPECT_EQ(Percent(), "");
}

TEST_F(LoadingTest, RemovingTheScreenEndsItsTask) {
    loading->Start();
    RunUntil(1.0);
    ASSERT_TRUE(scene.Destroy(loading->GetNode()));
    scene.FlushDestroyed();
    RunUntil(5.0);
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(scheduler.Count(), 0u);
}

}  // namespace

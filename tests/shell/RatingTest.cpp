/*
 * Drives the rating window through showing, rating and closing, and checks which hooks it calls.
 * The fixture swaps the hooks for recorders, so the tests read the popup's visibility next to the
 * recorded calls. The last test keeps the default hooks and checks that they reach tracking
 * through the running scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "shell/Rating.h"
#include "shell/Tracking.h"

namespace {

using shell::Rating;
using testing::ElementsAre;
using testing::IsEmpty;

class RatingTest : public testing::Test {
protected:
    RatingTest() {
        engine::Node& node = scene.Root().AddChild("Rating");
        rating = &node.AddComponent<Rating>();
        popup = &node.AddChild("Popup");
        // Starts hidden, so a popup that is shown in a test was shown by Show(true).
        popup->Hide();
        rating->popup = popup;
        rating->marketURL = "https://store.example/kitchen-tower";
        rating->rateShown = [this] { ++shows; };
        rating->rateAction = [this](std::string_view action) { actions.emplace_back(action); };
        rating->openUrl = [this](std::string url) {
            opened.push_back(std::move(url));
            return true;
        };
    }

    engine::Scene scene;
    Rating* rating = nullptr;
    engine::Node* popup = nullptr;
    int shows = 0;
    std::vector<std::string> actions;
    std::vector<std::string> opened;
};

TEST_F(RatingTest, ShowingReportsOnlyTheOpening) {
    rating->Show(true);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(shows, 1);

    // Hiding goes through the same method, but the count stays at 1.
    rating->Show(false);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(shows, 1);
    EXPECT_THAT(actions, IsEmpty());
    EXPECT_THAT(opened, IsEmpty());
}

TEST_F(RatingTest, RateHidesReportsAndOpensTheStorePage) {
    rating->Show(true);
    rating->Rate();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_THAT(actions, ElementsAre("Rated"));
    EXPECT_THAT(opened, ElementsAre("https://store.example/kitchen-tower"));
}

TEST_F(RatingTest, CloseHidesAndReportsWithoutOpeningAnything) {
    rating->Show(true);
    rating->Close();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_THAT(actions, ElementsAre("Close"));
    EXPECT_THAT(opened, IsEmpty());
}

TEST_F(RatingTest, DefaultHooksReachTheRunningScenesTracking) {
    // This context holds no scene until Hold, so the first Show runs without a running scene.
    engine::RunContext run;
    Rating& plain = scene.Root().AddChild("Plain").AddComponent<Rating>();
    plain.Show(true);  // no running scene: nothing to tell, nothing breaks
    EXPECT_EQ(scene.FindComponent<shell::Tracking>(), nullptr);
    run.Hold(scene);
    plain.Show(true);
    plain.Close();
    // The scene had no tracking component before Hold and nothing here adds one, so the default
    // hooks create it when they first need it.
    EXPECT_NE(scene.FindComponent<shell::Tracking>(), nullptr);
}

}  // namespace

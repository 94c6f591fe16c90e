// The offline-earnings popup and the free-diamonds panel as their builders make them: the
// player's taps on their buttons reach the components, the texts come from the string table
// and every sprite they name is in content.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Declared.h"
#include "app/BottomBarView.h"
#include "app/FreeDiamondsView.h"
#include "app/OfflinePopupView.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Random.h"
#include "engine/TimeText.h"
#include "localization/LabelStrings.h"
#include "rewards/FreeRewardsFixture.h"
#include "rewards/GetFreeCoin.h"
#include "rewards/OfflinePopup.h"

namespace {

using testing::IsEmpty;

// Builds the bottom bar, the offline-earnings popup and the free-diamonds panel with the app's own
// view builders in one scene, then plays them by node path. A test sets the saved record, taps
// through Click, ends a requested video with video.Finish, and reads back both the labels and the
// money in the database. The constructor has to run its steps in order, since the bar's button is
// bound to the panel component that the builder before it returns.
class RewardViewsTest : public FreeRewardsFixture {
protected:
    RewardViewsTest() {
        engine::Node& bar = screens.Build("BottomBar", scene.Root());
        engine::Node& popups = scene.Root().AddChild("Popups");
        auto& game = state::GameManager::Instance();
        offline = &app::OfflinePopupView::Build(screens, popups, clock);
        // Both components are wired to the same video object, so a test decides how a requested
        // video ends by calling video.Finish.
        offline->video = video.Wire();
        free = &app::FreeDiamondsView::Build(screens, popups, loop.Tasks(), clock, web, game,
                                             std::nullopt);
        free->video = video.Wire();
        app::BottomBarView::Bind(screens, bar, {.freeDiamonds = free});
        EXPECT_EQ(screens.Error(), "");
        // The captions are started by hand here, before any test body reads a text such as
        // "Collect".
        for (auto* captions : scene.Root().GetComponentsInChildren<localization::LabelStrings>()) {
            captions->Start();
        }
    }

    // A wrong path fails the test with the path in the message, then falls back to the root so
    // that the caller still gets a valid node and the test can run on.
    engine::Node& At(const std::string& path) {
        engine::Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : scene.Root();
    }
    bool Shown(const std::string& path) { return At(path).IsShownInHierarchy(); }
    // A node without a label gives a text that no expectation here uses, so it shows up as a
    // mismatch and not as a crash.
    std::string TextAt(const std::string& path) {
        const auto* label = At(path).GetComponent<engine::Label>();
        return label ? label->Text() : "(no label)";
    }
    // False means either that the node has no button or that the button refused the tap, as a
    // hidden one does.
    bool Click(const std::string& path) {
        auto* button = At(path).GetComponent<engine::Button>();
        return button && button->Click();
    }

    // Set in the constructor from the references the builders return; the fixture does not delete
    // them.
    rewards::OfflinePopup* offline = nullptr;
    rewards::GetFreeCoin* free = nullptr;
};

TEST_F(RewardViewsTest, TheOfflinePopupShowsTheAmountsAndItsButtonsPay) {
    auto& restaurant = database.restaurant[0];
    restaurant.idleCash = 4.0;
    // 1000 seconds away at 4.0 a second makes 4000, shown as "4K", and the doubled offer is 8000,
    // shown as "8K".
    restaurant.dateTime = engine::TimeText::Format(clock.Now() - std::chrono::seconds(1000));
    offline->Show();

    ASSERT_TRUE(Shown(Declared("OfflinePopup")));
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Title")), "Offline earnings");
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/YouEarn")),
              "While you were away, you earned");
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Amount")), "4K");
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Double/Caption")), "Get 2x");
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Double/Amount")), "8K");
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/WatchAd")), "Watch video");
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Collect/Caption")), "Collect");

    const double before = database.cash;
    ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Double")));
    ASSERT_TRUE(video.Finish(true));
    EXPECT_EQ(database.cash, before + 8000.0);
    EXPECT_FALSE(Shown(Declared("OfflinePopup")));
    EXPECT_FALSE(Click(Declared("OfflinePopup", "Window/Collect"))) << "hidden with its popup";

    // Neither the clock nor the saved time is changed by the test, so the popup offers the same
    // 4000 again: 8000 from the video plus 4000 collected makes 12000.
    offline->Show();
    ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
    EXPECT_EQ(database.cash, before + 12000.0);
}

TEST_F(RewardViewsTest, TheCoinsFlyFromTheBagAboveThePopupsToTheCash) {
    engine::Node& coinLayer = scene.Root().AddChild("Coins");
    engine::Node& cash = scene.Root().AddChild("Cash");
    cash.position = {80, 40, 0};
    // A fixed seed keeps the coins' random looks the same on every run.
    engine::Random looks{3};
    app::OfflinePopupView::BuildCoins(*offline, coinLayer, cash, loop.Tasks(), looks);
    auto& restaurant = database.restaurant[0];
    restaurant.idleCash = 4.0;
    restaurant.dateTime = engine::TimeText::Format(clock.Now() - std::chrono::seconds(1000));
    offline->Show();
    const double before = database.cash;

    ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
    EXPECT_EQ(database.cash, before + 4000.0) << "paid at the tap, the coins only show it";
    // Long enough for coins to be out, and short enough that the first one is still flying.
    Seconds(0.2);
    const auto flying = coinLayer.GetComponentsInChildren<engine::Picture>();
    ASSERT_FALSE(flying.empty());
    EXPECT_TRUE(flying[0]->GetNode().IsShownInHierarchy());
    EXPECT_EQ(flying[0]->Sprite(), "icons/cash");

    Seconds(5.0);
    // The picture found in flight is used again, so a landed coin must be hidden and not
    // destroyed.
    EXPECT_FALSE(flying[0]->GetNode().IsShownInHierarchy());
    EXPECT_EQ(database.cash, before + 4000.0);
}

TEST_F(RewardViewsTest, TheBarButtonOpensThePanelWhoseButtonsFollowTheRecord) {
    free->Start();
    ASSERT_FALSE(free->AskingForTime()) << "no time service: the device clock answers at once";
    EXPECT_TRUE(Shown(Declared("BottomBar", "FreeDiamonds/Badge")));
    EXPECT_FALSE(Shown(Declared("FreeDiamonds")));

    ASSERT_TRUE(Click(Declared("BottomBar", "FreeDiamonds")));
    ASSERT_TRUE(Shown(Declared("FreeDiamonds")));
    EXPECT_EQ(TextAt(Declared("FreeDiamonds", "Window/Title")), "Free diamonds");
    EXPECT_EQ(TextAt(Declared("FreeDiamonds", "Window/Bonus")), "+10");
    EXPECT_TRUE(Shown(Declared("FreeDiamonds", "Window/Claim")));
    EXPECT_FALSE(Shown(Declared("FreeDiamonds", "Window/Video")));

    const int32_t before = database.diamond;
    ASSERT_TRUE(Click(Declared("FreeDiamonds", "Window/Claim")));
    // The amount paid must agree with the "+10" the panel shows.
    EXPECT_EQ(database.diamond, before + 10);
    EXPECT_FALSE(Shown(Declared("BottomBar", "FreeDiamonds/Badge")));
    EXPECT_FALSE(Shown(Declared("FreeDiamonds", "Window/Claim")));
    ASSERT_TRUE(Shown(Declared("FreeDiamonds", "Window/Video/Caption")));
    EXPECT_EQ(TextAt(Declared("FreeDiamonds", "Window/Video/Caption")), "Watch video");
    EXPECT_FALSE(Shown(Declared("FreeDiamonds", "Window/Video/Remaining")));

    // A full series shows the time left where the caption was.
    for (int i = 0; i < 3; ++i) {
        // Each round needs its tap accepted, so the button must stay usable after the first and
        // second videos; the third fills the series.
        ASSERT_TRUE(Click(Declared("FreeDiamonds", "Window/Video")));
        ASSERT_TRUE(video.Finish(true));
    }
    EXPECT_FALSE(Shown(Declared("FreeDiamonds", "Window/Video/Caption")));
    EXPECT_TRUE(Shown(Declared("FreeDiamonds", "Window/Video/Remaining")));
    // The test lets no time pass after the third video, so the whole wait is still left.
    EXPECT_EQ(TextAt(Declared("FreeDiamonds", "Window/Video/Remaining")), "2h");

    ASSERT_TRUE(Click(Declared("FreeDiamonds", "Window/Close")));
    EXPECT_FALSE(Shown(Declared("FreeDiamonds")));
}

TEST_F(RewardViewsTest, EverySpriteTheyNameIsInContent) {
    // Collected first and checked once, so one run names every missing sprite with the node that
    // uses it.
    std::vector<std::string> missing;
    for (const std::string& root : {Declared("Popups"), Declared("BottomBar")}) {
        for (auto* picture : At(root).GetComponentsInChildren<engine::Picture>()) {
            // A sprite name is a path below the art folder without its ending: "icons/cash" is
            // looked up as art/icons/cash.svg.
            const auto file = std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "art" /
                              (picture->Sprite() + ".svg");
            if (!std::filesystem::is_regular_file(file)) {
                missing.push_back(picture->GetNode().Path() + ": " + picture->Sprite());
            }
        }
    }
    EXPECT_THAT(missing, IsEmpty());
}

}  // namespace

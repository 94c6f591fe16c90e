// What the player is told, played on the real game scene in both languages: the questions
// before spending diamonds, durations in the language's own units, why the hire step of the
// tutorial hires nobody for cash, which station holds the chain back, which floor a screen is
// for, the time away behind offline earnings, the boost's two times, and buttons that look
// like what a tap on them does.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"
#include "engine/Button.h"
#include "engine/Picture.h"
#include "engine/TimeText.h"

namespace {

using economy::Experience;
using economy::Location;
using economy::ManagerSkill;

const std::string kScreen = Declared("ManagerPopup");
const std::string kConfirm = Declared("Confirm", "Window/Text");

class FeedbackPlayTest : public PlayerFixture {
protected:
    // On the balancing the figures below are worked out on, apart from the shipped tuning.
    FeedbackPlayTest()
        : PlayerFixture("kt-feedback",
                        std::filesystem::path(KT_FIXTURES_DIR) / "figures/balance.json") {}

    static std::string Floor(int32_t floor) {
        return DeclaredCopy("KitchenFloor", "Floor" + std::to_string(floor + 1));
    }

    // A save past the tutorial with `floors` floors at level 1.
    state::Database Tower(int32_t floors) const {
        state::Database save = NewSave();
        for (int32_t floor = 0; floor < floors; ++floor) {
            save.restaurant[0].kitchen.push_back(state::KitchenData{1, floor, 0.0});
        }
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        return save;
    }
};

TEST_F(FeedbackPlayTest, DiamondQuestionsReadAsSentences) {
    state::Database save = Tower(1);
    save.diamond = 500;
    StoreSave(save);
    Launch();
    ASSERT_TRUE(Click(Declared("BottomBar", "Shop")));
    ASSERT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Boosts/Boost4/Buy")));
    EXPECT_EQ(TextAt(kConfirm), "Buy this for 150 diamonds?");
    ASSERT_TRUE(Click(Declared("Confirm", "Window/Cancel")));

    language = "zh";
    Restart();
    ASSERT_TRUE(Click(Declared("BottomBar", "Shop")));
    ASSERT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Boosts/Boost4/Buy")));
    EXPECT_EQ(TextAt(kConfirm), "确定花费150颗钻石购买吗？");
}

TEST_F(FeedbackPlayTest, DurationsUseTheUnitsOfTheLanguage) {
    state::Database save = Tower(1);
    state::ManagerProfile senior = Seated(Location::Kitchen, 0);
    senior.experience = Experience::Senior;
    senior.skill = ManagerSkill::UpgradeCost;
    save.restaurant[0].profile.push_back(senior);
    // A video boost of 1 h 30 min and 20 s: its countdown drops the seconds.
    save.restaurant[0].boost.boostRemaining = 5420;
    StoreSave(save);

    language = "zh";
    Launch();
    ASSERT_TRUE(Click(Floor(0) + "/Manager/Manager/Tap"));
    EXPECT_EQ(TextAt(FirstCard(Declared("ManagerPopup", "Window/Seated")) + "/Duration"),
              "持续时间: 2分钟");
    Play(1.0);
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Running/Time")), "x2剩1小时30分钟");

    language = "en";
    Restart();
    ASSERT_TRUE(Click(Floor(0) + "/Manager/Manager/Tap"));
    EXPECT_EQ(TextAt(FirstCard(Declared("ManagerPopup", "Window/Seated")) + "/Duration"),
              "Duration: 2m");
}

// The hire step of the tutorial points at a cash hire the tutorial's earnings do not cover:
// the press completes the step, says why nobody was hired and that a video hires now.
TEST_F(FeedbackPlayTest, TheTutorialsHireForTooLittleCashPointsToTheVideoHire) {
    for (const char* code : {"en", "zh"}) {
        SCOPED_TRACE(code);
        state::Database save = Tower(1);
        save.tutorialCompleted = {1, 2, 3, 4, 5};
        save.cash = 55.0;
        language = code;
        StoreSave(save);
        Launch();
        ASSERT_TRUE(Click(Floor(0) + "/Manager/Empty"));
        ASSERT_TRUE(Shown(Declared("ManagerPopup", "Window/Tutorial6")));
        ASSERT_FALSE(Shown(Declared("ManagerPopup", "Window/HireSpecial")));

        ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
        EXPECT_TRUE(Shown(Declared("Toast")));
        EXPECT_EQ(TextAt(Declared("Toast", "Text")),
                  std::string(code) == "en" ? "Not enough cash yet. Watch a video to hire a "
                                              "manager now!"
                                            : "现金还不够。现在观看视频，就能雇佣一位经理！");
        EXPECT_FALSE(Shown(Declared("NotEnoughCash"))) << "the way on is the video, not the shop";
        EXPECT_TRUE(Shown(Declared("ManagerPopup", "Window/HireSpecial")));
        EXPECT_FALSE(Shown(Declared("ManagerPopup", "Window/Tutorial6")));
        EXPECT_TRUE(Hub().IsDoneTutorial(6));
        EXPECT_EQ(Record().cash, 55.0);
        EXPECT_TRUE(Current().profile.empty());

        // Once the step is done a press without the cash is the usual refusal.
        Play(3.0);
        ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
        EXPECT_TRUE(Shown(Declared("NotEnoughCash")));
        game.reset();
    }
}

// The manager screen and the overview's rows say which floor they are for.
TEST_F(FeedbackPlayTest, TheManagerScreenAndTheOverviewNameTheFloor) {
    state::Database save = Tower(3);
    save.restaurant[0].kitchen[2].level = 9;
    save.restaurant[0].elevator.level = 4;
    StoreSave(save);
    const std::string rows = Declared("OverviewPopup", "Window/List/Rows");
    const auto titles = [&] {
        std::vector<std::string> shown;
        engine::Node& list = At(rows);
        for (int i = 0; i < list.ChildCount(); ++i) {
            // Every row has the same name: read each row's own title.
            const engine::Node* title = list.Child(i)->Find("Title");
            const auto* label = title ? title->GetComponent<engine::Label>() : nullptr;
            shown.push_back(label ? label->Text() : "no title");
        }
        return shown;
    };
    struct Case {
        const char* language;
        std::string kitchenTitle;
        std::string elevatorTitle;
        std::vector<std::string> rowTitles;
    };
    const Case cases[] = {
        {"en",
         "Managers: Kitchen 3",
         "Managers: Elevator",
         {"Elevator Lv. 4", "Restaurant Lv. 1", "Kitchen 1 Lv. 1", "Kitchen 2 Lv. 1",
          "Kitchen 3 Lv. 9"}},
        {"zh",
         "经理：3号厨房",
         "经理：电梯",
         {"电梯 等级4", "餐厅 等级1", "1号厨房 等级1", "2号厨房 等级1", "3号厨房 等级9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        language = c.language;
        Launch();
        ASSERT_TRUE(Click(Floor(2) + "/Manager/Empty"));
        EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Title")), c.kitchenTitle);
        ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));
        ASSERT_TRUE(Click(Declared("Elevator", "Manager") + "/Empty"));
        EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Title")), c.elevatorTitle);
        ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));

        ASSERT_TRUE(Click(Declared("BottomBar", "Overview")));
        EXPECT_EQ(titles(), c.rowTitles);
    }
}

// Each button looks like what a tap on it does: an overview skill button greys once used and
// is green again when the skill is ready, the overview's empty seat opens that station's
// manager screen, and a manager hired through a video is not offered a video for nothing.
TEST_F(FeedbackPlayTest, ButtonsLookLikeWhatATapDoes) {
    state::Database save = Tower(2);
    const std::string now = engine::TimeText::Format(clock.Now());
    state::ManagerProfile elevator = Seated(Location::Elevator);
    state::ManagerProfile cook = Seated(Location::Kitchen, 0);
    cook.state = economy::ManagerState::Cooldown;
    cook.remainingTime = 3;
    cook.lastActive = now;
    state::ManagerProfile byVideo;
    byVideo.location = Location::Kitchen;
    byVideo.price = 0.0;
    save.restaurant[0].profile = {elevator, cook, byVideo};
    save.restaurant[0].kitchenRecruitment = 2;
    StoreSave(save);
    Launch();

    const std::string rows = Declared("OverviewPopup", "Window/List/Rows");
    const auto row = [&](int index) -> engine::Node& { return *At(rows).Child(index); };
    const auto face = [&](int index) {
        const engine::Node* button = row(index).Find("Seated/Activate");
        const auto* picture = button ? button->GetComponent<engine::Picture>() : nullptr;
        return picture ? picture->Sprite() : std::string("no button");
    };
    ASSERT_TRUE(Click(Declared("BottomBar", "Overview")));
    // Rows: the elevator, the restaurant, floor 1, floor 2.
    EXPECT_EQ(face(0), "ui/button_green");
    EXPECT_EQ(face(2), "ui/button_grey") << "cooling down";
    ASSERT_TRUE(row(0).Find("Seated/Activate")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(face(0), "ui/button_grey") << "used";
    Play(4.0);
    EXPECT_EQ(face(2), "ui/button_green") << "ready again";
    EXPECT_EQ(face(0), "ui/button_grey");

    // The restaurant's empty seat opens the restaurant's manager screen.
    auto* seat = row(1).Find("Empty/Seat")->GetComponent<engine::Button>();
    ASSERT_NE(seat, nullptr);
    ASSERT_TRUE(seat->Click());
    EXPECT_FALSE(Shown(Declared("OverviewPopup")));
    ASSERT_TRUE(Shown(kScreen));
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Title")), "Managers: Restaurant");
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));

    // The sale of the manager hired for nothing offers no video.
    ASSERT_TRUE(Click(Floor(1) + "/Manager/Empty"));
    ASSERT_TRUE(Click(FirstCard(Declared("ManagerPopup", "Window/List/Cards")) + "/Waiting/Sell"));
    ASSERT_TRUE(Shown(Declared("SellManagerPopup")));
    EXPECT_EQ(TextAt(Declared("SellManagerPopup", "Window/Price")), "0");
    EXPECT_TRUE(Shown(Declared("SellManagerPopup", "Window/SellHalf")));
    EXPECT_FALSE(Shown(Declared("SellManagerPopup", "Window/SellFull")));
    ASSERT_TRUE(Click(Declared("SellManagerPopup", "Window/SellHalf")));
    EXPECT_EQ(Current().profile.size(), 2u);
}

// The offline earnings say how long the player was away, and when the cap on the counted
// time (3 h) cut the earnings short. A short trip away meanwhile pays nothing more and takes
// nothing from what is shown: the amount and its time stay until collected.
TEST_F(FeedbackPlayTest, OfflineEarningsShowTheTimeAwayAndTheCap) {
    const std::string popup = Declared("OfflinePopup");
    state::Database save = Tower(1);
    state::Restaurant& restaurant = save.restaurant[0];
    restaurant.kitchen[0].level = 30;
    restaurant.elevator.level = 30;
    restaurant.restaurant.level = 30;
    restaurant.profile = {Seated(Location::Kitchen, 0), Seated(Location::Elevator),
                          Seated(Location::Restaurant)};
    const double idle = IdleIncomeOf(restaurant);
    ASSERT_GT(idle, 0.0);
    restaurant.idleCash = idle;
    StoreSave(save);
    Launch();
    EXPECT_FALSE(Shown(popup));

    Restart(std::chrono::minutes(50));
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(TextAt(popup + "/Window/Away"), "You were away for 50m.");
    ASSERT_TRUE(Click(popup + "/Window/Collect"));

    Restart(std::chrono::hours(5));
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(TextAt(popup + "/Window/Away"), "You were away for 5h. Earnings count up to 3h.");
    const std::string amount = TextAt(popup + "/Window/Amount");
    EXPECT_EQ(amount, economy::GameUtilities::Currencies::Convert(
                          idle * configuration.general.maxOfflineTime));

    game->SendToBackground();
    clock.Advance(std::chrono::seconds(configuration.general.minOfflineTime - 1));
    game->ReturnToForeground();
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(TextAt(popup + "/Window/Amount"), amount);
    EXPECT_EQ(TextAt(popup + "/Window/Away"), "You were away for 5h. Earnings count up to 3h.");
    const double before = Record().cash;
    ASSERT_TRUE(Click(popup + "/Window/Collect"));
    EXPECT_DOUBLE_EQ(Record().cash - before, idle * configuration.general.maxOfflineTime)
        << "paid once, for the capped time";

    language = "zh";
    Restart(std::chrono::hours(4));
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(TextAt(popup + "/Window/Away"), "你离开了4小时。离线收益最多计算3小时。");
}

// The boost popup names its two times: until the multiplier changes (the next boost ends) and
// until every boost has ended; the bar's countdown says which multiplier it counts for.
TEST_F(FeedbackPlayTest, TheBoostTimesSayWhatTheyCount) {
    const std::string window = Declared("BoostPopup", "Window");
    state::Database save = Tower(1);
    // Video time for 3 h 56 min and an x2 item for 59 min 51 s, once the first second ticks.
    save.restaurant[0].boost.boostRemaining = 14160 + 1;
    save.restaurant[0].boost.boosts = {state::Boost{3600, 2, 3591 + 1}};
    StoreSave(save);
    Launch();
    Play(0.5);
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Running/Time")), "x4 for 59m51s");
    ASSERT_TRUE(Click(Declared("BottomBar", "Boost/Button")));
    EXPECT_EQ(TextAt(window + "/NextChange"), "Multiplier changes in 59m51s");
    EXPECT_EQ(TextAt(window + "/TotalLeft"), "Boost time left: 3h56m");
    Play(1.0);
    EXPECT_EQ(TextAt(window + "/NextChange"), "Multiplier changes in 59m50s");
    EXPECT_EQ(TextAt(window + "/TotalLeft"), "Boost time left: 3h55m");

    // Once the item ends the video's time is both.
    Play(3591.0);
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Running/Time")), "x2 for 2h56m");
    EXPECT_EQ(TextAt(window + "/NextChange"), "Multiplier changes in 2h56m");
    EXPECT_EQ(TextAt(window + "/TotalLeft"), "Boost time left: 2h56m");

    // The restart takes no time away: the video's time goes on where it was.
    language = "zh";
    Restart();
    Play(0.5);
    ASSERT_TRUE(Click(Declared("BottomBar", "Boost/Button")));
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Running/Time")), "x2剩2小时56分钟");
    EXPECT_EQ(TextAt(window + "/NextChange"), "2小时56分钟后倍率变化");
    EXPECT_EQ(TextAt(window + "/TotalLeft"), "加速剩余时间：2小时56分钟");
}

// With nothing running the popup says so.
TEST_F(FeedbackPlayTest, TheBoostPopupSaysWhenNoBoostRuns) {
    StoreSave(Tower(1));
    Launch();
    ASSERT_TRUE(Click(Declared("BottomBar", "Boost/Button")));
    EXPECT_EQ(TextAt(Declared("BoostPopup", "Window/TotalLeft")), "No active boost");
    EXPECT_EQ(TextAt(Declared("BoostPopup", "Window/NextChange")), "");
}

// The station that holds the chain back carries a mark in the tower, and the overview says
// which it is and by how much: a stage without a manager first, then the slowest stage, with
// the gap to the next slowest.
TEST_F(FeedbackPlayTest, TheBottleneckIsMarkedAndTheOverviewSaysByHowMuch) {
    state::Database save = Tower(2);
    save.restaurant[0].elevator.level = 20;
    save.restaurant[0].restaurant.level = 40;
    save.restaurant[0].profile = {Seated(Location::Kitchen, 0), Seated(Location::Elevator)};
    save.cash = process.GetManagerPrice(0, Location::Restaurant);
    StoreSave(save);
    const double kitchens = KitchenAt(0, 1).totalExtraction;  // floor 2 has no manager
    const double elevator = ElevatorAt(2, 20).transportation;
    ASSERT_LT(kitchens, elevator);
    ASSERT_LT(elevator, RestaurantAt(40).transportation);
    const auto rate = [](double perSecond) {
        return economy::GameUtilities::Currencies::Convert(perSecond) + "/s";
    };
    const std::string text = Declared("OverviewPopup", "Window/Bottleneck");
    const auto marked = [&] {
        std::string shown;
        for (const std::string& station :
             {Floor(0), Floor(1), Declared("Elevator"), Declared("Restaurant")}) {
            shown += Shown(station + "/Bottleneck") ? "x" : "-";
        }
        return shown;
    };

    Launch();
    EXPECT_EQ(marked(), "---x") << "the waiters idle: nobody runs the restaurant";
    EXPECT_EQ(TextAt(Declared("Restaurant", "Bottleneck/Text")), "Bottleneck");
    ASSERT_TRUE(Click(Declared("BottomBar", "Overview")));
    EXPECT_EQ(TextAt(text), "Bottleneck: Restaurant has no manager yet");
    ASSERT_TRUE(Click(Declared("OverviewPopup", "Window/Close")));

    ASSERT_TRUE(Click(Declared("Restaurant", "Manager") + "/Empty"));
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));
    EXPECT_EQ(marked(), "xx--") << "the kitchens together are the slowest now";
    ASSERT_TRUE(Click(Declared("BottomBar", "Overview")));
    EXPECT_EQ(TextAt(text), "Bottleneck: Kitchens at " + rate(kitchens) + ", " +
                                rate(elevator - kitchens) + " below Elevator");

    language = "zh";
    Restart();
    EXPECT_EQ(marked(), "xx--");
    EXPECT_EQ(TextAt(Declared("Restaurant", "Bottleneck/Text")), "瓶颈");
    ASSERT_TRUE(Click(Declared("BottomBar", "Overview")));
    EXPECT_EQ(TextAt(text),
              "瓶颈：厨房，" + rate(kitchens) + "，比电梯少" + rate(elevator - kitchens));
}

}  // namespace

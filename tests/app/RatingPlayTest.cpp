// The rating popup as a player meets it: offered when they acknowledge a cleared barrier, never
// again once they rated (which opens the store page), and no more after they closed it three
// times, across restarts.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "app/RatingView.h"
#include "localization/NOLTLocalization.h"

namespace {

using economy::BarrierState;

const std::string kBarrier = Declared("Barrier");
const std::string kContinue = Declared("Barrier", "Blocked/Cleared/Continue");

// The text of an id in the language in use at the time of the call.
std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class RatingPlayTest : public PlayerFixture {
protected:
    RatingPlayTest() : PlayerFixture("kt-rating") {
        // Records the address in place of opening it and answers true, as if the page had opened.
        openUrl = [this](std::string url) {
            opened.push_back(std::move(url));
            return true;
        };
    }

    // Floors down to the first barrier, which has just cleared and waits for the player.
    state::Database ClearedSave() const {
        state::Database save = NewSave();
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[0];
        const int32_t step = configuration.kitchen.barrierStep;
        // With a step of 5 these are floors 0 to 4, and the next barrier is set at floor 10.
        for (int32_t floor = 0; floor < step; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{1, floor, 0.0});
        }
        restaurant.barrier.nextBarrierFloor = 2 * step;
        restaurant.barrier.state = BarrierState::Unlocked;
        return save;
    }

    // A start on a freshly cleared barrier, acknowledged; whether the popup came.
    bool AcknowledgeAClearedBarrier() {
        // The save is written anew on each call, so what the tests expect to be remembered, a
        // rating or the closes so far, has to outlast a replaced save.
        StoreSave(ClearedSave());
        Launch();
        EXPECT_FALSE(Shown(Declared("Rating"))) << "not before the player acknowledged";
        EXPECT_TRUE(Click(kContinue));
        Frames(1);
        return Shown(Declared("Rating"));
    }

    std::vector<std::string> opened;
};

TEST_F(RatingPlayTest, OfferedOnAClearedBarrierWithItsTextsAndGoneForGoodOnceRated) {
    for (const char* code : {"en", "zh"}) {
        SCOPED_TRACE(code);
        language = code;
        ASSERT_TRUE(AcknowledgeAClearedBarrier());
        const std::pair<std::string, std::string> texts[] = {{"Window/Title", "ratetitle"},
                                                             {"Window/Text", "ratetext"},
                                                             {"Window/Later/Caption", "ratelater"},
                                                             {"Window/Rate/Caption", "ratenow"}};
        for (const auto& [path, id] : texts) {
            // Were the id missing and shown as it stands, the comparison below would match all the
            // same; this check rules that out.
            EXPECT_NE(Text(id), id) << "an id the table lacks";
            EXPECT_EQ(TextAt(Declared("Rating", path)), Text(id)) << path;
        }
        // Each language's round ends in one close, two in all, which is below the limit of three,
        // so the popup must still come for the rating below.
        game->BackKey();
        EXPECT_FALSE(Shown(Declared("Rating"))) << "the back key closes it";
    }
    language = "en";

    ASSERT_TRUE(AcknowledgeAClearedBarrier());
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(Click(Declared("Rating", "Window/Rate")));
    EXPECT_FALSE(Shown(Declared("Rating")));
    EXPECT_EQ(opened, std::vector<std::string>{app::RatingView::kMarketUrl});

    // The barrier is cleared and acknowledged just as before, so only the rating can keep the
    // popup away.
    EXPECT_FALSE(AcknowledgeAClearedBarrier()) << "rated players are not asked again";
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RatingPlayTest, ClosedThreeTimesItIsNotOfferedAgain) {
    // Both buttons that close without rating are used, so the limit has to count them together:
    // Later, Close, Later makes three.
    const std::vector<std::string> closes = {Declared("Rating", "Window/Later"),
                                             Declared("Rating", "Window/Close"),
                                             Declared("Rating", "Window/Later")};
    for (const std::string& close : closes) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(AcknowledgeAClearedBarrier());
        ASSERT_TRUE(Click(close));
        EXPECT_FALSE(Shown(Declared("Rating")));
    }
    EXPECT_FALSE(AcknowledgeAClearedBarrier());
    // Closing must not lead to the store page.
    EXPECT_TRUE(opened.empty());
}

}  // namespace

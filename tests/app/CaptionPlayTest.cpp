// Captions the game scene takes from caption components rather than from its builders: the
// not-enough-cash warning's title (the window a purchase opens when the cash is short), and the
// assign and unassign buttons of each manager card.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Declared.h"
#include "PlayerFixture.h"
#include "localization/NOLTLocalization.h"

namespace {

using economy::Location;

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class CaptionPlayTest : public PlayerFixture {
protected:
    CaptionPlayTest() : PlayerFixture("kt-captions") {}
};

// Captions the game scene takes from caption components: the warning's title, and the assign
// and unassign buttons of each manager card, indented past the icon on the button.
TEST_F(CaptionPlayTest, TheWarningTitleAndTheManagerCardCaptionsComeFromTheirComponents) {
    state::Database save = NewSave();
    save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    save.cash = 0.0;
    state::ManagerProfile waiting;
    waiting.location = Location::Restaurant;
    save.restaurant[0].profile.push_back(waiting);
    save.restaurant[0].restaurantRecruitment = 1;
    for (const char* code : {"en", "zh"}) {
        SCOPED_TRACE(code);
        language = code;
        StoreSave(save);
        Launch();

        ASSERT_TRUE(Click(Declared("Restaurant", "Upgrade")));
        ASSERT_TRUE(Click(Declared("RestaurantPopup", "Window/Upgrade")));
        EXPECT_EQ(Current().restaurant.level, 1) << "nothing bought without the cash";
        ASSERT_TRUE(Shown(Declared("NotEnoughCash"))) << "the refusal says why";
        ASSERT_TRUE(Click(Declared("RestaurantPopup", "Window/Close")));
        EXPECT_EQ(TextAt(Declared("NotEnoughCash", "Window/Title")), Text("notenoughcoin"));
        EXPECT_NE(Text("notenoughcoin"), "notenoughcoin");
        ASSERT_TRUE(Click(Declared("NotEnoughCash", "Window/Shop")));
        EXPECT_FALSE(Shown(Declared("NotEnoughCash")));
        EXPECT_TRUE(Shown(Declared("Shop"))) << "the shop sells cash";
        game->BackKey();

        ASSERT_TRUE(Click(Declared("Restaurant", "Manager") + "/Empty"));
        const std::string list = Declared("ManagerPopup", "Window/List/Cards");
        const std::string card = list + "/" + At(list).Child(0)->Name();
        EXPECT_EQ(TextAt(card + "/Waiting/Assign/Caption"), "   " + Text("assignmanager"));
        EXPECT_EQ(TextAt(card + "/Seated/Unassign/Caption"), "   " + Text("unassignmanager"));
        EXPECT_EQ(TextAt(card + "/Waiting/Sell/Caption"), Text("sell"));
    }
}

}  // namespace

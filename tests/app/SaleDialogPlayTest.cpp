// The manager sale dialog, played on the real game scene: its offers stand centred under the
// window whether one or both of them are shown.

#include <gtest/gtest.h>

#include <string>

#include "Declared.h"
#include "PlayerFixture.h"
#include "economy/Enumerations.h"
#include "engine/Button.h"

namespace {

using economy::Location;

const std::string kScreen = Declared("ManagerPopup");
const std::string kDialog = Declared("SellManagerPopup", "Window");

class SaleDialogPlayTest : public PlayerFixture {
protected:
    SaleDialogPlayTest() : PlayerFixture("kt-sale") {}

    // Opens the sale dialog of the waiting manager whose price reads `price`. The cards share
    // one name: each card's own button is pressed.
    ::testing::AssertionResult OpenSaleOf(const std::string& price) {
        engine::Node& cards = At(Declared("ManagerPopup", "Window/List/Cards"));
        for (int i = 0; i < cards.ChildCount(); ++i) {
            engine::Node& card = *cards.Child(i);
            engine::Node* sell = card.Find("Waiting/Sell");
            auto* button = sell ? sell->GetComponent<engine::Button>() : nullptr;
            if (!card.IsShown() || !button || !button->Click()) {
                continue;
            }
            if (TextAt(Declared("SellManagerPopup", "Window/Price")) == price) {
                return ::testing::AssertionSuccess();
            }
            Click(Declared("SellManagerPopup", "Window/Close"));
        }
        return ::testing::AssertionFailure() << "no manager hired for " << price;
    }

    // How far an offer stands from the middle of the dialog, across.
    float FromMiddle(const std::string& offer) {
        return At(kDialog + "/" + offer).WorldPosition().x - At(kDialog).WorldPosition().x;
    }
};

TEST_F(SaleDialogPlayTest, TheOffersStandCentredWhetherOneOrBothShow) {
    state::Database save = NewSave();
    save.restaurant[0].kitchen.push_back(state::KitchenData{1, 0, 0.0});
    save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    state::ManagerProfile byVideo;
    byVideo.location = Location::Kitchen;
    byVideo.price = 0.0;
    state::ManagerProfile bought = byVideo;
    bought.price = 500.0;
    save.restaurant[0].profile = {byVideo, bought};
    save.restaurant[0].kitchenRecruitment = 2;
    StoreSave(save);
    Launch();
    ASSERT_TRUE(Click(DeclaredCopy("KitchenFloor", "Floor1", "Manager") + "/Empty"));
    // Hired by video: the half price is all there is, in the middle.
    ASSERT_TRUE(OpenSaleOf("0"));
    ASSERT_FALSE(Shown(Declared("SellManagerPopup", "Window/SellFull")));
    ASSERT_TRUE(Shown(Declared("SellManagerPopup", "Window/SellHalf")));
    EXPECT_FLOAT_EQ(FromMiddle("SellHalf"), 0.0f);
    ASSERT_TRUE(Click(Declared("SellManagerPopup", "Window/Close")));

    // Bought: the two offers side by side, as far left and right of the middle.
    ASSERT_TRUE(OpenSaleOf("500"));
    ASSERT_TRUE(Shown(Declared("SellManagerPopup", "Window/SellFull")));
    ASSERT_TRUE(Shown(Declared("SellManagerPopup", "Window/SellHalf")));
    EXPECT_LT(FromMiddle("SellHalf"), 0.0f);
    EXPECT_FLOAT_EQ(FromMiddle("SellHalf"), -FromMiddle("SellFull"));
    ASSERT_TRUE(Click(Declared("SellManagerPopup", "Window/Close")));

    // And alone again for the next manager hired by video.
    ASSERT_TRUE(OpenSaleOf("0"));
    EXPECT_FLOAT_EQ(FromMiddle("SellHalf"), 0.0f);
}

}  // namespace

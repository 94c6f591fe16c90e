// What is on its way when the player closes the game is kept: a lump sum paid through the coin
// burst (offline earnings collected or doubled, cash bought in the shop) is the player's cash
// from the tap on, whether the coins have landed or not.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "advertisement/AdsControl.h"
#include "economy/GameUtilities.h"
#include "production/CoinItem.h"
#include "rewards/ShopManager.h"

namespace {

using Currencies = economy::GameUtilities::Currencies;

const std::string kOffline = "/Popups/OfflinePopup";
const std::string kCash = "/HUD/Cash/Value";

// Away long enough for the popup, and a gain that ten coins cannot share evenly.
constexpr std::chrono::seconds kAway{3607};
constexpr double kIdleIncome = 3.0;

class InFlightPlayTest : public PlayerFixture {
protected:
    InFlightPlayTest() : PlayerFixture("kt-in-flight") {}

    // One floor and no managers, so nothing earns while a test watches; the idle income is
    // the saved one, which only offline earnings read.
    state::Database QuietSave(std::chrono::seconds away) {
        state::Database save = NewSave();
        save.cash = 5000.0;
        save.diamond = 100;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[0];
        restaurant.kitchen.push_back(state::KitchenData{1, 0, 0.0});
        restaurant.idleCash = kIdleIncome;
        restaurant.dateTime = engine::TimeText::Format(clock.Now() - away);
        return save;
    }

    std::vector<const production::CoinItem*> FlyingCoins() {
        std::vector<const production::CoinItem*> flying;
        for (const production::CoinItem* coin :
             game->Scene().Root().GetComponentsInChildren<production::CoinItem>()) {
            if (coin->movement && coin->GetNode().IsShownInHierarchy()) {
                flying.push_back(coin);
            }
        }
        return flying;
    }

    void ExpectCash(double cash) {
        EXPECT_EQ(Record().cash, cash);
        EXPECT_EQ(TextAt(kCash), Currencies::Convert(cash));
    }
};

enum class Payout { Collect, Double, Shop };
enum class Ending { QuitWhileTheCoinsFly, QuitAfterTheyLand };

struct LumpCase {
    const char* name;
    Payout payout;
    Ending ending;
};

TEST_F(InFlightPlayTest, ALumpSumIsTheCashFromTheTapOnAndCountsOnceWhenTheCoinsLand) {
    const int32_t counted =
        std::min(static_cast<int32_t>(kAway.count()), configuration.general.maxOfflineTime);
    const double gain = kIdleIncome * counted;
    for (const LumpCase& c : {
             LumpCase{"collected, quit at once", Payout::Collect, Ending::QuitWhileTheCoinsFly},
             LumpCase{"collected, coins landed", Payout::Collect, Ending::QuitAfterTheyLand},
             LumpCase{"doubled, quit at once", Payout::Double, Ending::QuitWhileTheCoinsFly},
             LumpCase{"doubled, coins landed", Payout::Double, Ending::QuitAfterTheyLand},
             LumpCase{"bought, quit at once", Payout::Shop, Ending::QuitWhileTheCoinsFly},
             LumpCase{"bought, coins landed", Payout::Shop, Ending::QuitAfterTheyLand},
         }) {
        SCOPED_TRACE(c.name);
        StoreSave(QuietSave(c.payout == Payout::Shop ? std::chrono::seconds(0) : kAway));
        Launch();
        const double before = Record().cash;
        double amount = 0.0;
        switch (c.payout) {
            case Payout::Collect:
                ASSERT_TRUE(Shown(kOffline));
                amount = gain;
                ASSERT_TRUE(Click(kOffline + "/Window/Collect"));
                break;
            case Payout::Double: {
                ASSERT_TRUE(Shown(kOffline));
                amount = 2.0 * gain;
                auto* ads = advertisement::AdsControl::Instance();
                ASSERT_NE(ads, nullptr);
                ASSERT_TRUE(PlayUntil([&] { return ads->GetRewardAvailable(); }, 60.0));
                ASSERT_TRUE(Click(kOffline + "/Window/Double"));
                ASSERT_TRUE(PlayUntil([&] { return !Shown(kOffline); }, 60.0));
                break;
            }
            case Payout::Shop: {
                auto* shop = game->Scene().Root().GetComponentInChildren<rewards::ShopManager>();
                ASSERT_NE(shop, nullptr);
                amount = shop->GetInstantCash() * shop->coinProduct.at(0).value;
                ASSERT_TRUE(Click("/BottomBar/Shop/Button"));
                ASSERT_TRUE(Click("/Popups/Shop/Window/List/Content/Sections/Coins/Coin1/Buy"));
                ASSERT_TRUE(Click("/Popups/Confirm/Window/Apply"));
                break;
            }
        }
        ASSERT_GT(amount, 0.0);
        // The whole sum, at once, on the balance and on the HUD, while the coins still fly.
        ASSERT_FALSE(FlyingCoins().empty());
        ExpectCash(before + amount);

        if (c.ending == Ending::QuitWhileTheCoinsFly) {
            Frames(1);
            ASSERT_FALSE(FlyingCoins().empty());
        } else {
            ASSERT_TRUE(PlayUntil([&] { return FlyingCoins().empty(); }, 10.0));
            ExpectCash(before + amount);
        }
        Restart();
        ExpectCash(before + amount);
        Play(3.0);
        ExpectCash(before + amount);
    }
}
}  // namespace

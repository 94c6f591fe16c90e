/*
 * Checks what the shop shows, what it sells for diamonds and which packs it still offers. A
 * purchase has two steps: BuyCoin or BuyBoost checks the diamonds and opens a dialog, and Confirm
 * checks them again, takes the price and delivers. Coin products pay into database.cash, while
 * boosts go through the inventory into database.item. Tests change the save and the product lists
 * before calling Start, which starts the game and then the shop, because the shop fills its labels
 * and hides owned packs at that point.
 */
#include "rewards/ShopManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BoostFixture.h"
#include "economy/GameProcess.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/ScrollView.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "rewards/Inventory.h"

namespace {

using rewards::ShopManager;
using rewards_test::BoostFixture;
using state::Item;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// A game with the shop of a small catalogue, every label on a node of its own under /Shop,
// and the game's inventory, started.
class ShopManagerTest : public BoostFixture {
protected:
    // Builds the shop without starting it, which leaves each test room to change the save or the
    // products before Start.
    ShopManagerTest() {
        game->process = &process;
        auto& sound = shell::SoundManager::Instance();
        // The purchase tests expect these two sounds by name, next to "Popup" and "Notification".
        for (const char* name : {"Purchased", "Collect"}) {
            sound.soundtrack.push_back({1.0f, std::make_shared<const engine::AudioClip>(
                                                  *shell::SoundSynth::Effect(name))});
        }

        // Ties the inventory to the saved list, where the tests look for bought boosts.
        inventory->Start(database.item);

        engine::Node& screen = scene.Root().AddChild("Shop");
        shop = &screen.AddComponent<ShopManager>();
        shop->targetPopup = &screen;
        screen.Hide();
        // Multiple of the instant cash, price in diamonds, then the price label and the value
        // label.
        shop->coinProduct = {{1, 10, Label("Coin1Price"), Label("Coin1Value")},
                             {10, 25, Label("Coin2Price"), Label("Coin2Value")}};
        // Duration in seconds, multiplier, price in diamonds, then the price label and the value
        // label.
        shop->boostProduct = {{3600, 2, 20, Label("Boost1Price"), Label("Boost1Value")},
                              {43200, 2, 30, Label("Boost2Price"), Label("Boost2Value")}};
        // Here the value label comes before the price label, the other way round from the coin and
        // boost rows.
        shop->diamondProduct = {{"d100", 100, 0.99f, Label("DiamondValue"), Label("DiamondPrice")}};
        shop->packProduct = {{"onlinepack", 4.99f, Label("OnlinePrice"), &Panel("Online")},
                             {"offlinepack", 2.99f, Label("OfflinePrice"), &Panel("Offline")}};
        shop->packHeader = &Panel("PackHeader");
    }

    // Each call adds a new node under Shop, so a name should be used once. The Shop node must
    // already be in the scene, as the result of Find is not checked.
    engine::Label* Label(const std::string& name) {
        return &scene.Root().Find("Shop")->AddChild(name).AddComponent<engine::Label>();
    }
    engine::Node& Panel(const std::string& name) {
        return scene.Root().Find("Shop")->AddChild(name);
    }
    // Looks the label up by its path, and the name must be one created through Label().
    std::string ShopText(const std::string& name) {
        return scene.Find("/Shop/" + name)->GetComponent<engine::Label>()->Text();
    }
    bool ShopShown(const std::string& name) { return scene.Find("/Shop/" + name)->IsShown(); }

    // The order matters: the diamonds and the income go into the save first, then the game starts,
    // and the shop comes last because its coin labels depend on the income.
    void Start(int32_t diamonds, double idleCash = 0.0) {
        database.diamond = diamonds;
        Current().idleCash = idleCash;
        StartGame();
        shop->Start();
    }

    bool DialogOpen() { return notices->confirm.IsShown(); }
    std::string DialogText() { return notices->Question(); }
    // May be called with no dialog open; the refused purchases do so and expect that nothing is
    // bought.
    void Confirm() { shell::Notification::Instance().Apply(); }
    bool ToastShown() { return notices->toast.IsShown(); }

    economy::GameProcess process{configuration};
    ShopManager* shop = nullptr;
};

TEST_F(ShopManagerTest, LabelsShowEveryProductAsTheStoreWouldWriteIt) {
    Start(0);
    EXPECT_EQ(ShopText("Coin1Price"), "10");
    EXPECT_EQ(ShopText("Coin2Value"), "10K");  // 10 x the base instant cash of 1000
    EXPECT_EQ(ShopText("Boost1Value"), "+1h");
    EXPECT_EQ(ShopText("Boost2Value"), "+12h");
    EXPECT_EQ(ShopText("Boost2Price"), "30");
    EXPECT_EQ(ShopText("DiamondValue"), "+100");
    EXPECT_EQ(ShopText("DiamondPrice"), "$0.99");
    EXPECT_EQ(ShopText("OnlinePrice"), "$4.99");
    EXPECT_EQ(ShopText("OfflinePrice"), "$2.99");
}

// Diamonds exactly at the price buy and leave none; one short shows the toast and asks
// nothing.
struct PurchaseCase {
    const char* name;
    // Chooses the list that index points into: coinProduct when true, boostProduct when false.
    bool coin;
    int32_t index;
    int32_t diamonds;
    bool bought;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes. The names may hold spaces because they are not used as test names.
void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.name;
}

class ShopPurchaseTest : public ShopManagerTest,
                         public testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseTest, AtExactlyThePriceOrOneShort) {
    const PurchaseCase& c = GetParam();
    Start(c.diamonds);
    const double cashBefore = database.cash;
    // The price is checked here for the first time, so with too few diamonds the toast appears in
    // place of the dialog.
    c.coin ? shop->BuyCoin(c.index) : shop->BuyBoost(c.index);
    EXPECT_EQ(DialogOpen(), c.bought);
    EXPECT_EQ(ToastShown(), !c.bought);
    // Also run after a refusal, to show that agreeing then has nothing to carry out.
    Confirm();

    EXPECT_EQ(database.diamond, c.bought ? 0 : c.diamonds);
    const bool cashCame = database.cash != cashBefore;
    const bool itemCame = !database.item.empty();
    EXPECT_EQ(c.coin ? cashCame : itemCame, c.bought);
    // The other kind of goods must not arrive: a coin product adds no item, and a boost adds no
    // cash.
    EXPECT_FALSE(c.coin ? itemCame : cashCame);
    if (c.bought) {
        // "Popup" belongs to the dialog opening and "Purchased" to the confirmed sale.
        EXPECT_THAT(Sounds(), ElementsAre("Popup", "Purchased"));
    } else {
        EXPECT_EQ(Toast(), "Not enough diamonds!");
        EXPECT_THAT(Sounds(), ElementsAre("Notification"));
    }
}

// Coin product 1 costs 25 and boost 0 costs 20, so each pair sits on both sides of its price.
INSTANTIATE_TEST_SUITE_P(Cases, ShopPurchaseTest,
                         testing::Values(PurchaseCase{"coin at its price", true, 1, 25, true},
                                         PurchaseCase{"coin one short", true, 1, 24, false},
                                         PurchaseCase{"boost at its price", false, 0, 20, true},
                                         PurchaseCase{"boost one short", false, 0, 19, false}));

TEST_F(ShopManagerTest, TheDialogNamesThePriceAndCancellingBuysNothing) {
    Start(100);
    shop->BuyCoin(1);
    EXPECT_EQ(DialogText(), "Buy this for 25 diamonds?");
    EXPECT_THAT(Sounds(), ElementsAre("Popup"));
    // All 100 diamonds are still there afterwards, so opening the dialog takes nothing in advance.
    shell::Notification::Instance().Cancel();
    EXPECT_EQ(database.diamond, 100);
    EXPECT_EQ(database.cash, configuration.general.startCash);
}

// Something else spent diamonds while the dialog was open: the purchase is refused then.
TEST_F(ShopManagerTest, DiamondsSpentWhileTheDialogWaitedAreCheckedAgain) {
    Start(20);
    shop->BuyBoost(0);
    // SetDiamond takes a change, not a new balance: 20 - 1 = 19, one short of the price of 20.
    game->SetDiamond(-1);
    Confirm();
    EXPECT_EQ(database.diamond, 19);
    EXPECT_THAT(database.item, IsEmpty());
    EXPECT_EQ(Toast(), "Not enough diamonds!");
}

// The amount is the instant cash of the moment of confirmation times the product's value.
struct CoinCase {
    double idleAtOpen;
    double idleAtConfirm;
    int32_t index;
    // Expected text when the shop opens, worked out from idleAtOpen, while paid follows
    // idleAtConfirm.
    std::string label;
    double paid;
};
void PrintTo(const CoinCase& c, std::ostream* out) {
    *out << "idle " << c.idleAtOpen << " then " << c.idleAtConfirm << ", product " << c.index;
}

class ShopCoinTest : public ShopManagerTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(ShopCoinTest, PaysItsMultipleOfTheInstantCash) {
    const CoinCase& c = GetParam();
    Start(100, c.idleAtOpen);
    // Opening the shop writes the label from the income of that moment.
    shop->ShowPopup(true);
    EXPECT_EQ(ShopText(c.index == 0 ? "Coin1Value" : "Coin2Value"), c.label);
    const double before = database.cash;
    shop->BuyCoin(c.index);
    // Changes the income between the question and the answer. In the row from 2.5 to 100.0 the
    // label still says "9K", but 100 x 3600 = 360000 is paid.
    Current().idleCash = c.idleAtConfirm;
    Confirm();
    EXPECT_EQ(database.cash - before, c.paid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShopCoinTest,
    testing::Values(CoinCase{0.0, 0.0, 1, "10K", 10 * 1000.0},  // no idle income: the base
                    CoinCase{2.5, 2.5, 1, "90K", 10 * 9000.0},  // an hour of 2.5/s
                    // The income rose before the player agreed.
                    CoinCase{2.5, 100.0, 0, "9K", 360000.0},
                    // An hour of it rounds to nothing: the base again.
                    CoinCase{0.0001, 0.0001, 0, "1K", 1000.0}));

TEST_F(ShopManagerTest, OpeningRedrawsTheCoinAmountsForTheIncomeOfNow) {
    Start(0);
    EXPECT_EQ(ShopText("Coin1Value"), "1K");
    // A new income alone does not touch the label; ShowPopup(true) rewrites it, and 1.0 x 3600 x 1
    // becomes "3.6K".
    Current().idleCash = 1.0;
    shop->ShowPopup(true);
    EXPECT_TRUE(scene.Find("/Shop")->IsShown());
    EXPECT_EQ(ShopText("Coin1Value"), "3.6K");
    EXPECT_THAT(Sounds(), ElementsAre("Popup"));
    shop->ShowPopup(false);
    EXPECT_FALSE(scene.Find("/Shop")->IsShown());
}

TEST_F(ShopManagerTest, BoughtItemsGoToTheInventoryByKind) {
    Start(1000);
    // The two purchases of product 0 share one entry with a count of 2, and product 1 gets its own
    // because its duration differs.
    for (int32_t index : {0, 0, 1}) {
        shop->BuyBoost(index);
        Confirm();
    }
    EXPECT_THAT(database.item, ElementsAre(Item{3600, 2, 2}, Item{43200, 2, 1}));
    EXPECT_EQ(database.diamond, 1000 - 20 - 20 - 30);
    // Bought, not started.
    EXPECT_EQ(boosts->totalEffective, 1);
}

TEST_F(ShopManagerTest, BoughtCashIsCreditedAtOnceAndShownFlyingToItsLabel) {
    engine::Random random{3};
    engine::Node& coins = scene.Root().AddChild("Coins");
    auto& pool = coins.AddComponent<production::CoinItemPool>(loop.Tasks(), random);
    pool.coinParent = &coins;
    pool.coinPrefab = engine::Template("Coin", [](engine::Node& view) {
        view.AddComponent<production::CoinItem>().movementSpeed = 8.0f;
    });
    engine::Node& target = scene.Root().AddChild("CashLabel");
    target.position = {60, 40, 0};
    shop->coinItemPool = &pool;
    shop->coinTargetLabel = &target;

    // Exactly the price of coin product 0, which pays 1 x 1000 without idle income.
    Start(10);
    const double before = database.cash;
    shop->BuyCoin(0);
    Confirm();
    EXPECT_EQ(database.cash - before, 1000.0);
    // "Collect" comes from the coins setting off and is heard before the sale is reported.
    EXPECT_THAT(Sounds(), ElementsAre("Popup", "Collect", "Purchased"));
    Frames(1);
    EXPECT_NE(coins.GetComponentInChildren<production::CoinItem>(), nullptr);
    // Leaves the coins time to fly on; the difference must still be 1000, so their arrival adds
    // nothing.
    Frames(200);
    EXPECT_EQ(database.cash - before, 1000.0);
}

// A pack the save owns loses its panel, the heading goes with the last one, and the online
// pack multiplies the income from the start.
struct PackCase {
    std::vector<std::string> owned;
    bool online;
    bool offline;
    // The heading stays for as long as one pack of the shop's own list is unsold.
    bool header;
    int32_t multiplier;
};
void PrintTo(const PackCase& c, std::ostream* out) {
    *out << "owned " << testing::PrintToString(c.owned);
}

class ShopPackTest : public ShopManagerTest, public testing::WithParamInterface<PackCase> {};

TEST_P(ShopPackTest, OwnedPacksHideTheirPanelsAndTheOnlinePackBoosts) {
    const PackCase& c = GetParam();
    // Must be set before Start, where the owned ids decide which panels are hidden and whether the
    // income is doubled.
    database.nonConsume = c.owned;
    Start(0);
    EXPECT_EQ(ShopShown("Online"), c.online);
    EXPECT_EQ(ShopShown("Offline"), c.offline);
    EXPECT_EQ(ShopShown("PackHeader"), c.header);
    EXPECT_EQ(boosts->totalEffective, c.multiplier);
}

// The order of the owned ids makes no difference: the row with both packs lists them the other way
// round from the shop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopPackTest,
    testing::Values(PackCase{{}, true, true, true, 1},
                    PackCase{{"onlinepack"}, false, true, true, 2},
                    PackCase{{"offlinepack"}, true, false, true, 1},
                    PackCase{{"offlinepack", "onlinepack"}, false, false, false, 2},
                    // Two ids, but one is no pack of the list: the online pack is still sold.
                    PackCase{{"offlinepack", "starterpack"}, true, false, true, 1}));

TEST_F(ShopManagerTest, RealMoneyProductsGrantAndShowNothing) {
    Start(5);
    // All three indexes are valid, so it is not the range check that keeps these calls from doing
    // anything.
    shop->BuyDiamond(0);
    shop->BuyPack(0);
    shop->BuyPack(1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(ToastShown());
    EXPECT_EQ(database.diamond, 5);
    EXPECT_THAT(database.nonConsume, IsEmpty());
    EXPECT_THAT(Sounds(), IsEmpty());
}

TEST_F(ShopManagerTest, UnknownProductsAndNegativePricesSellNothing) {
    // Becomes coin product 2, so the loop below meets the negative price there, while 2 is already
    // past the end of the boosts. Taking a price of -5 would raise the diamonds from 5 to 10. The
    // null labels also require Start to pass over products without labels.
    shop->coinProduct.push_back({1, -5, nullptr, nullptr});
    Start(5);
    for (int32_t index : {-1, 2, 99}) {
        shop->BuyCoin(index);
        shop->BuyBoost(index);
    }
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(database.diamond, 5);
    // Other sounds are allowed here; only that of a completed sale is ruled out.
    EXPECT_THAT(Sounds(), Not(Contains("Purchased")));
}

// A list 1000 tall in a 400 view: a section lands sectionOffset below the view's top, as far
// as the list's ends allow.
TEST_F(ShopManagerTest, SectionButtonsScrollTheirSectionIntoView) {
    engine::Node& view = scene.Root().AddChild("List");
    view.size = {440, 400};
    auto& scroll = view.AddComponent<engine::ScrollView>();
    engine::Node& content = view.AddChild("Content");
    content.size = {440, 1000};
    scroll.content = &content;
    shop->shopRectransform = &scroll;
    shop->sectionOffset = 30;
    struct Case {
        float depth;  // from the content's top
        float offset;
    };
    // The offset is the depth less 30, kept between 0 and 1000 - 400 = 600. Depth 430 gives 400
    // and 250 gives 220, while 20 would give -10 and stops at 0, and 900 would give 870 and stops
    // at 600.
    const Case cases[] = {{20, 0}, {430, 400}, {900, 600}, {250, 220}};
    for (const Case& c : cases) {
        engine::Node& section = content.AddChild("Section");
        // Positions count from the middle of the 1000 tall content, so its top is at -500 and
        // depth 20 becomes -480.
        section.position = {0, c.depth - 500, 0};
        shop->MoveToBoth(section);
        EXPECT_EQ(scroll.Offset().y, c.offset) << c.depth;
    }
}

}  // namespace

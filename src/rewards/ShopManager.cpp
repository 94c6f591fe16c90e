/*
 * Fills the shop's price lists and runs the purchases paid in diamonds. BuyCoin and BuyBoost look
 * a product up and give its price, a delivery method and its index to Purchase, which checks the
 * balance, asks for confirmation, checks again, takes the diamonds and then delivers. Coin
 * products are worth a multiple of the instant cash, so their amounts are worked out anew at each
 * opening and once more at delivery. The game manager and its database are looked up at each use
 * rather than kept.
 */
#include "rewards/ShopManager.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "economy/GameUtilities.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "localization/NOLTLocalization.h"
#include "production/CoinItemPool.h"
#include "rewards/Inventory.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace rewards {

namespace {

using economy::GameUtilities;

// A display price as the store would write it: the float's shortest form, 4.99 not 4.9899998.
std::string Dollars(float price) {
    char digits[32];
    // to_chars writes no terminator, so the text is cut at the end it returns. A price of 5.0
    // reads "$5", as trailing zeros are not written, and a failed conversion reads "$0".
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, price);
    return "$" + (error == std::errc() ? std::string(digits, end) : std::string("0"));
}

template <class T>
T* At(std::vector<T>& list, int32_t index) {
    // The sign is tested first because the cast would turn -1 into a huge index. The pointer
    // returned is good only while the vector stays unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

state::GameManager& ShopManager::Game() {
    return gameManager ? *gameManager : state::GameManager::Instance();
}

state::Database* ShopManager::Database() {
    return Game().database;
}

const economy::GameProcess* ShopManager::Process() {
    state::GameManager& game = Game();
    // The game's own process wins as soon as there is one. Otherwise one is built from the
    // configuration on first need and kept; with neither, the result is null and GetInstantCash
    // gives 0.
    if (game.process) {
        return game.process;
    }
    if (!ownProcess_ && game.configuration) {
        ownProcess_.emplace(*game.configuration);
    }
    return ownProcess_ ? &*ownProcess_ : nullptr;
}

void ShopManager::Start() {
    if (started_) {
        return;
    }
    // ShowPopup calls Start as well, so the lists are filled by the first opening at the latest,
    // and only once from here.
    started_ = true;
    ShowPacks();
    ShowDiamondProducts();
    ShowBoostProducts();
    ShowCoinProducts();
}

bool ShopManager::Owns(const PackProduct& pack) {
    const state::Database* database = Database();
    if (!database) {
        return false;
    }
    const std::vector<std::string>& owned = database->nonConsume;
    return std::find(owned.begin(), owned.end(), pack.id) != owned.end();
}

void ShopManager::ShowPacks() {
    // One pack not owned clears this, so an empty list hides the heading too. Without a database
    // Owns is false for each pack, and the prices and the heading stay.
    bool allOwned = true;
    for (PackProduct& pack : packProduct) {
        if (Owns(pack)) {
            if (pack.target) {
                pack.target->Hide();
            }
        } else {
            allOwned = false;
            GameUtilities::String::ToText(pack.priceLabel, Dollars(pack.price));
        }
    }
    // The heading goes with the last pack; a count of owned ids would be fooled by ids that
    // are not on the list.
    if (allOwned && packHeader) {
        packHeader->Hide();
    }
}

void ShopManager::RedrawTexts() {
    ShowCoinProducts();
    ShowDiamondProducts();
    ShowBoostProducts();
}

void ShopManager::ShowDiamondProducts() {
    for (const DiamondProduct& product : diamondProduct) {
        GameUtilities::String::ToText(product.priceLabel, Dollars(product.price));
        GameUtilities::String::ToText(product.valueLabel, "+" + std::to_string(product.value));
    }
}

void ShopManager::ShowBoostProducts() {
    for (const BoostProduct& product : boostProduct) {
        GameUtilities::String::ToText(product.valueLabel,
                                      "+" + Nolt::NOLTLocalization::getDuration(product.time));
        GameUtilities::String::ToText(product.priceLabel, std::to_string(product.price));
    }
}

void ShopManager::ShowCoinProducts() {
    const double instantCash = GetInstantCash();
    for (const CoinProduct& product : coinProduct) {
        GameUtilities::String::ToText(
            product.valueLabel, GameUtilities::Currencies::Convert(instantCash * product.value));
        GameUtilities::String::ToText(product.priceLabel, std::to_string(product.price));
    }
}

double ShopManager::GetInstantCash() {
    const state::Database* database = Database();
    double idleCash = 0.0;
    // The index comes from the save record, so it is checked against the list. Outside it the idle
    // cash counts as 0, and the process is still asked.
    if (database && database->targetRestaurant >= 0 &&
        static_cast<std::size_t>(database->targetRestaurant) < database->restaurant.size()) {
        idleCash =
            database->restaurant[static_cast<std::size_t>(database->targetRestaurant)].idleCash;
    }
    const economy::GameProcess* process = Process();
    return process ? process->GetInstantCash(idleCash) : 0.0;
}

void ShopManager::ShowPopup(bool value) {
    if (!value) {
        if (targetPopup) {
            targetPopup->Hide();
        }
        return;
    }
    Start();
    // Start does nothing after its first run, and the idle cash may have changed since, so the
    // coin amounts are refreshed on each opening.
    ShowCoinProducts();
    shell::Popup::Open(targetPopup, [this] { ShowPopup(false); });
}

void ShopManager::BuyCoin(int32_t index) {
    if (const CoinProduct* product = At(coinProduct, index)) {
        Purchase(product->price, &ShopManager::DeliverCoin, index);
    }
}

void ShopManager::BuyBoost(int32_t index) {
    const BoostProduct* product = At(boostProduct, index);
    // The inventory refuses an item without time or multiplier; it is not sold either.
    if (product && product->time > 0 && product->value > 0) {
        Purchase(product->price, &ShopManager::DeliverBoost, index);
    }
}

void ShopManager::BuyDiamond(int32_t) {}

void ShopManager::BuyPack(int32_t) {}

bool ShopManager::CanPay(int32_t price) {
    const state::Database* database = Database();
    return database && database->diamond >= price;
}

void ShopManager::RefuseForDiamonds() {
    shell::Notification::Instance().WarningWithSound(
        Nolt::NOLTLocalization::getString("noenoughd"));
}

void ShopManager::Purchase(int32_t price, void (ShopManager::*bought)(int32_t), int32_t index) {
    // A negative price would pay the player, and its negation can overflow.
    if (price < 0 || !Database()) {
        return;
    }
    // Checked before the dialog as well, so a player short of diamonds gets the warning and is not
    // asked to confirm.
    if (!CanPay(price)) {
        RefuseForDiamonds();
        return;
    }
    // The answer can come later, so the callback carries the price the dialog names and an index
    // that delivery looks up again, not a pointer into a list that may have changed. With 50
    // diamonds and a price of 30 the dialog opens; if 25 are spent meanwhile, the second check
    // finds 25 and nothing is taken or delivered.
    auto confirmed = [alive = std::weak_ptr<bool>(alive_), this, price, bought, index] {
        if (!alive.lock()) {
            return;
        }
        // The dialog may have waited while something else spent diamonds.
        if (!CanPay(price)) {
            RefuseForDiamonds();
            return;
        }
        // A change to the balance, not a new balance, hence the minus sign.
        Game().SetDiamond(-price);
        (this->*bought)(index);
        shell::SoundManager::Instance().Play("Purchased");
    };
    shell::Notification::Instance().Confirm(
        std::move(confirmed),
        Nolt::NOLTLocalization::getFormatted("dywtbt", {std::to_string(price)}) +
            Nolt::NOLTLocalization::getString("dywtbts"));
}

void ShopManager::DeliverCoin(int32_t index) {
    const CoinProduct* product = At(coinProduct, index);
    if (!product) {
        return;
    }
    // The idle income of the moment of confirmation, not of when the shop opened.
    const double amount = GetInstantCash() * product->value;
    // An instant cash of 200 and a product value of 5 pay 1000, either as flying coins or, without
    // pool or label, directly.
    if (coinItemPool && coinTargetLabel) {
        coinItemPool->Pool(*coinTargetLabel, amount);
    } else {
        Game().SetCash(amount);
    }
}

void ShopManager::DeliverBoost(int32_t index) {
    const BoostProduct* product = At(boostProduct, index);
    if (product) {
        // Sold one at a time. Add merges it into an entry with the same time and multiplier, so
        // buying a new kind twice gives one slot with a count of 2.
        Inventory::Instance().Add(state::Item{product->time, product->value, 1});
    }
}

void ShopManager::MoveToBoth(const engine::Node& section) {
    if (!shopRectransform || !shopRectransform->content) {
        return;
    }
    const engine::Node& content = *shopRectransform->content;
    // Measured from the content's top edge, in the content's own units.
    const float depth = content.PointToLocal(section.WorldPosition()).y + content.size.y / 2.0f;
    const engine::Vec2 offset = shopRectransform->Offset();
    // sectionOffset leaves that much room above the section, and the content's scale turns its
    // units into scroll distance. With a content height of 1000, a local y of -200 gives a depth
    // of 300; an offset of 50 and a scale of 0.5 then scroll to 125. The horizontal position is
    // kept.
    shopRectransform->ScrollTo({offset.x, (depth - sectionOffset) * content.scale.y});
}

}  // namespace rewards

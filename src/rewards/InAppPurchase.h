#pragma once
// Where a store would plug in: the catalogue and the calls a real-money purchase goes
// through. This edition sells nothing for money, so every call does nothing and the shop
// never makes one; it stays so that a store has one place to live.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace rewards {

class InAppPurchase : public engine::Component {
public:
    struct Products {
        std::string name;
        std::string price;
        std::string appStoreID;
        std::string googlePlayID;
    };

    void InitializePurchasing() {}
    bool IsInitialized() const { return false; }
    void BuyProductID(const std::string& productID, std::function<void()> buyDone);
    // No store, so no store's price text.
    std::string GetLocalizePrice(int index) const;
    void LoadLocalizePrice() {}
    void RestorePurchases() {}

    std::function<void()> purchased;
    std::vector<Products> products;
};

}  // namespace rewards

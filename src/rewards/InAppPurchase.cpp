#include "rewards/InAppPurchase.h"

namespace rewards {

// Nothing is bought, so `buyDone` never runs.
void InAppPurchase::BuyProductID(const std::string&, std::function<void()>) {}

std::string InAppPurchase::GetLocalizePrice(int) const {
    return {};
}

}  // namespace rewards

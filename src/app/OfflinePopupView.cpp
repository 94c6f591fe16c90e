#include "app/OfflinePopupView.h"

#include <string>
#include <string_view>

#include "app/CashFeedbackView.h"
#include "app/Layout.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "localization/OfflineString.h"
#include "production/CoinItemPool.h"
#include "rewards/OfflinePopup.h"

namespace app {

namespace {

using engine::Node;

constexpr float kButtonsY = 118.0f;
constexpr float kButtonX = 110.0f;
constexpr engine::Vec3 kBag{0, -44, 0};

}  // namespace

rewards::OfflinePopup& OfflinePopupView::Build(Node& popups, const engine::Clock& clock) {
    Node& layer = Widgets::PopupLayer(popups, "OfflinePopup");
    auto& popup = layer.AddComponent<rewards::OfflinePopup>(clock);
    popup.popup = &layer;

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    engine::Label& title = Widgets::Frame(window);
    auto& captions = window.AddComponent<localization::OfflineString>();
    captions.m_title = &title;
    captions.m_yEarn = &Widgets::Text(window, "YouEarn", {0, -122, 0}, {400, 30}, 22);
    captions.m_yEarn->wrapWidth = 400;
    BuildAmount(window, popup);
    BuildButtons(window, popup, captions);
    return popup;
}

production::CoinItemPool& OfflinePopupView::BuildCoins(rewards::OfflinePopup& popup,
                                                       Node& coinLayer, Node& cashTarget,
                                                       engine::TaskScheduler& tasks,
                                                       engine::Random& looks) {
    // The emitter sits at the bag; it only lends its place, so the popup may hide meanwhile.
    Node& window = *popup.popup->Find("Window");
    auto& coins = Widgets::Place(window, "Coins", kBag, {0, 0})
                      .AddComponent<production::CoinItemPool>(tasks, looks);
    coins.itemCount = 10;
    coins.randomRadius = 90.0f;
    coins.spawnDeltaTime = 0.06f;
    coins.coinParent = &coinLayer;
    // Every emitter shares the pool's coins, so they all come from the one coin template.
    coins.coinPrefab = CashFeedbackView::CoinTemplate();
    popup.coinItemPool = &coins;
    popup.targetCoinLabel = &cashTarget;
    return coins;
}

// The amount in gold under the bag, glowing on sun rays.
void OfflinePopupView::BuildAmount(Node& window, rewards::OfflinePopup& popup) {
    Widgets::Image(window, "Rays", "ui/reward_rays", {0, -40, 0}, {200, 200});
    Widgets::Image(window, "Bag", "icons/cash_bag", kBag, {104, 104});
    engine::Label& amount = Widgets::OutlinedText(window, "Amount", {0, 28, 0}, {380, 52}, 44);
    amount.color = Widgets::kGold;
    popup.offlineCash = &amount;
    popup.awayText = &Widgets::Text(window, "Away", {0, 66, 0}, {420, 22}, 17);
}

// Collect on the left; on the right the video offer with the doubled amount on its face and
// "watch video" under it.
void OfflinePopupView::BuildButtons(Node& window, rewards::OfflinePopup& popup,
                                    localization::OfflineString& captions) {
    Widgets::CaptionButton(window, "Collect", "ui/button_green", {-kButtonX, kButtonsY, 0},
                           [&popup] { popup.Collect(); })
        .SetText(Nolt::NOLTLocalization::getString("collect"));

    engine::Button& twice =
        Widgets::ImageButton(window, "Double", "ui/button_yellow", {kButtonX, kButtonsY, 0},
                             Layout::kWideButton, [&popup] { popup.DoubleReward(); });
    Node& face = twice.GetNode();
    Widgets::Image(face, "Video", "icons/video", {-62, 0, 0}, {40, 40});
    captions.m_2xMora = &Widgets::OutlinedText(face, "Caption", {18, -13, 0}, {124, 24}, 18);
    engine::Label& amount = Widgets::OutlinedText(face, "Amount", {18, 12, 0}, {124, 28}, 22);
    amount.color = Widgets::kGold;
    popup.rewardedCash = &amount;
    captions.m_wad =
        &Widgets::Text(window, "WatchAd", {kButtonX, kButtonsY + 50, 0}, {180, 24}, 16);
}

}  // namespace app

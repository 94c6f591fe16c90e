/*
 * Builds the offline-earnings layer and, in a separate step, the coin emitter for its payment.
 * Build() puts the OfflinePopup on the layer and binds its labels, bag and buttons; BuildCoins()
 * then needs that finished popup, because it finds the window through popup.popup and the starting
 * place through popup.bag. It completes the wiring by storing the emitter and the coins' target in
 * the popup.
 */
#include "app/OfflinePopupView.h"

#include "app/CashFeedbackView.h"
#include "app/Widgets.h"
#include "localization/OfflineString.h"
#include "production/CoinItemPool.h"
#include "rewards/OfflinePopup.h"

namespace app {

using engine::Node;

// The popup belongs to its layer under `popups`, so the returned reference outlasts the local
// Screens.
rewards::OfflinePopup& OfflinePopupView::Build(Node& popups, const engine::Clock& clock) {
    Screens shipped = Screens::Shipped();
    rewards::OfflinePopup& popup = Build(shipped, popups, clock);
    shipped.LogFault();
    return popup;
}

rewards::OfflinePopup& OfflinePopupView::Build(Screens& screens, Node& popups,
                                               const engine::Clock& clock) {
    Node& layer = screens.Build("OfflinePopup", popups);
    auto& popup = layer.AddComponent<rewards::OfflinePopup>(clock);
    // BuildCoins() reaches the window through this pointer, so it must be set before that call.
    popup.popup = &layer;
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::OfflineString>();
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_title)
                            .Field("youEarn", captions.m_yEarn)
                            .Field("offlineCash", popup.offlineCash)
                            .Field("awayText", popup.awayText)
                            .Field("bag", popup.bag)
                            .Field("doubleCaption", captions.m_2xMora)
                            .Field("rewardedCash", popup.rewardedCash)
                            .Field("watchAd", captions.m_wad)
                            .Action("collect", [&popup] { popup.Collect(); })
                            .Action("double", [&popup] { popup.DoubleReward(); }));
    return popup;
}

production::CoinItemPool& OfflinePopupView::BuildCoins(rewards::OfflinePopup& popup,
                                                       Node& coinLayer, Node& cashTarget,
                                                       engine::TaskScheduler& tasks,
                                                       engine::Random& looks) {
    // The emitter sits at the bag; it only lends its place, so the popup may hide meanwhile.
    Node& window = Widgets::WindowOf(*popup.popup);
    // Read once, at wiring time: a bag moved later does not take the emitter along. Without a
    // bound bag the emitter sits at the window's origin.
    const engine::Vec3 at = popup.bag ? popup.bag->position : engine::Vec3{};
    auto& coins = Widgets::Place(window, "Coins", at, {0, 0})
                      .AddComponent<production::CoinItemPool>(tasks, looks);
    coins.itemCount = 10;
    coins.randomRadius = 90.0f;
    coins.spawnDeltaTime = 0.06f;
    // The coins hang under a layer of their own, not under the popup's window, so hiding the popup
    // does not hide coins in flight.
    coins.coinParent = &coinLayer;
    // Every emitter shares the pool's coins, so they all come from the one coin template.
    coins.coinPrefab = CashFeedbackView::CoinTemplate();
    // Build() does not set these two fields; the popup gets its emitter and target here.
    popup.coinItemPool = &coins;
    popup.targetCoinLabel = &cashTarget;
    return coins;
}

}  // namespace app

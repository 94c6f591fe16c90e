#include "app/FreeDiamondsView.h"

#include <string>
#include <utility>

#include "app/Widgets.h"
#include "engine/Label.h"
#include "rewards/GetFreeCoin.h"
#include "state/GameManager.h"

namespace app {

using engine::Node;

rewards::GetFreeCoin& FreeDiamondsView::Build(Node& popups, Node& bottomBar,
                                              engine::TaskScheduler& tasks,
                                              const engine::Clock& clock, engine::WebClient& web,
                                              state::GameManager& game,
                                              std::optional<std::string> timeUrl) {
    Screens shipped = Screens::Shipped();
    rewards::GetFreeCoin& panel =
        Build(shipped, popups, bottomBar, tasks, clock, web, game, std::move(timeUrl));
    shipped.LogFault();
    return panel;
}

rewards::GetFreeCoin& FreeDiamondsView::Build(Screens& screens, Node& popups, Node& bottomBar,
                                              engine::TaskScheduler& tasks,
                                              const engine::Clock& clock, engine::WebClient& web,
                                              state::GameManager& game,
                                              std::optional<std::string> timeUrl) {
    Node& layer = screens.Build("FreeDiamonds", popups);
    auto& panel = layer.AddComponent<rewards::GetFreeCoin>(tasks, clock, web);
    panel.popup = &layer;
    panel.timeUrl = std::move(timeUrl);
    engine::Label* bonus = nullptr;
    screens.Bind(layer, ScreenBindings()
                            .Field("bonus", bonus)
                            .Field("claimButton", panel.freeCashButton)
                            .Field("videoButton", panel.watchAdsButton)
                            .Field("videoCaption", panel.watchAdsLabel)
                            .Field("remaining", panel.watchAdsRemaining)
                            .Action("close", [&panel] { panel.ShowPopup(false); })
                            .Action("claim", [&panel] { panel.GetFreeCash(); })
                            .Action("video", [&panel] { panel.WatchAdsFreeCash(); }));
    // The diamonds one reward gives.
    if (bonus) {
        const int amount = game.configuration ? game.configuration->freeCash.diamondBonus : 0;
        bonus->SetText("+" + std::to_string(amount));
    }
    BuildBarButton(bottomBar, panel);
    return panel;
}

// A round button with the gift and, while the daily claim waits, a badge at its corner.
void FreeDiamondsView::BuildBarButton(Node& bottomBar, rewards::GetFreeCoin& panel) {
    engine::Button& button = Widgets::RoundButton(bottomBar, "FreeDiamonds", "icons/gift",
                                                  kBarButton, [&panel] { panel.ShowPopup(true); });
    Widgets::RoundCaption(button.GetNode(), "bargift");
    Node& badge =
        Widgets::Image(button.GetNode(), "Badge", "ui/badge", {26, -26, 0}, {28, 28}).GetNode();
    badge.Hide();
    panel.notification.push_back(&badge);
}

}  // namespace app

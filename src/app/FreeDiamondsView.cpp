/*
 * Builds the free-diamonds layer, puts the reward component on it and joins the two: the screen's
 * named fields fill the component's pointers, and its actions call back into the component.
 * Claiming and timing are left to that component.
 */
#include "app/FreeDiamondsView.h"

#include <string>
#include <utility>

#include "engine/Label.h"
#include "rewards/GetFreeCoin.h"
#include "state/GameManager.h"

namespace app {

using engine::Node;

rewards::GetFreeCoin& FreeDiamondsView::Build(Screens& screens, Node& popups,
                                              engine::TaskScheduler& tasks,
                                              const engine::Clock& clock, engine::WebClient& web,
                                              state::GameManager& game,
                                              std::optional<std::string> timeUrl) {
    Node& layer = screens.Build("FreeDiamonds", popups);
    auto& panel = layer.AddComponent<rewards::GetFreeCoin>(tasks, clock, web);
    panel.popup = &layer;
    panel.timeUrl = std::move(timeUrl);
    engine::Label* bonus = nullptr;
    // Fills the pointers above, so `bonus` is of use only after this call. The actions hold the
    // panel by reference, and it lives on the same layer they are bound to.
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
        // Read once, at build: a diamondBonus of 20 shows "+20", no configuration shows "+0", and
        // later balancing changes don't reach the label.
        const int amount = game.configuration ? game.configuration->freeCash.diamondBonus : 0;
        bonus->SetText("+" + std::to_string(amount));
    }
    return panel;
}

}  // namespace app

#include "app/FreeDiamondsView.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "rewards/GetFreeCoin.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::Node;

constexpr engine::Vec2 kRewardButton{240.0f, 72.0f};
constexpr float kButtonY = 120.0f;
// The diamond cyan of the art, for the reward's amount.
constexpr engine::Color kDiamond{0.373f, 0.878f, 0.941f, 1.0f};

}  // namespace

rewards::GetFreeCoin& FreeDiamondsView::Build(Node& popups, Node& bottomBar,
                                              engine::TaskScheduler& tasks,
                                              const engine::Clock& clock, engine::WebClient& web,
                                              state::GameManager& game,
                                              std::optional<std::string> timeUrl) {
    Node& layer = Widgets::PopupLayer(popups, "FreeDiamonds");
    auto& panel = layer.AddComponent<rewards::GetFreeCoin>(tasks, clock, web);
    panel.popup = &layer;
    panel.timeUrl = std::move(timeUrl);

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    Widgets::Frame(window).SetText(Nolt::NOLTLocalization::getString("freediamonds"));
    Widgets::CloseButton(window, [&panel] { panel.ShowPopup(false); });
    BuildReward(window, game);
    BuildButtons(window, panel);
    BuildBarButton(bottomBar, panel);
    return panel;
}

// The diamonds one reward gives, on sun rays, and how to get them.
void FreeDiamondsView::BuildReward(Node& window, const state::GameManager& game) {
    Widgets::Image(window, "Rays", "ui/reward_rays", {0, -70, 0}, {200, 200});
    Widgets::Image(window, "Diamonds", "icons/diamond_pile", {0, -74, 0}, {104, 104});
    const int bonus = game.configuration ? game.configuration->freeCash.diamondBonus : 0;
    engine::Label& amount = Widgets::OutlinedText(window, "Bonus", {0, 4, 0}, {200, 48}, 40);
    amount.color = kDiamond;
    amount.SetText("+" + std::to_string(bonus));
    engine::Label& note = Widgets::Text(window, "Note", {0, 52, 0}, {400, 48}, 19);
    note.wrapWidth = 400;
    note.SetText(Nolt::NOLTLocalization::getString("freediamondsnote"));
}

// The claim and the video buttons share one place: the panel shows one of them.
void FreeDiamondsView::BuildButtons(Node& window, rewards::GetFreeCoin& panel) {
    engine::Button& claim =
        Widgets::ImageButton(window, "Claim", "ui/button_green", {0, kButtonY, 0}, kRewardButton,
                             [&panel] { panel.GetFreeCash(); });
    Widgets::Image(claim.GetNode(), "Gift", "icons/gift", {-78, -2, 0}, {44, 44});
    Widgets::OutlinedText(claim.GetNode(), "Caption", {22, -2, 0}, {160, 40}, 28)
        .SetText(Nolt::NOLTLocalization::getString("get"));
    panel.freeCashButton = &claim.GetNode();

    engine::Button& video =
        Widgets::ImageButton(window, "Video", "ui/button_yellow", {0, kButtonY, 0}, kRewardButton,
                             [&panel] { panel.WatchAdsFreeCash(); });
    Node& face = video.GetNode();
    panel.watchAdsButton = &face;
    // The video icon goes with the caption, the timer with the time left.
    engine::Label& caption = Widgets::OutlinedText(face, "Caption", {22, -2, 0}, {160, 40}, 24);
    caption.SetText(Nolt::NOLTLocalization::getString("watchad"));
    Widgets::Image(caption.GetNode(), "Icon", "icons/video", {-104, 0, 0}, {44, 44});
    panel.watchAdsLabel = &caption.GetNode();
    engine::Label& remaining = Widgets::OutlinedText(face, "Remaining", {22, -2, 0}, {160, 40}, 26);
    Widgets::Image(remaining.GetNode(), "Timer", "icons/timer", {-100, 0, 0}, {40, 40});
    remaining.GetNode().Hide();
    panel.watchAdsRemaining = &remaining;
    face.Hide();
}

// A round button with the gift and, while the daily claim waits, a badge at its corner.
void FreeDiamondsView::BuildBarButton(Node& bottomBar, rewards::GetFreeCoin& panel) {
    engine::Button& button = Widgets::RoundButton(bottomBar, "FreeDiamonds", "icons/gift",
                                                  kBarButton, [&panel] { panel.ShowPopup(true); });
    Widgets::RoundCaption(button.GetNode(), Nolt::NOLTLocalization::getString("bargift"));
    Node& badge =
        Widgets::Image(button.GetNode(), "Badge", "ui/badge", {26, -26, 0}, {28, 28}).GetNode();
    badge.Hide();
    panel.notification.push_back(&badge);
}

}  // namespace app

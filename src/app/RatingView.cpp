#include "app/RatingView.h"

#include <utility>

#include "app/Widgets.h"
#include "engine/Label.h"
#include "localization/NOLTLocalization.h"
#include "shell/Rating.h"

namespace app {

namespace {

using engine::Node;

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

}  // namespace

shell::Rating& RatingView::Build(Node& popups, int index, OpenUrl openUrl) {
    Node& layer = Widgets::PopupLayer(popups, "Rating");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    auto& rating = layer.AddComponent<shell::Rating>();
    rating.popup = &layer;
    rating.marketURL = kMarketUrl;
    rating.openUrl = std::move(openUrl);

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    Widgets::Frame(window).SetText(Text("ratetitle"));
    Widgets::CloseButton(window, [&rating] { rating.Close(); });
    Widgets::Image(window, "Icon", "ui/app_icon", {0, -104, 0}, {96, 96});
    constexpr float kStarPitch = 52.0f;
    for (int star = 0; star < 5; ++star) {
        Widgets::Image(window, "Star" + std::to_string(star + 1), "icons/star",
                       {(static_cast<float>(star) - 2.0f) * kStarPitch, -16, 0}, {44, 44});
    }
    engine::Label& request = Widgets::Text(window, "Text", {0, 56, 0}, {380, 70}, 21);
    request.wrapWidth = 380;
    request.SetText(Text("ratetext"));

    const float buttonsY = kWindow.y / 2 - 56;
    Widgets::CaptionButton(window, "Later", "ui/button_blue", {-100, buttonsY, 0}, [&rating] {
        rating.Close();
    }).SetText(Text("ratelater"));
    Widgets::CaptionButton(window, "Rate", "ui/button_green", {100, buttonsY, 0}, [&rating] {
        rating.Rate();
    }).SetText(Text("ratenow"));
    return rating;
}

}  // namespace app

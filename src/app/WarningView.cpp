#include "app/WarningView.h"

#include <utility>

#include "app/Widgets.h"
#include "engine/Label.h"
#include "localization/NOLTLocalization.h"
#include "localization/WarningString.h"

namespace app {

using engine::Node;

Node& WarningView::Build(Node& popups, int index, std::function<void()> openShop) {
    Node& layer = Widgets::PopupLayer(popups, "NotEnoughCash");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    auto& captions = window.AddComponent<localization::WarningString>();
    captions.m_title = &Widgets::Frame(window);
    Widgets::CloseButton(window, [&layer] { layer.Hide(); });
    Widgets::Image(window, "Icon", "icons/cash_bag", {0, -44, 0}, {88, 88});
    engine::Label& hint = Widgets::Text(window, "Text", {0, 38, 0}, {380, 56}, 21);
    hint.wrapWidth = 380;
    hint.SetText(Nolt::NOLTLocalization::getString("notenoughcoinnote"));
    Widgets::CaptionButton(window, "Shop", "ui/button_green", {0, kWindow.y / 2 - 56, 0},
                           [&layer, openShop = std::move(openShop)] {
                               layer.Hide();
                               if (openShop) {
                                   openShop();
                               }
                           })
        .SetText(Nolt::NOLTLocalization::getString("shop"));
    return layer;
}

}  // namespace app

#include "app/WarningView.h"

#include <utility>

#include "localization/WarningString.h"

namespace app {

engine::Node& WarningView::Build(Screens& screens, engine::Node& popups, int index,
                                 std::function<void()> openShop) {
    engine::Node& layer = screens.Build("NotEnoughCash", popups, index);
    engine::Node& window = layer.Find("Window") ? *layer.Find("Window") : layer;
    auto& captions = window.AddComponent<localization::WarningString>();
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_title)
                            .Action("close", [&layer] { layer.Hide(); })
                            .Action("shop", [&layer, openShop = std::move(openShop)] {
                                layer.Hide();
                                if (openShop) {
                                    openShop();
                                }
                            }));
    return layer;
}

}  // namespace app

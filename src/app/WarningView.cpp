/*
 * Each builder makes a node from its screen file and binds that file's names to fields and
 * actions. The toast and the dialog are handed to the notification as plain pointers, and the
 * dialog's two buttons call back into it. The cash warning needs no notification: its buttons act
 * on its own layer and the given shop callback.
 */
#include "app/WarningView.h"

#include <utility>

#include "app/Widgets.h"
#include "localization/ConfirmString.h"
#include "localization/WarningString.h"

namespace app {

engine::Node& WarningView::BuildToast(Screens& screens, engine::Node& parent,
                                      shell::Notification& notification) {
    engine::Node& toast = screens.Build("Toast", parent);
    // The notification does not get a copy but the node's address, so the node must outlive any
    // use the notification makes of it.
    notification.warningPopup = &toast;
    screens.Bind(toast, ScreenBindings().Field("text", notification.warning));
    return toast;
}

engine::Node& WarningView::BuildConfirm(Screens& screens, engine::Node& popups,
                                        shell::Notification& notification) {
    engine::Node& layer = screens.Build("Confirm", popups);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::ConfirmString>();
    notification.confirmPopup = &layer;
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_confirm)
                            .Field("text", notification.confirm)
                            .Field("apply", captions.m_apply)
                            .Field("cancel", captions.m_cancel)
                            .Action("apply", [&notification] { notification.Apply(); })
                            .Action("cancel", [&notification] { notification.Cancel(); }));
    return layer;
}

// The callback is taken by value and moved into the shop action, so the caller's own function
// object need not outlive this call.
engine::Node& WarningView::Build(Screens& screens, engine::Node& popups, int index,
                                 std::function<void()> openShop) {
    engine::Node& layer = screens.Build("NotEnoughCash", popups, index);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::WarningString>();
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_title)
                            .Action("close", [&layer] { layer.Hide(); })
                            .Action("shop", [&layer, openShop = std::move(openShop)] {
                                // The warning goes first, so it is no longer showing when the shop
                                // opens.
                                layer.Hide();
                                // Calling an empty std::function would throw, so without a
                                // callback the button merely hides the warning.
                                if (openShop) {
                                    openShop();
                                }
                            }));
    return layer;
}

}  // namespace app

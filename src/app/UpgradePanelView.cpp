/*
 * Builds each upgrade popup in the same order: the layer from its screen file, the panel component
 * on that layer, the caption component on the window, then one Bind call that connects them. Bind
 * adds the entries the panels share, while the caller's rows supply the label pointers that
 * differ. The elevator and restaurant panels are tied to one controller when built; the kitchen
 * panel is given its floor each time it is shown.
 */
#include "app/UpgradePanelView.h"

#include <string>
#include <utility>

#include "app/Widgets.h"
#include "engine/Picture.h"
#include "localization/ElevatorString.h"
#include "localization/KitchenString.h"
#include "localization/RestaurantString.h"
#include "panels/ElevatorPopup.h"
#include "panels/KitchenPopup.h"
#include "panels/RestaurantPopup.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

namespace app {

using engine::Node;

panels::KitchenPopup& UpgradePanelView::BuildKitchenPopup(Node& popups, state::GameManager& game,
                                                          Screens* screens) {
    // Kept as a local for the whole build, because the same screens object must serve both Build
    // and the later Bind.
    const Screens::OrShipped files(screens);
    Node& layer = (*files).Build("KitchenPopup", popups);
    auto& popup = layer.AddComponent<panels::KitchenPopup>(game);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::KitchenString>();
    // Each row passes the addresses of label pointers, not the labels, because those pointers are
    // only filled in during the binding.
    Bind(*files, layer, popup,
         {
             {"Cooks", &captions.m_waiter, &popup.currentTransporter, &popup.nextTransporter},
             {"Capacity", &captions.m_tCapacity, &popup.currentCapacity, &popup.nextCapacity},
             {"Cooking", &captions.m_kSpeed, &popup.currentWorking, &popup.nextWorking},
             {"Walking", &captions.m_wSpeed, &popup.currentSpeed, &popup.nextSpeed},
             {"Total", &captions.m_tExtract, &popup.currentTotal, &popup.nextTotal},
         });
    return popup;
}

panels::ElevatorPopup& UpgradePanelView::BuildElevatorPopup(
    Node& popups, state::GameManager& game, production::ElevatorController& elevator,
    Screens* screens) {
    const Screens::OrShipped files(screens);
    Node& layer = (*files).Build("ElevatorPopup", popups);
    auto& popup = layer.AddComponent<panels::ElevatorPopup>(game);
    popup.elevatorController = &elevator;
    // The hook holds a reference to the panel while the panel holds a pointer to the elevator, so
    // neither may be used through the other once it is gone. Assigning the hook replaces whatever
    // was set before.
    elevator.openElevatorPopup = [&popup] { popup.Show(); };
    // The captions live in a component of their own, so the rows below mix its caption fields with
    // the panel's value fields.
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::ElevatorString>();
    Bind(*files, layer, popup,
         {
             {"Load", &captions.m_load, &popup.currentLoad, &popup.nextLoad},
             {"Loading", &captions.m_lSpeed, &popup.currentLoading, &popup.nextLoading},
             {"Movement", &captions.m_mSpeed, &popup.currentSpeed, &popup.nextSpeed},
             {"Total", &captions.m_tTransport, &popup.currentTotal, &popup.nextTotal},
         });
    return popup;
}

panels::RestaurantPopup& UpgradePanelView::BuildRestaurantPopup(
    Node& popups, state::GameManager& game, production::RestaurantController& restaurant,
    Screens* screens) {
    const Screens::OrShipped files(screens);
    Node& layer = (*files).Build("RestaurantPopup", popups);
    auto& popup = layer.AddComponent<panels::RestaurantPopup>(game);
    popup.restaurantController = &restaurant;
    // As with the elevator, this closes the loop: the panel reads this controller, and the
    // controller's hook shows this panel by reference.
    restaurant.openRestaurantPopup = [&popup] { popup.Show(); };
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::RestaurantString>();
    Bind(*files, layer, popup,
         {
             {"Waiters", &captions.m_waiter, &popup.currentWaiter, &popup.nextWaiter},
             {"LoadPerWaiter", &captions.m_lPWaiter, &popup.currentLoadPerWaiter,
              &popup.nextLoadPerWaiter},
             {"Loading", &captions.m_lSpeed, &popup.currentLoading, &popup.nextLoading},
             {"Walking", &captions.m_wSpeed, &popup.currentSpeed, &popup.nextSpeed},
             {"Total", &captions.m_tTransport, &popup.currentTotal, &popup.nextTotal},
         });
    return popup;
}

void UpgradePanelView::ShowKitchenPopup(production::KitchenController& floor) {
    // Goes through the panel's static instance, so a floor needs no reference to the panel, but
    // the kitchen popup must have been built before a floor is tapped.
    panels::KitchenPopup::Instance().Show(floor);
}

// What every panel shows: the level and the bar towards the next bonus level, the step
// buttons under their marker, the upgrade button with the price; then the panel's own rows.
void UpgradePanelView::Bind(Screens& screens, Node& layer, panels::UpgradePanel& panel,
                            const std::vector<Row>& rows) {
    // The panel sits on the layer as a component, yet reaches it through this pointer.
    panel.popup = &layer;
    ScreenBindings table;
    table.Field("title", panel.title)
        .Field("level", panel.currentLevel)
        .Field("nextLevel", panel.nextLevel)
        .Field("nextLevelFill", panel.nextLevelFill)
        .Field("levelFill", panel.currentLevelFill)
        .Field("bonus", panel.bonusDiamond)
        .Nodes("step",
               [&panel, next = std::size_t{0}](Node& step) mutable {
                   // The counter lives in the lambda and advances with each step node, so the
                   // first node goes to slot 0, the next to slot 1. Nodes beyond the size of
                   // selection are ignored rather than written past its end.
                   if (next < panel.selection.size()) {
                       panel.selection[next++] = &step;
                   }
               })
        .Field("handle", panel.handle)
        .Field("upgrade", panel.upgradeButton)
        .Field("upgradeStep", panel.levelNumber)
        .Field("price", panel.upgradePrice)
        .Action("close", [&panel] { panel.Close(); })
        .Action("upgrade", [&panel] { panel.Upgrade(); })
        .Then([&panel] {
            // The upgrade button's faces, at the size the file gives it.
            const engine::Vec2 size = panel.upgradeButton->NaturalSize();
            // Reading the size dereferences upgradeButton, which this same table fills, so this
            // step has to run after the fields are bound. Both faces share one size, so switching
            // between them does not resize the button.
            panel.enableSprite = {"ui/button_green", size};
            panel.disableSprite = {"ui/button_grey", size};
        });
    for (const auto& [name, step] : {std::pair{"x1", 1}, std::pair{"x10", 10}, std::pair{"x50", 50},
                                     std::pair{"max", panels::UpgradePanel::kMaxStep}}) {
        const int chosen = step;  // a lambda may not capture a structured binding
        // The step is captured by value because the loop variable is gone by the time a button is
        // tapped; x10 then calls SelectUpgradeStep(10).
        table.Action(name, [&panel, chosen] { panel.SelectUpgradeStep(chosen); });
    }
    for (const Row& row : rows) {
        // Made a std::string so that the suffixes can be appended: the row "Cooks" binds
        // "CooksCaption", "CooksCurrent" and "CooksNext".
        const std::string name = row.name;
        table.Field(name + "Caption", *row.caption)
            .Field(name + "Current", *row.current)
            .Field(name + "Next", *row.next);
    }
    // Binding comes last, once the shared entries, the step actions and the rows are all in the
    // table.
    screens.Bind(layer, table);
}

}  // namespace app

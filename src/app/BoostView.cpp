/*
 * Wires the boost manager to its two popups in an order that matters: the manager comes first,
 * because both popups' bindings write node and label pointers into its fields. Build then lays the
 * boost popup and, just above it, the inventory popup into the popups layer, and last hands the
 * manager to GameManager. The popups' buttons call the manager and the inventory through captured
 * references, so both must still exist when a button is pressed.
 */
#include "app/BoostView.h"

#include <string>
#include <utility>

#include "app/SlotGrid.h"
#include "app/SystemNodes.h"
#include "app/Widgets.h"
#include "localization/BoostString.h"
#include "localization/InventoryString.h"
#include "rewards/BoostManager.h"
#include "rewards/Inventory.h"
#include "rewards/InventoryItem.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::Node;

// The item multipliers the shop sells, and their icons.
constexpr int kFirstMultiplier = 2;
// Both ends are included, so the loops below make four entries, 2 to 5, and each value needs its
// own icon.
constexpr int kLastMultiplier = 5;

// The number goes into the name as it is: 3 gives "icons/boost_x3".
std::string MultiplierIcon(int effective) {
    return "icons/boost_x" + std::to_string(effective);
}

}  // namespace

BoostView::Parts BoostView::Build(Screens& screens, engine::Scene& scene,
                                  engine::TaskScheduler& tasks, const engine::Clock& clock,
                                  const economy::Configuration& configuration,
                                  std::function<void()> openShop) {
    Node* systems = scene.Find(SystemNodes::Path());
    Node* popups = scene.Find(screens.Path("Popups"));
    // A scene without the layer gets one built under its root, so the steps below can rely on a
    // popups node.
    if (!popups) {
        popups = &screens.Build("Popups", scene.Root());
    }

    Parts parts;
    // A scene with no systems node carries the manager under its root instead.
    rewards::BoostManager& boosts =
        BuildManager(systems ? *systems : scene.Root(), tasks, clock, configuration);
    parts.boostManager = &boosts;
    // Taken before either popup is added, since each insertion at or below the dialog's place
    // shifts the dialog up by one.
    const int index = Widgets::BelowConfirm(*popups);
    BuildPopup(screens, *popups, index, boosts);
    // With index 3 the boost popup becomes child 3 and the inventory goes in at 4, above it and
    // still below the dialog. A negative index stays -1, which puts both on top in the order they
    // are built.
    parts.inventory =
        &BuildInventory(screens, *popups, index < 0 ? -1 : index + 1, boosts, std::move(openShop));
    state::GameManager::Instance().boostManager = &boosts;
    return parts;
}

rewards::BoostManager& BoostView::BuildManager(Node& parent, engine::TaskScheduler& tasks,
                                               const engine::Clock& clock,
                                               const economy::Configuration& configuration) {
    auto& boosts = parent.AddChild(SystemNodes::kBoostManager)
                       .AddComponent<rewards::BoostManager>(tasks, clock);
    boosts.configuration = &configuration;
    for (int effective = kFirstMultiplier; effective <= kLastMultiplier; ++effective) {
        // The entry order here is icon, size, multiplier; the inventory's list puts the multiplier
        // first.
        boosts.spriteBoost.push_back({MultiplierIcon(effective), {30, 30}, effective});
    }
    // Runs after the configuration and the icons are set but before the popups are bound, so the
    // manager's popup, label and fill fields are not yet filled in at this point.
    boosts.Awake();
    return boosts;
}

Node& BoostView::BuildPopup(Screens& screens, Node& popups, int index,
                            rewards::BoostManager& boosts) {
    Node& layer = screens.Build("BoostPopup", popups, index);
    auto& captions = layer.AddComponent<localization::BoostString>();
    // Fixed captions land in the layer's string component, changing texts and bars in the
    // manager's own fields.
    screens.Bind(layer,
                 ScreenBindings()
                     .Field("title", captions.m_x2AdBoost)
                     .Field("income", captions.m_2xIncome)
                     .Field("incomeAdded", captions.m_2xIncomeAdd)
                     .Field("nextFill", boosts.nextBoostFill)
                     .Field("currentFill", boosts.currentBoostFill)
                     .Field("totalLeft", boosts.totalLeftText)
                     .Field("nextChange", boosts.nextChangeText)
                     .Field("description", boosts.boostDescription)
                     .Field("hint", captions.m_watb)
                     .Field("watchCaption", captions.m_getBoost)
                     .Action("close", [&boosts] { boosts.ShowPopup(false); })
                     .Action("watch", [&boosts] { boosts.WatchAdBoost(); })
                     .Action("inventory", [] { rewards::Inventory::Instance().Show(true); }));
    boosts.targetPopup = &layer;
    return layer;
}

// Binds one layer for two owners: the running boost's nodes go into the manager's fields, the item
// list into the inventory component that sits on the layer itself.
rewards::Inventory& BoostView::BuildInventory(Screens& screens, Node& popups, int index,
                                              rewards::BoostManager& boosts,
                                              std::function<void()> openShop) {
    Node& layer = screens.Build("InventoryPopup", popups, index);
    auto& captions = layer.AddComponent<localization::InventoryString>();
    auto& inventory = layer.AddComponent<rewards::Inventory>();
    inventory.popup = &layer;
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_inventory)
                            .Field("runningTitle", captions.m_boost)
                            .Nodes("runningItem",
                                   [&boosts](Node& slot) { boosts.boostItem.push_back(&slot); })
                            .Field("active", boosts.inventoryEnablePanel)
                            .Field("effective", boosts.inventoryEffective)
                            .Field("remaining", boosts.inventoryRemaining)
                            .Field("none", boosts.inventoryDisablePanel)
                            .Field("noneText", captions.m_noActive)
                            .Nodes("items",
                                   [&inventory](Node& items) {
                                       // The grid and itemContent share this node, so slots put
                                       // under it fall to the grid, with its three columns of 140
                                       // by 170 cells.
                                       auto& grid = items.AddComponent<SlotGrid>();
                                       grid.columns = 3;
                                       grid.cell = {140, 170};
                                       grid.numberedName = "Slot";
                                       inventory.itemContent = &items;
                                   })
                            .Field("shopTitle", captions.m_shop)
                            .Field("openCaption", captions.m_open)
                            .Action("close", [&inventory] { inventory.Show(false); })
                            .Action("openShop", [openShop = std::move(openShop)] {
                                // openShop may be empty, as it is by default in Build, and calling
                                // an empty std::function throws std::bad_function_call.
                                if (openShop) {
                                    openShop();
                                }
                            }));
    inventory.itemSlot = ItemSlot(screens);
    for (int effective = kFirstMultiplier; effective <= kLastMultiplier; ++effective) {
        // The same icons as the manager's, at 64 by 64 instead of 30 by 30.
        inventory.itemSprite.push_back({effective, MultiplierIcon(effective), {64, 64}});
    }
    return inventory;
}

engine::Template BoostView::ItemSlot(Screens& screens) {
    // The bindings are made per copy, because they point into the component just added to that
    // copy. The action's capture stays valid after this lambda returns, since slot is a reference
    // to the component and not a local object.
    return screens.Template("InventorySlot", "Slot", [](Node& copy) {
        auto& slot = copy.AddComponent<rewards::InventoryItem>();
        return ScreenBindings()
            .Field("icon", slot.itemIcon)
            .Field("value", slot.itemValue)
            .Field("count", slot.itemCount)
            .Action("use", [&slot] { slot.Use(); });
    });
}

}  // namespace app

#include "app/BoostView.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "app/Layout.h"
#include "app/SlotGrid.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/BoostString.h"
#include "localization/InventoryString.h"
#include "localization/MainScreenString.h"
#include "localization/NOLTLocalization.h"
#include "rewards/BoostManager.h"
#include "rewards/Inventory.h"
#include "rewards/InventoryItem.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The item multipliers the shop sells, and their icons.
constexpr int kFirstMultiplier = 2;
constexpr int kLastMultiplier = 5;

std::string MultiplierIcon(int effective) {
    return "icons/boost_x" + std::to_string(effective);
}

// A button face with an icon on its left and a caption beside it.
engine::Label& IconButton(Node& parent, std::string name, std::string face, std::string icon,
                          Vec3 position, Vec2 size, std::function<void()> onClick) {
    engine::Button& button = Widgets::ImageButton(parent, std::move(name), std::move(face),
                                                  position, size, std::move(onClick));
    Node& node = button.GetNode();
    const float iconSize = size.y - 24;
    Widgets::Image(node, "Icon", std::move(icon), {-size.x / 2 + 20 + iconSize / 2, -2, 0},
                   {iconSize, iconSize});
    return Widgets::OutlinedText(node, "Caption", {iconSize / 2 + 4, -2, 0},
                                 {size.x - iconSize - 40, size.y - 24}, 24);
}

}  // namespace

BoostView::Parts BoostView::Build(engine::Scene& scene, engine::TaskScheduler& tasks,
                                  const engine::Clock& clock,
                                  const economy::Configuration& configuration,
                                  localization::MainScreenString& mainScreen,
                                  std::function<void()> openShop) {
    Node* systems = scene.Find("/Systems");
    Node* bottomBar = scene.Find("/BottomBar");
    Node* popups = scene.Find("/Popups");
    if (!popups) {
        popups = &scene.Root().AddChild("Popups");
    }

    Parts parts;
    rewards::BoostManager& boosts =
        BuildManager(systems ? *systems : scene.Root(), tasks, clock, configuration);
    parts.boostManager = &boosts;
    if (bottomBar) {
        BuildButton(*bottomBar, boosts, mainScreen);
    }
    const int index = Widgets::BelowConfirm(*popups);
    BuildPopup(*popups, index, boosts);
    parts.inventory =
        &BuildInventory(*popups, index < 0 ? -1 : index + 1, boosts, std::move(openShop));
    state::GameManager::Instance().boostManager = &boosts;
    return parts;
}

rewards::BoostManager& BoostView::BuildManager(Node& parent, engine::TaskScheduler& tasks,
                                               const engine::Clock& clock,
                                               const economy::Configuration& configuration) {
    auto& boosts =
        parent.AddChild("BoostManager").AddComponent<rewards::BoostManager>(tasks, clock);
    boosts.configuration = &configuration;
    for (int effective = kFirstMultiplier; effective <= kLastMultiplier; ++effective) {
        boosts.spriteBoost.push_back({MultiplierIcon(effective), {30, 30}, effective});
    }
    boosts.Awake();
    return boosts;
}

void BoostView::BuildButton(Node& bottomBar, rewards::BoostManager& boosts,
                            localization::MainScreenString& mainScreen) {
    Node& root = Widgets::Place(bottomBar, "Boost", {kButtonX, 0, 0}, Layout::kRoundButton);
    // Behind the button, then the button, then what sits on it.
    Node& glow =
        Widgets::Image(root, "Glow", "world/boost_effect", {0, 0, 0}, {120, 120}).GetNode();
    boosts.boostVFX = &glow;
    engine::Button& button =
        Widgets::ImageButton(root, "Button", "ui/button_round", {0, 0, 0}, Layout::kRoundButton,
                             [&boosts] { boosts.ShowPopup(true); });
    Widgets::Image(button.GetNode(), "Icon", "icons/boost", {0, -1, 0}, {44, 44});
    boosts.boostBorder =
        &Widgets::Image(root, "Border", "ui/boost_border", {0, -1, 0}, {88, 88}).GetNode();

    Node& running = Widgets::Place(root, "Running", {0, 0, 0}, Layout::kRoundButton);
    Node& tag =
        Widgets::Image(running, "Multiplier", "ui/boost_badge", {26, -30, 0}, {48, 26}).GetNode();
    boosts.mainScreenEffectiveHolder = &tag;
    boosts.mainScreenEffective = &Widgets::OutlinedText(tag, "Value", {0, -1, 0}, {44, 22}, 16);
    // Smaller than the idle caption: the time comes with its multiplier ("x4 for 59m51s").
    boosts.mainScreenRemaining = &Widgets::OutlinedText(running, "Time", {0, 40, 0}, {120, 22}, 14);
    boosts.enablePanel = &running;

    Node& idle = Widgets::Place(root, "Idle", {0, 0, 0}, Layout::kRoundButton);
    Widgets::Image(idle, "Video", "icons/video", {26, -28, 0}, {28, 28});
    mainScreen.m_boostTitle = &Widgets::OutlinedText(idle, "Title", {0, 40, 0}, {120, 22}, 16);
    boosts.disablePanel = &idle;

    // Nothing runs until the boosts start.
    glow.Hide();
    boosts.boostBorder->Hide();
    running.Hide();
}

Node& BoostView::Window(Node& layer, Vec2 size, engine::Label*& title,
                        std::function<void()> close) {
    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, size);
    title = &Widgets::Frame(window, 28);
    Widgets::CloseButton(window, std::move(close));
    return window;
}

Node& BoostView::BuildPopup(Node& popups, int index, rewards::BoostManager& boosts) {
    Node& layer = Widgets::PopupLayer(popups, "BoostPopup");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    auto& captions = layer.AddComponent<localization::BoostString>();
    Node& window =
        Window(layer, kPopupWindow, captions.m_x2AdBoost, [&boosts] { boosts.ShowPopup(false); });

    Widgets::Image(window, "Icon", MultiplierIcon(kFirstMultiplier), {-140, -170, 0}, {96, 96});
    captions.m_2xIncome = &Widgets::Text(window, "Income", {60, -196, 0}, {260, 40}, 30);
    engine::Label& more = Widgets::Text(window, "More", {60, -144, 0}, {260, 60}, 17);
    more.wrapWidth = 260;
    captions.m_2xIncomeAdd = &more;

    // The time there is, over the time one more video would make it.
    Widgets::Image(window, "Timer", "icons/timer", {-196, -60, 0}, {36, 36});
    Node& bar = Widgets::Place(window, "Bar", {24, -60, 0}, {360, 28});
    Widgets::Image(bar, "Back", "ui/progress_back", {0, 0, 0}, bar.size);
    for (auto [name, sprite, fill] :
         {std::tuple{"Next", "ui/progress_next", &boosts.nextBoostFill},
          std::tuple{"Current", "ui/progress_fill", &boosts.currentBoostFill}}) {
        engine::Picture& picture = Widgets::Image(bar, name, sprite, {0, 0, 0}, bar.size);
        picture.fillMethod = engine::FillMethod::Horizontal;
        picture.SetFillAmount(0.0f);
        *fill = &picture;
    }
    // Under the bar, the boost's two times: until all of it ends, until the multiplier changes.
    boosts.totalLeftText = &Widgets::Text(window, "TotalLeft", {0, -32, 0}, {420, 22}, 17);
    boosts.nextChangeText = &Widgets::Text(window, "NextChange", {0, -10, 0}, {420, 22}, 17);
    boosts.boostDescription = &Widgets::Text(window, "Description", {0, 22, 0}, {420, 36}, 22);

    captions.m_watb = &Widgets::Text(window, "Hint", {0, 60, 0}, {400, 30}, 18);
    captions.m_getBoost = &IconButton(window, "Watch", "ui/button_yellow", "icons/video",
                                      {0, 124, 0}, {240, 64}, [&boosts] { boosts.WatchAdBoost(); });
    IconButton(window, "Inventory", "ui/button_blue", "icons/inventory", {0, 208, 0}, {240, 60},
               [] { rewards::Inventory::Instance().Show(true); })
        .SetText(Nolt::NOLTLocalization::getString("inventory"));

    boosts.targetPopup = &layer;
    return layer;
}

void BoostView::BuildRunningBoost(Node& window, localization::InventoryString& captions,
                                  rewards::BoostManager& boosts) {
    Node& card = Widgets::Image(window, "Running", "ui/card", {0, -200, 0}, {420, 120}).GetNode();
    Widgets::Image(card, "Icon", "icons/boost", {-162, 0, 0}, {64, 64});
    captions.m_boost = &Widgets::Text(card, "Title", {-30, -30, 0}, {180, 28}, 22, Widgets::kInk,
                                      HorizontalAlign::Left);

    // The icons of the running items, top right.
    for (int i = 0; i < kRunningSlots; ++i) {
        Node& slot = Widgets::Place(card, "Item" + std::to_string(i + 1),
                                    {48 + 44 * static_cast<float>(i), -28, 0}, {40, 40});
        Widgets::Image(slot, "Back", "ui/boost_slot", {0, 0, 0}, slot.size);
        Widgets::Image(slot, "Icon", MultiplierIcon(kFirstMultiplier), {0, 0, 0}, {30, 30});
        slot.Hide();
        boosts.boostItem.push_back(&slot);
    }

    Node& active = Widgets::Place(card, "Active", {0, 0, 0}, card.size);
    boosts.inventoryEffective = &Widgets::OutlinedText(active, "Effective", {-60, 18, 0}, {100, 40},
                                                       34, HorizontalAlign::Left);
    boosts.inventoryEffective->color = Widgets::kGold;
    Widgets::Image(active, "Timer", "icons/timer", {36, 18, 0}, {30, 30});
    boosts.inventoryRemaining = &Widgets::Text(active, "Remaining", {120, 18, 0}, {130, 30}, 22,
                                               Widgets::kInk, HorizontalAlign::Left);
    boosts.inventoryEnablePanel = &active;

    Node& none = Widgets::Place(card, "None", {0, 0, 0}, card.size);
    captions.m_noActive = &Widgets::Text(none, "Text", {30, 18, 0}, {300, 30}, 22);
    boosts.inventoryDisablePanel = &none;
    active.Hide();
}

rewards::Inventory& BoostView::BuildInventory(Node& popups, int index,
                                              rewards::BoostManager& boosts,
                                              std::function<void()> openShop) {
    Node& layer = Widgets::PopupLayer(popups, "InventoryPopup");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    auto& captions = layer.AddComponent<localization::InventoryString>();
    auto& inventory = layer.AddComponent<rewards::Inventory>();
    inventory.popup = &layer;
    Node& window = Window(layer, kInventoryWindow, captions.m_inventory,
                          [&inventory] { inventory.Show(false); });
    BuildRunningBoost(window, captions, boosts);

    Node& items = Widgets::Place(window, "Items", {0, 40, 0}, {420, 340});
    auto& grid = items.AddComponent<SlotGrid>();
    grid.columns = 3;
    grid.cell = {140, 170};
    grid.numberedName = "Slot";
    inventory.itemContent = &items;
    inventory.itemSlot = ItemSlot();
    for (int effective = kFirstMultiplier; effective <= kLastMultiplier; ++effective) {
        inventory.itemSprite.push_back({effective, MultiplierIcon(effective), {64, 64}});
    }

    Node& shop = Widgets::Place(window, "Shop", {0, 262, 0}, {420, 70});
    Widgets::Image(shop, "Divider", "ui/divider", {0, -42, 0}, {400, 14});
    Widgets::Image(shop, "Icon", "icons/shop", {-180, 0, 0}, {48, 48});
    captions.m_shop = &Widgets::Text(shop, "Title", {-60, 0, 0}, {180, 36}, 26, Widgets::kInk,
                                     HorizontalAlign::Left);
    engine::Button& open = Widgets::ImageButton(shop, "Open", "ui/button_green", {110, 0, 0},
                                                {170, 56}, [openShop = std::move(openShop)] {
                                                    if (openShop) {
                                                        openShop();
                                                    }
                                                });
    captions.m_open = &Widgets::OutlinedText(open.GetNode(), "Caption", {0, -2, 0}, {150, 36}, 24);
    return inventory;
}

engine::Template BoostView::ItemSlot() {
    return engine::Template("Slot", [](Node& root) {
        root.size = {130, 160};
        auto& slot = root.AddComponent<rewards::InventoryItem>();
        root.AddComponent<engine::Picture>("ui/item_slot", root.size);
        slot.itemIcon =
            &Widgets::Image(root, "Icon", MultiplierIcon(kFirstMultiplier), {0, -32, 0}, {64, 64});
        slot.itemValue = &Widgets::Text(root, "Value", {0, 16, 0}, {120, 26}, 20);
        slot.itemCount = &Widgets::Text(root, "Count", {0, 38, 0}, {120, 22}, 16);
        engine::Button& use = Widgets::ImageButton(root, "Use", "ui/button_green", {0, 62, 0},
                                                   {100, 30}, [&slot] { slot.Use(); });
        Widgets::OutlinedText(use.GetNode(), "Caption", {0, -1, 0}, {90, 24}, 18)
            .SetText(Nolt::NOLTLocalization::getString("use"));
    });
}

}  // namespace app

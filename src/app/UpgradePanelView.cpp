#include "app/UpgradePanelView.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Picture.h"
#include "localization/ElevatorString.h"
#include "localization/KitchenString.h"
#include "localization/NOLTLocalization.h"
#include "localization/RestaurantString.h"
#include "panels/ElevatorPopup.h"
#include "panels/KitchenPopup.h"
#include "panels/RestaurantPopup.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Gains in a green that reads on the cream rows; captions in the dark wood of the frame.
constexpr engine::Color kGain{0.247f, 0.541f, 0.200f, 1.0f};
constexpr engine::Color kCaption{0.478f, 0.290f, 0.165f, 1.0f};

constexpr Vec2 kBar{340, 28};
constexpr Vec2 kStepButton{96, 48};
constexpr Vec2 kUpgradeButton{260, 76};
constexpr float kFirstRowY = -150.0f;
constexpr float kRowSpacing = 64.0f;

engine::Picture& Bar(Node& parent, std::string name, std::string sprite) {
    engine::Picture& bar =
        Widgets::Image(parent, std::move(name), std::move(sprite), {0, 0, 0}, kBar);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    return bar;
}

}  // namespace

panels::KitchenPopup& UpgradePanelView::BuildKitchenPopup(Node& popups, state::GameManager& game) {
    Node& layer = Widgets::PopupLayer(popups, "KitchenPopup");
    auto& popup = layer.AddComponent<panels::KitchenPopup>(game);
    Node& window = BuildWindow(layer, popup);
    auto& captions = window.AddComponent<localization::KitchenString>();
    BuildRows(window, {
                          {"Cooks", "icons/cook", &captions.m_waiter, &popup.currentTransporter,
                           &popup.nextTransporter},
                          {"Capacity", "skill_load_expansion_on", &captions.m_tCapacity,
                           &popup.currentCapacity, &popup.nextCapacity},
                          {"Cooking", "skill_cooking_on", &captions.m_kSpeed, &popup.currentWorking,
                           &popup.nextWorking},
                          {"Walking", "skill_walking_on", &captions.m_wSpeed, &popup.currentSpeed,
                           &popup.nextSpeed},
                          {"Total", "icons/total", &captions.m_tExtract, &popup.currentTotal,
                           &popup.nextTotal},
                      });
    return popup;
}

panels::ElevatorPopup& UpgradePanelView::BuildElevatorPopup(
    Node& popups, state::GameManager& game, production::ElevatorController& elevator) {
    Node& layer = Widgets::PopupLayer(popups, "ElevatorPopup");
    auto& popup = layer.AddComponent<panels::ElevatorPopup>(game);
    popup.elevatorController = &elevator;
    elevator.openElevatorPopup = [&popup] { popup.Show(); };
    Node& window = BuildWindow(layer, popup);
    auto& captions = window.AddComponent<localization::ElevatorString>();
    BuildRows(window, {
                          {"Load", "skill_load_expansion_on", &captions.m_load, &popup.currentLoad,
                           &popup.nextLoad},
                          {"Loading", "skill_loading_on", &captions.m_lSpeed, &popup.currentLoading,
                           &popup.nextLoading},
                          {"Movement", "skill_movement_on", &captions.m_mSpeed, &popup.currentSpeed,
                           &popup.nextSpeed},
                          {"Total", "icons/total", &captions.m_tTransport, &popup.currentTotal,
                           &popup.nextTotal},
                      });
    return popup;
}

panels::RestaurantPopup& UpgradePanelView::BuildRestaurantPopup(
    Node& popups, state::GameManager& game, production::RestaurantController& restaurant) {
    Node& layer = Widgets::PopupLayer(popups, "RestaurantPopup");
    auto& popup = layer.AddComponent<panels::RestaurantPopup>(game);
    popup.restaurantController = &restaurant;
    restaurant.openRestaurantPopup = [&popup] { popup.Show(); };
    Node& window = BuildWindow(layer, popup);
    auto& captions = window.AddComponent<localization::RestaurantString>();
    BuildRows(window, {
                          {"Waiters", "icons/waiter", &captions.m_waiter, &popup.currentWaiter,
                           &popup.nextWaiter},
                          {"LoadPerWaiter", "skill_load_expansion_on", &captions.m_lPWaiter,
                           &popup.currentLoadPerWaiter, &popup.nextLoadPerWaiter},
                          {"Loading", "skill_loading_on", &captions.m_lSpeed, &popup.currentLoading,
                           &popup.nextLoading},
                          {"Walking", "skill_walking_on", &captions.m_wSpeed, &popup.currentSpeed,
                           &popup.nextSpeed},
                          {"Total", "icons/total", &captions.m_tTransport, &popup.currentTotal,
                           &popup.nextTotal},
                      });
    return popup;
}

void UpgradePanelView::ShowKitchenPopup(production::KitchenController& floor) {
    panels::KitchenPopup::Instance().Show(floor);
}

Node& UpgradePanelView::BuildWindow(Node& layer, panels::UpgradePanel& panel) {
    panel.popup = &layer;
    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    panel.title = &Widgets::Frame(window, 30, {400, 76});
    Widgets::CloseButton(window, [&panel] { panel.Close(); });
    BuildLevel(window, panel);
    BuildSteps(window, panel);
    BuildUpgradeButton(window, panel);
    return window;
}

// The level, the next bonus level and the bar towards it: the step's reach in gold under the
// present level in green, and the diamonds the step would pay beside it.
void UpgradePanelView::BuildLevel(Node& window, panels::UpgradePanel& panel) {
    Node& level = Widgets::Place(window, "Level", {0, -236, 0}, {440, 72});
    panel.currentLevel = &Widgets::Text(level, "Current", {-130, -12, 0}, {160, 28}, 22,
                                        Widgets::kInk, HorizontalAlign::Left);
    panel.nextLevel = &Widgets::Text(level, "Next", {80, -12, 0}, {260, 28}, 18, kCaption,
                                     HorizontalAlign::Right);

    Node& bar = Widgets::Place(level, "Bar", {-40, 22, 0}, kBar);
    Widgets::Image(bar, "Back", "ui/progress_back", {0, 0, 0}, kBar);
    panel.nextLevelFill = &Bar(bar, "Next", "ui/progress_next");
    panel.currentLevelFill = &Bar(bar, "Fill", "ui/progress_fill");

    panel.bonusDiamond =
        &Widgets::OutlinedText(level, "Bonus", {200, 22, 0}, {60, 36}, 22, HorizontalAlign::Left);
    Widgets::Image(panel.bonusDiamond->GetNode(), "Diamond", "icons/diamond", {-46, 0, 0},
                   {28, 28});
    panel.bonusDiamond->GetNode().Hide();
}

// Four step buttons and the marker over the chosen one; the buttons are the marker's places.
void UpgradePanelView::BuildSteps(Node& window, panels::UpgradePanel& panel) {
    Node& steps = Widgets::Place(window, "Steps", {0, 186, 0}, {440, 60});
    struct Step {
        const char* name;
        int32_t value;
        std::string caption;
    };
    const Step choices[] = {
        {"x1", 1, "x1"},
        {"x10", 10, "x10"},
        {"x50", 50, "x50"},
        {"max", panels::UpgradePanel::kMaxStep, Nolt::NOLTLocalization::getString("max")},
    };
    float x = -168.0f;
    for (std::size_t i = 0; i < std::size(choices); ++i, x += 112.0f) {
        const Step& step = choices[i];
        engine::Button& button =
            Widgets::ImageButton(steps, step.name, "ui/button_blue", {x, 0, 0}, kStepButton,
                                 [&panel, value = step.value] { panel.SelectUpgradeStep(value); });
        Widgets::OutlinedText(button.GetNode(), "Caption", {0, -2, 0}, {88, 34}, 22)
            .SetText(step.caption);
        panel.selection[i] = &button.GetNode();
    }
    // Drawn over the buttons; a picture takes no taps, so the buttons stay clickable.
    panel.handle = &Widgets::Place(steps, "Handle", panel.selection[0]->position, {104, 60});
    panel.handle->AddComponent<engine::Picture>("ui/step_handle", Vec2{104, 60});
}

void UpgradePanelView::BuildUpgradeButton(Node& window, panels::UpgradePanel& panel) {
    panel.enableSprite = {"ui/button_green", kUpgradeButton};
    panel.disableSprite = {"ui/button_grey", kUpgradeButton};
    engine::Button& button = Widgets::ImageButton(window, "Upgrade", "ui/button_grey", {0, 262, 0},
                                                  kUpgradeButton, [&panel] { panel.Upgrade(); });
    Node& face = button.GetNode();
    panel.upgradeButton = face.GetComponent<engine::Picture>();
    panel.levelNumber = &Widgets::OutlinedText(face, "Step", {0, -15, 0}, {240, 26}, 20);
    Widgets::Image(face, "Cash", "icons/cash", {-40, 14, 0}, {28, 28});
    panel.upgradePrice =
        &Widgets::OutlinedText(face, "Price", {45, 14, 0}, {130, 30}, 24, HorizontalAlign::Left);
}

void UpgradePanelView::BuildRows(Node& window, const std::vector<Row>& rows) {
    Node& list = Widgets::Place(window, "Rows", {0, 0, 0}, {440, 0});
    float y = kFirstRowY;
    for (const Row& row : rows) {
        BuildRow(list, row, y);
        y += kRowSpacing;
    }
}

void UpgradePanelView::BuildRow(Node& rows, const Row& row, float y) {
    Node& line = Widgets::Place(rows, row.name, {0, y, 0}, {440, 60});
    line.AddComponent<engine::Picture>("ui/panel_row", line.size);
    Widgets::Image(line, "Icon", row.icon, {-190, 0, 0}, {40, 40});
    *row.caption = &Widgets::Text(line, "Caption", {-64, -13, 0}, {200, 22}, 16, kCaption,
                                  HorizontalAlign::Left);
    *row.current = &Widgets::Text(line, "Current", {-64, 12, 0}, {200, 28}, 22, Widgets::kInk,
                                  HorizontalAlign::Left);
    *row.next =
        &Widgets::Text(line, "Next", {125, 0, 0}, {170, 32}, 22, kGain, HorizontalAlign::Right);
}

}  // namespace app

#include "app/ManagerSlotView.h"

#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/SkeletonAnimation.h"

namespace app {

namespace {

constexpr engine::Vec2 kEffectSize{120.0f, 120.0f};
// The figure stands on the seat's bottom edge, a little larger than its drawn size.
constexpr engine::Vec3 kFigureFeet{0.0f, 40.0f, 0.0f};
constexpr float kFigureScale = 1.25f;
constexpr engine::Vec2 kFigureTapBox{52.0f, 84.0f};
constexpr engine::Vec3 kActivatePosition{38.0f, -22.0f, 0.0f};
constexpr engine::Vec2 kActivateSize{46.0f, 46.0f};
constexpr engine::Vec2 kSkillIconSize{32.0f, 32.0f};
constexpr engine::Vec3 kTimePosition{0.0f, 54.0f, 0.0f};
constexpr engine::Vec2 kTimeSize{96.0f, 22.0f};
constexpr float kTimeFontSize = 16.0f;

}  // namespace

managers::ManagerController& ManagerSlotView::Build(
    engine::Node& parent, std::string name, engine::Vec3 position, engine::TaskScheduler& tasks,
    const engine::Clock& clock, managers::BoostController& holder,
    std::function<void()> openManagerScreen, engine::SkeletonLibrary* figures) {
    return Dress(Widgets::Place(parent, std::move(name), position, kSize), tasks, clock, holder,
                 std::move(openManagerScreen), figures);
}

managers::ManagerController& ManagerSlotView::Dress(engine::Node& seat,
                                                    engine::TaskScheduler& tasks,
                                                    const engine::Clock& clock,
                                                    managers::BoostController& holder,
                                                    std::function<void()> openManagerScreen,
                                                    engine::SkeletonLibrary* figures) {
    auto& slot = seat.AddComponent<managers::ManagerController>(tasks, clock);
    slot.boostController = &holder;
    BuildEmptySeat(seat, slot, openManagerScreen);
    BuildManager(seat, slot, openManagerScreen, figures ? *figures : ShippedFigures());
    return slot;
}

engine::SkeletonLibrary& ManagerSlotView::ShippedFigures() {
    static engine::SkeletonLibrary shipped{engine::Paths::FromEnvironment().ContentDir() /
                                           "animations"};
    return shipped;
}

void ManagerSlotView::BuildEmptySeat(engine::Node& seat, managers::ManagerController& slot,
                                     const std::function<void()>& openManagerScreen) {
    engine::Button& empty = Widgets::ImageButton(seat, "Empty", "world/manager_slot_empty", {},
                                                 kSize, openManagerScreen);
    slot.emptyManager = &empty.GetNode();
}

void ManagerSlotView::BuildManager(engine::Node& seat, managers::ManagerController& slot,
                                   const std::function<void()>& openManagerScreen,
                                   engine::SkeletonLibrary& figures) {
    engine::Node& manager = Widgets::Place(seat, "Manager", {}, kSize);
    manager.Hide();
    slot.targetManager = &manager;

    engine::Picture& effect =
        Widgets::Image(manager, "BoostEffect", "world/boost_effect", {}, kEffectSize);
    effect.GetNode().Hide();
    slot.boostEffect = &effect.GetNode();

    // The tap box sits behind the figure: the figure's node is its feet, not its middle.
    engine::Node& tap = Widgets::Place(manager, "Tap", {}, kFigureTapBox);
    tap.AddComponent<engine::Button>(openManagerScreen);

    engine::Node& figureNode = Widgets::Place(manager, "Figure", kFigureFeet, {});
    figureNode.scale = {kFigureScale, kFigureScale};
    auto& figure = figureNode.AddComponent<engine::SkeletonAnimation>(figures.Get("manager"));
    figure.Play("Idle_01");
    slot.skeletonGraphic = &figure;

    // Shown only while the skill is Ready; the slot refuses any other moment anyway.
    engine::Button& activate =
        Widgets::ImageButton(manager, "Activate", "ui/button_round", kActivatePosition,
                             kActivateSize, [&slot] { slot.ManagerActivate(); });
    slot.activeButton = &activate.GetNode();
    slot.skillSprite =
        &Widgets::Image(activate.GetNode(), "Skill", "skill_upgrade_cost_on", {}, kSkillIconSize);

    slot.timeText =
        &Widgets::OutlinedText(manager, "Time", kTimePosition, kTimeSize, kTimeFontSize);
}

}  // namespace app

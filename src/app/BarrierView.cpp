/*
 * Assembles the node tree of the floor barrier and hands its parts to a BarrierController, which
 * sits on the same root node as the component holding the captions. Build creates both components
 * first, because the panel builders store pointers to labels, pictures and nodes in them and bind
 * the buttons to the controller. The purchase panel and the blocked panel are siblings, and the
 * blocked one holds three full-size contents, one for each stage of clearing. Everything is left
 * in its starting visibility: purchase shown, blocked hidden, and the unpaid stage ready inside
 * it.
 */
#include "app/BarrierView.h"

#include <string>
#include <string_view>

#include "app/TowerLayout.h"
#include "app/Widgets.h"
#include "barrier/BarrierController.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/BarrierString.h"
#include "localization/NOLTLocalization.h"

namespace app {

namespace {

using barrier::BarrierController;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The height comes from BarrierView::kHeight, which Build also gives to the layout, so the art and
// the reserved slot stay the same size.
constexpr Vec2 kPanel{540.0f, BarrierView::kHeight};
// The natural size of the button art; the faces are drawn into each button's own box.
constexpr Vec2 kButtonArt{200.0f, 64.0f};
// These two faces are also given to the controller as its enabled and disabled sprites, so buttons
// that start with kEnabledFace match what it holds.
constexpr const char* kEnabledFace = "ui/button_green";
constexpr const char* kDisabledFace = "ui/button_grey";

// A panel filling the barrier's slot, with its background art.
Node& Backdrop(Node& parent, std::string name, std::string sprite) {
    Node& panel = Widgets::Place(parent, std::move(name), {0, 0, 0}, kPanel);
    panel.AddComponent<engine::Picture>(std::move(sprite), kPanel);
    return panel;
}

}  // namespace

// The layout must already have its kitchens node with the street as first child, since that child
// is used without a check.
BarrierController& BarrierView::Build(TowerLayout& layout, engine::TaskScheduler& tasks,
                                      const engine::Clock& clock) {
    Node& street = *layout.kitchens->Child(0);
    // Positions are centres and y grows downwards, so this puts the slot's lower edge on the
    // street's upper edge. For a street 200 high the centre is at -(200 + 150) / 2 = -175, and the
    // slot runs from -250 to -100.
    Node& view = Widgets::Place(street, "Barrier", {0, -(street.size.y + kHeight) / 2, 0}, kPanel);
    auto& barrier = view.AddComponent<BarrierController>(tasks, clock);
    auto& captions = view.AddComponent<localization::BarrierString>();
    barrier.general.buttonEnableSprite = {kEnabledFace, kButtonArt};
    barrier.general.buttonDisableSprite = {kDisabledFace, kButtonArt};

    // The view's children are exactly its two panels: the layout keeps the slot while
    // either shows.
    BuildPurchase(view, barrier, captions);
    // One parent for the unpaid, clearing and cleared contents, so a single node shows or hides
    // the whole barrier.
    Node& blocked = Widgets::Place(view, "Blocked", {0, 0, 0}, kPanel);
    barrier.general.barrierDisable = &blocked;
    BuildUnpaid(blocked, barrier, captions);
    BuildClearing(blocked, barrier);
    BuildCleared(blocked, barrier, captions);
    blocked.Hide();

    // The layout gets the node and the height together, once the view is complete.
    layout.barrier = &view;
    layout.barrierHeight = kHeight;
    return barrier;
}

// Fills the panel that sells the next floor. The click handlers hold the controller by reference,
// which works because the buttons live under the node that carries it.
void BarrierView::BuildPurchase(Node& view, BarrierController& barrier,
                                localization::BarrierString& captions) {
    Node& panel = Backdrop(view, "Purchase", "world/floor_for_sale");
    barrier.general.barrierEnabled = &panel;

    engine::Button& cash =
        Widgets::ImageButton(panel, "Cash", kEnabledFace, {-10, -12, 0}, {190, 72},
                             [&barrier] { barrier.UnlockKitchenWithCoin(); });
    Node& cashNode = cash.GetNode();
    // For the cash button the controller gets the face picture, whose sprite can be switched
    // between the two faces set in Build. For the diamond button below it gets the whole node.
    barrier.enable.unlockCashButton = cashNode.GetComponent<engine::Picture>();
    captions.m_unlockCoin = &Widgets::OutlinedText(cashNode, "Caption", {0, -18, 0}, {170, 24}, 18);
    barrier.enable.kitchenPriceCashText = &PriceRow(cashNode, "icons/cash", 12, 30, 24);

    engine::Button& diamond =
        Widgets::ImageButton(panel, "Diamond", "ui/button_yellow", {180, -12, 0}, {160, 72},
                             [&barrier] { barrier.UnlockKitchenWithDiamond(); });
    Node& diamondNode = diamond.GetNode();
    barrier.enable.unlockButtonDiamond = &diamondNode;
    captions.m_unlockDiamond =
        &Widgets::OutlinedText(diamondNode, "Caption", {0, -18, 0}, {140, 24}, 18);
    barrier.enable.kitchenPriceDiamondText = &PriceRow(diamondNode, "icons/diamond", 12, 28, 24);

    // The finger tip (32, 16 of the sprite) rests on the cash button's lower edge, clear of
    // the price.
    Node& hand = Widgets::Place(panel, "Tutorial", {64, 52, 0}, {72, 96});
    // Drawn at 72 by 96 around (64, 52), the picture starts at (28, 4), which puts the finger tip
    // at (60, 20). The cash button reaches down to -12 + 36 = 24, so the tip lies just inside it.
    hand.AddComponent<engine::Picture>("world/tutorial_hand", hand.size);
    barrier.tutorial_1 = &hand;
}

// Unlike the clearing and cleared contents, this one is not hidden at the end, so it is the stage
// seen when the blocked panel is first shown.
void BarrierView::BuildUnpaid(Node& panel, BarrierController& barrier,
                              localization::BarrierString& captions) {
    Node& content = Backdrop(panel, "Locked", "world/barrier_locked");
    barrier.locked.lockedContent = &content;
    captions.m_lockBarrier = &Caption(content, {40, -38, 0}, {300, 40});

    Widgets::Image(content, "TimeIcon", "icons/timer", {-120, 18, 0}, {30, 30});
    barrier.locked.processTimeText = &Widgets::OutlinedText(
        content, "Time", {-48, 18, 0}, {110, 30}, 22, engine::HorizontalAlign::Left);

    engine::Button& pay = Widgets::ImageButton(content, "Pay", kEnabledFace, {140, 16, 0},
                                               {190, 64}, [&barrier] { barrier.StartProcess(); });
    barrier.locked.unlockButtonImage = pay.GetNode().GetComponent<engine::Picture>();
    barrier.locked.barrierPriceText = &PriceRow(pay.GetNode(), "icons/cash", 0, 32, 26);
}

void BarrierView::BuildClearing(Node& panel, BarrierController& barrier) {
    Node& content = Backdrop(panel, "Clearing", "world/barrier_building");
    barrier.process.processContent = &content;

    // The bar empties as the barrier clears; the time left reads over it.
    Widgets::Image(content, "TimeIcon", "icons/timer", {-132, -38, 0}, {30, 30});
    Node& bar = Widgets::Place(content, "Progress", {40, -38, 0}, {300, 28});
    Widgets::Image(bar, "Back", "ui/progress_back", {0, 0, 0}, bar.size);
    // Created after the back picture and with the same size, so it is drawn over it; the remaining
    // time is added last and stays readable on top.
    engine::Picture& fill = Widgets::Image(bar, "Fill", "ui/progress_fill", {0, 0, 0}, bar.size);
    fill.fillMethod = engine::FillMethod::Horizontal;
    barrier.process.processFillBar = &fill;
    barrier.process.remainingText =
        &Widgets::OutlinedText(bar, "Remaining", {0, -1, 0}, {280, 26}, 20);

    engine::Button& video =
        Widgets::ImageButton(content, "Video", "ui/button_yellow", {-30, 22, 0}, {170, 60},
                             [&barrier] { barrier.ReduceProcess(); });
    barrier.process.reduceTimeText = &PriceRow(video.GetNode(), "icons/video", 0, 36, 24);

    engine::Button& finish =
        Widgets::ImageButton(content, "Finish", "ui/button_yellow", {160, 22, 0}, {170, 60},
                             [&barrier] { barrier.UnlockBarrierWithDiamond(); });
    barrier.process.diamondText = &PriceRow(finish.GetNode(), "icons/diamond", 0, 32, 24);
    // Hidden so that it does not cover the unpaid content, which fills the same area.
    content.Hide();
}

// Builds the last stage, whose button calls UnlockBarrierFinal. That button's text is looked up
// once here, whereas the title goes through the captions component.
void BarrierView::BuildCleared(Node& panel, BarrierController& barrier,
                               localization::BarrierString& captions) {
    Node& content = Backdrop(panel, "Cleared", "world/barrier_cleared");
    barrier.unlocked = &content;
    captions.m_unlockBarrier = &Caption(content, {40, -24, 0}, {320, 44});

    engine::Button& done =
        Widgets::ImageButton(content, "Continue", kEnabledFace, {40, 34, 0}, {180, 56},
                             [&barrier] { barrier.UnlockBarrierFinal(); });
    Widgets::OutlinedText(done.GetNode(), "Caption", {0, -2, 0}, {160, 36}, 24)
        .SetText(Nolt::NOLTLocalization::getString("continue"));
    content.Hide();
}

// Returns the label, not the pill, so the caller can store it as a caption. The text box is 20
// narrower and 8 lower than the pill, which leaves a margin around it.
engine::Label& BarrierView::Caption(Node& parent, Vec3 position, Vec2 size) {
    Node& pill = Widgets::Place(parent, "Title", position, size);
    pill.AddComponent<engine::Picture>("ui/toast", size);
    return Widgets::OutlinedText(pill, "Caption", {0, -1, 0}, {size.x - 20, size.y - 8}, 22);
}

// Coordinates are relative to the button's centre. For a button 190 wide with an icon of 30, the
// icon's centre is at -95 + 14 + 15 = -66 and the text runs from -47 to 85, so the label is
// centred at 19 and is 132 wide. A face too narrow for its icon would give the label a negative
// width.
engine::Label& BarrierView::PriceRow(Node& button, const char* icon, float y, float iconSize,
                                     float fontSize) {
    const float width = button.size.x;
    const float iconX = -width / 2 + 14 + iconSize / 2;
    Widgets::Image(button, "Icon", icon, {iconX, y, 0}, {iconSize, iconSize});
    // The amount is centred in what the icon leaves of the face.
    const float left = iconX + iconSize / 2 + 4;
    const float right = width / 2 - 10;
    return Widgets::OutlinedText(button, "Price", {(left + right) / 2, y, 0},
                                 {right - left, fontSize + 8}, fontSize);
}

}  // namespace app

/*
 * Builds the barrier's screen in the tower and joins it to the code that runs it. The view is
 * placed under the first child of the kitchens and given a controller and a set of captions; the
 * screen's named parts are then bound to the fields of both, and its buttons to the controller's
 * methods. The layout is told of the view and its height last.
 */
#include "app/BarrierView.h"

#include "app/TowerLayout.h"
#include "barrier/BarrierController.h"
#include "localization/BarrierString.h"

namespace app {

namespace {

using barrier::BarrierController;
using engine::Node;

// The natural size of the button art; the faces are drawn into each button's own box.
constexpr engine::Vec2 kButtonArt{200.0f, 64.0f};

}  // namespace

BarrierController& BarrierView::Build(TowerLayout& layout, engine::TaskScheduler& tasks,
                                      const engine::Clock& clock) {
    // These screens last only for this call. The controller returned is a component of the view,
    // so it does not go with them.
    Screens shipped = Screens::Shipped();
    BarrierController& barrier = Build(shipped, layout, tasks, clock);
    // Logged after the build, so that a fault met while building or binding is included.
    shipped.LogFault();
    return barrier;
}

BarrierController& BarrierView::Build(Screens& screens, TowerLayout& layout,
                                      engine::TaskScheduler& tasks, const engine::Clock& clock) {
    // The kitchens must already have their first child when this runs.
    Node& street = *layout.kitchens->Child(0);
    Node& view = screens.Build("Barrier", street);
    // Half of each height puts the view's top edge on the street's bottom edge, with both placed
    // by their centres: heights of 300 and 200 give -250. The view's size is known only once its
    // screen is built.
    view.position = {0, -(street.size.y + view.size.y) / 2, 0};
    auto& barrier = view.AddComponent<BarrierController>(tasks, clock);
    auto& captions = view.AddComponent<localization::BarrierString>();
    barrier.general.buttonEnableSprite = {"ui/button_green", kButtonArt};
    barrier.general.buttonDisableSprite = {"ui/button_grey", kButtonArt};
    // The quoted names are the screen's side of the binding, so a rename has to be made in both
    // places. The actions capture the component itself through the reference, not a local copy,
    // and may run long after this method returns, for as long as the component lives.
    screens.Bind(
        view, ScreenBindings()
                  .Field("purchase", barrier.general.barrierEnabled)
                  .Field("cashFace", barrier.enable.unlockCashButton)
                  .Field("cashCaption", captions.m_unlockCoin)
                  .Field("cashPrice", barrier.enable.kitchenPriceCashText)
                  .Field("diamondButton", barrier.enable.unlockButtonDiamond)
                  .Field("diamondCaption", captions.m_unlockDiamond)
                  .Field("diamondPrice", barrier.enable.kitchenPriceDiamondText)
                  .Field("tutorial", barrier.tutorial_1)
                  .Field("blocked", barrier.general.barrierDisable)
                  .Field("locked", barrier.locked.lockedContent)
                  .Field("lockedCaption", captions.m_lockBarrier)
                  .Field("lockedTime", barrier.locked.processTimeText)
                  .Field("payFace", barrier.locked.unlockButtonImage)
                  .Field("payPrice", barrier.locked.barrierPriceText)
                  .Field("clearing", barrier.process.processContent)
                  .Field("clearingFill", barrier.process.processFillBar)
                  .Field("clearingRemaining", barrier.process.remainingText)
                  .Field("videoTime", barrier.process.reduceTimeText)
                  .Field("finishPrice", barrier.process.diamondText)
                  .Field("cleared", barrier.unlocked)
                  .Field("clearedCaption", captions.m_unlockBarrier)
                  .Action("unlockWithCash", [&barrier] { barrier.UnlockKitchenWithCoin(); })
                  .Action("unlockWithDiamond", [&barrier] { barrier.UnlockKitchenWithDiamond(); })
                  .Action("pay", [&barrier] { barrier.StartProcess(); })
                  .Action("watchVideo", [&barrier] { barrier.ReduceProcess(); })
                  .Action("finishWithDiamond", [&barrier] { barrier.UnlockBarrierWithDiamond(); })
                  .Action("continue", [&barrier] { barrier.UnlockBarrierFinal(); }));
    layout.barrier = &view;
    // Taken from the built view, so a change of the screen's height reaches the layout without a
    // second number to keep in step.
    layout.barrierHeight = view.size.y;
    return barrier;
}

}  // namespace app

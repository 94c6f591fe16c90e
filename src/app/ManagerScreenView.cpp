/*
 * Builds two popup layers from screen files and ties the names in those files to component fields
 * and actions. Build() makes the manager layer, then the sale layer above it, and finally gives
 * the screen a pointer to the sale dialog. Each builder adds its component to the layer first,
 * because the binding table takes references to that component's fields and its tap actions
 * capture the component. Caption labels go to a separate localization component on the layer's
 * window. Steps that read a bound button or label wait in Then().
 */
#include "app/ManagerScreenView.h"

#include "app/CardList.h"
#include "app/TutorialHint.h"
#include "app/Widgets.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "localization/ManagerString.h"
#include "localization/SellString.h"
#include "managers/screens/ManagerItem.h"
#include "managers/screens/ManagerPopup.h"
#include "managers/screens/SellManagerPopup.h"
#include "state/GameManager.h"

namespace app {

using engine::Node;

// The Screens object lives only for this call. The returned pointers refer to components attached
// to layers under `popups`, so they stay usable after it is gone.
ManagerScreenView::Parts ManagerScreenView::Build(Node& popups, int index,
                                                  state::GameManager& game) {
    Screens shipped = Screens::Shipped();
    const Parts parts = Build(shipped, popups, index, game);
    // Logged last, so one call covers a fault from either layer or from the card template.
    shipped.LogFault();
    return parts;
}

ManagerScreenView::Parts ManagerScreenView::Build(Screens& screens, Node& popups, int index,
                                                  state::GameManager& game) {
    Parts parts;
    parts.screen = &BuildScreen(screens, screens.Build("ManagerPopup", popups, index), game);
    // The dialog goes one place above the screen: with index 3 the screen is inserted at 3 and the
    // dialog at 4. A negative index means "on top" and must stay negative, since adding one to -1
    // would give 0, which is a real position.
    parts.sale = &BuildSale(
        screens, screens.Build("SellManagerPopup", popups, index < 0 ? -1 : index + 1), game);
    // The link can only be made here, once both components exist.
    parts.screen->sellManager = parts.sale;
    return parts;
}

// The seat on top, the managers waiting for one below it; cash hires on the left with the
// next price on its face, the video hire on the right, and the hand of the hire step.
managers::ManagerPopup& ManagerScreenView::BuildScreen(Screens& screens, Node& layer,
                                                       state::GameManager& game) {
    auto& screen = layer.AddComponent<managers::ManagerPopup>(game);
    screen.targetPopup = &layer;
    // The screen keeps a recipe rather than a finished card, so cards can be made from it later,
    // as managers come and go.
    screen.managerItem = Card(screens);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::ManagerString>();
    // A name can appear both as a Field and as an Action: "hire" gives the screen its button
    // through the first and handles the tap through the second. HireManager(false) is the cash
    // hire, HireManager(true) the video hire.
    screens.Bind(
        layer,
        ScreenBindings()
            .Field("title", captions.m_manage)
            .Nodes("seated",
                   [&screen](Node& seated) {
                       // The seated list gets a plain CardList, without a scroll view, at the same
                       // pitch as the waiting list.
                       seated.AddComponent<CardList>().pitch = kCardPitch;
                       screen.assignContent = &seated;
                   })
            .Nodes("waiting",
                   [&screen](Node& list) {
                       // Cards of the waiting list belong in the scroll view's content node, not
                       // in `list` itself, so the screen is given both the scroll view and its
                       // content.
                       screen.unassignScroll = &CardList::Scrolling(list, kCardPitch);
                       screen.unassignContent = screen.unassignScroll->content;
                   })
            .Field("hire", screen.hireManagerButton)
            .Field("hireCaption", captions.m_hManager)
            .Field("price", screen.managerPriceText)
            .Field("hireSpecial", screen.hireSpecialButton)
            .Field("hireSpecialCaption", captions.m_hSManager)
            .Nodes("tutorial",
                   [&screen](Node& hint) { screen.tutorial_6 = &TutorialHint::Attach(hint); })
            .Action("close", [&screen] { screen.Close(); })
            .Action("hire", [&screen] { screen.HireManager(false); })
            .Action("hireSpecial", [&screen] { screen.HireManager(true); })
            .Then([&screen, &captions] {
                // The title label is bound into the caption component, and the screen shares it.
                // The copy has to wait for Then(), because m_manage has no label from the file
                // before the fields are bound.
                screen.titleText = captions.m_manage;
                // The cash hire's faces, at the size the file gives it.
                const engine::Vec2 size = screen.hireManagerButton->NaturalSize();
                // Both faces take the one measured size, so a switch between green and grey keeps
                // the button's dimensions.
                screen.enableSprite = {"ui/button_green", size};
                screen.disableSprite = {"ui/button_grey", size};
            }));
    return screen;
}

// The lambda captures nothing, so the template keeps no reference to this call's locals. It runs
// for each copy and gives that copy its own ManagerItem, to which the copy's taps are tied.
engine::Template ManagerScreenView::Card(Screens& screens) {
    return screens.Template("ManagerPopup", "Card", [](Node& view) {
        auto& card = view.AddComponent<managers::ManagerItem>();
        // The assign and unassign captions come from the card's own caption component.
        auto& captions = view.AddComponent<localization::ManagerString>();
        // One card holds both layouts, "seated" and "waiting", so the same recipe serves either
        // list. Start() is called from Then() because the caption labels must be bound before it
        // runs.
        return ScreenBindings()
            .Field("avatar", card.avatarImage)
            .Field("experience", card.experienceText)
            .Field("skill", card.skillImage)
            .Field("effective", card.effectiveText)
            .Field("duration", card.durationText)
            .Field("seated", card.assignedLayout)
            .Field("UnassignCaption", captions.m_uManager)
            .Field("waiting", card.unassignLayout)
            .Field("AssignCaption", captions.m_aManger)
            .Action("unassign", [&card] { card.Unassign(); })
            .Action("activate", [&card] { card.Activate(); })
            .Action("assign", [&card] { card.Assign(); })
            .Action("sell", [&card] { card.Sell(); })
            .Then([&captions] { captions.Start(); });
    });
}

// The manager on the left, what it was hired for in the middle, the two offers at the bottom.
managers::SellManagerPopup& ManagerScreenView::BuildSale(Screens& screens, Node& layer,
                                                         state::GameManager& game) {
    auto& sale = layer.AddComponent<managers::SellManagerPopup>(game);
    sale.popup = &layer;
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::SellString>();
    // The title, "hiredFor" and the two offer captions go to the localization component, the
    // manager's own details and the price to the sale. The flag given to Sell() picks the offer:
    // false for half the price, true for all of it.
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_sManager)
                            .Field("avatar", sale.avatarImage)
                            .Field("experience", sale.experience)
                            .Field("skill", sale.skillIamge)
                            .Field("effective", sale.effective)
                            .Field("duration", sale.duration)
                            .Field("hiredFor", captions.m_yHT)
                            .Field("price", sale.price)
                            .Field("sellHalf", sale.sellHalfButton)
                            .Field("sellHalfCaption", captions.m_sf50)
                            .Field("sellFull", sale.sellFullButton)
                            .Field("sellFullCaption", captions.m_sf100)
                            .Action("cancel", [&sale] { sale.Cancel(); })
                            .Action("sellHalf", [&sale] { sale.Sell(false); })
                            .Action("sellFull", [&sale] { sale.Sell(true); })
                            .Then([&sale] {
                                // Without the video offer the half offer moves to the middle.
                                sale.sellHalfBeside = sale.sellHalfButton->position;
                                // Only x changes between the two places: a half button the file
                                // puts at (-110, -200) would stand alone at (0, -200). This has to
                                // run after binding, as it reads the position of the bound button.
                                sale.sellHalfAlone = {0, sale.sellHalfBeside.y, 0};
                            }));
    return sale;
}

}  // namespace app

/*
 * Ties the bottom bar's buttons and nodes to whichever parts the caller has. A missing part still
 * gets its bindings, so the table keeps matching the screen file: its buttons do nothing and its
 * node pointers go to throwaway locals. The parts must exist before Bind runs, since the nodes
 * found are written straight into their fields.
 */
#include "app/BottomBarView.h"

#include "app/RestaurantMarks.h"
#include "engine/Label.h"
#include "localization/MainScreenString.h"
#include "rewards/BoostManager.h"
#include "rewards/GetFreeCoin.h"
#include "rewards/ShopManager.h"

namespace app {

namespace {

using engine::Label;
using engine::Node;

// A tap that opens the part's popup; nothing on a bar without the part.
template <class Part>
std::function<void()> Opens(Part* part) {
    // Keeps a copy of the pointer, so the part must outlive the bar; null is checked at the tap.
    return [part] {
        if (part) {
            part->ShowPopup(true);
        }
    };
}

}  // namespace

bool BottomBarView::Bind(Screens& screens, Node& bar, const Parts& parts) {
    // Where a missing part's nodes go.
    Node* noNode = nullptr;
    // Without boosts, five node fields share noNode and two label fields share noLabel; nothing
    // reads either afterwards.
    Label* noLabel = nullptr;
    rewards::BoostManager* boosts = parts.boosts;
    // Both arms are lvalues of one pointer type, so this reference names the real field and the
    // binding's write reaches it.
    Label*& boostTitle = parts.mainScreen ? parts.mainScreen->m_boostTitle : noLabel;
    return screens.Bind(
        bar, ScreenBindings()
                 .Action(
                     "settings", parts.openSettings ? parts.openSettings : [] {})
                 .Action(
                     "overview", parts.openOverview ? parts.openOverview : [] {})
                 .Action(
                     "restaurants", parts.openRestaurants ? parts.openRestaurants : [] {})
                 .Field("restaurantsButton", parts.restaurants ? parts.restaurants->button : noNode)
                 .Action("boost", Opens(boosts))
                 .Field("boostGlow", boosts ? boosts->boostVFX : noNode)
                 .Field("boostBorder", boosts ? boosts->boostBorder : noNode)
                 .Field("boostRunning", boosts ? boosts->enablePanel : noNode)
                 .Field("boostTag", boosts ? boosts->mainScreenEffectiveHolder : noNode)
                 .Field("boostMultiplier", boosts ? boosts->mainScreenEffective : noLabel)
                 .Field("boostTime", boosts ? boosts->mainScreenRemaining : noLabel)
                 .Field("boostIdle", boosts ? boosts->disablePanel : noNode)
                 .Field("boostTitle", boostTitle)
                 .Action("freeDiamonds", Opens(parts.freeDiamonds))
                 .Nodes("freeBadge",
                        [free = parts.freeDiamonds](Node& badge) {
                            // The badge joins a list on the part, so it is appended, not assigned.
                            if (free) {
                                free->notification.push_back(&badge);
                            }
                        })
                 .Action("shop", Opens(parts.shop)));
}

}  // namespace app

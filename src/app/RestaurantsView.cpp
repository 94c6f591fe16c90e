/*
 * Fills a popup with a card for each restaurant entry when it is shown, and destroys the cards
 * when it closes. Build wires the layer once and leaves the list empty; Show then goes through
 * Fill, which writes the income line and asks the source for a fresh list. A tap on a card comes
 * back through GoTo, which closes the screen before it switches. Filling and removing share the
 * pointers in cards_, which must be dropped together with the nodes they belong to.
 */
#include "app/RestaurantsView.h"

#include <string>
#include <utility>

#include "app/CardList.h"
#include "economy/GameUtilities.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "localization/NOLTLocalization.h"
#include "shell/Popup.h"

namespace app {

namespace {

using economy::GameUtilities;
using engine::Node;
using Nolt::NOLTLocalization;

// The lambda runs for each view made from the template, so the button's action holds the card of
// its own view.
engine::Template CardTemplate(Screens& screens) {
    return screens.Template("Restaurants", "Card", [](Node& view) {
        auto& card = view.AddComponent<RestaurantCard>();
        return ScreenBindings()
            .Field("sky", card.sky)
            .Field("room", card.room)
            .Field("name", card.name)
            .Field("floors", card.floors)
            .Field("idle", card.idle)
            .Field("state", card.state)
            .Field("go", card.go)
            .Action("go", [&card] { card.Go(); });
    });
}

}  // namespace

RestaurantsView& RestaurantsView::Build(Screens& screens, Node& popups, int index, Source source,
                                        std::filesystem::path artDir) {
    Node& layer = screens.Build("Restaurants", popups, index);
    auto& view = layer.AddComponent<RestaurantsView>();
    view.source_ = std::move(source);
    view.artDir_ = std::move(artDir);
    view.popup = &layer;
    view.cardPrefab = CardTemplate(screens);
    screens.Bind(layer, ScreenBindings()
                            .Field("lasting", view.lastingText)
                            .Nodes("list",
                                   [&view](Node& list) {
                                       view.cardsContent =
                                           CardList::Scrolling(list, kCardPitch).content;
                                   })
                            .Action("close", [&view] { view.Close(); }));
    return view;
}

void RestaurantsView::Show() {
    Fill();
    shell::Popup::Open(popup, [this] { Close(); });
}

void RestaurantsView::Close() {
    RemoveCards();
    if (popup) {
        popup->Hide();
    }
}

// A new language or notation while the screen is open: its cards are written again.
void RestaurantsView::RedrawTexts() {
    if (popup && popup->IsShown()) {
        Fill();
    }
}

void RestaurantsView::Fill() {
    // Opened again while up: the old cards go, or every restaurant would show twice.
    RemoveCards();
    WriteLasting();
    // Without a list node or an entries function the income line is still written, but no cards
    // are made.
    if (!cardsContent || !source_.entries) {
        return;
    }
    // Kept in a local for the whole loop, because a card is given the full list as well as its own
    // entry.
    const std::vector<state::RestaurantEntry> entries = source_.entries();
    for (const state::RestaurantEntry& entry : entries) {
        Node& view = cardPrefab.Instantiate(*cardsContent);
        // Node names count from 1: the entry with index 0 becomes "Card1".
        view.SetName("Card" + std::to_string(entry.index + 1));
        auto* card = view.GetComponent<RestaurantCard>();
        if (!card) {
            continue;  // the template did not build, which the start reported
        }
        card->goTo = [this](int index) { GoTo(index); };
        card->Show(entry, entries, LookArt(artDir_, entry.look));
        cards_.push_back(card);
    }
}

void RestaurantsView::WriteLasting() {
    // A missing function counts as none finished. The text then shows what one finished restaurant
    // would multiply by, not the current multiplier.
    const int finished = source_.finished ? source_.finished() : 0;
    if (finished <= 0) {
        GameUtilities::String::ToText(
            lastingText, NOLTLocalization::getFormatted(
                             "restaurantslastingnone",
                             {GameUtilities::Currencies::Convert(source_.perFinished)}));
        return;
    }
    const double multiplier = source_.lastingMultiplier ? source_.lastingMultiplier() : 1.0;
    GameUtilities::String::ToText(
        lastingText,
        NOLTLocalization::getFormatted(
            finished == 1 ? "restaurantslastingone" : "restaurantslasting",
            {GameUtilities::Currencies::Convert(multiplier), std::to_string(finished)}));
}

// The list is cleared at the end, so a second call, such as the one in Fill after a Close, finds
// nothing left to destroy.
void RestaurantsView::RemoveCards() {
    for (RestaurantCard* card : cards_) {
        Node& node = card->GetNode();
        if (engine::Scene* scene = node.GetScene()) {
            scene->Destroy(node);
        }
    }
    cards_.clear();
}

// The screen goes before the game does: switching starts the game again on the other one.
void RestaurantsView::GoTo(int index) {
    // Copied out first: Close removes the cards, among them the one whose tap led here, and the
    // switch is then called from the local copy.
    auto switchTo = source_.switchTo;
    Close();
    if (switchTo) {
        switchTo(index);
    }
}

}  // namespace app

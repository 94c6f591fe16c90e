/*
 * Fills a restaurant card from its chain entry and handles its go button. Show() stores the
 * entry's index, writes the texts, hides what does not apply and redraws the pictures in the given
 * look; Go() later passes the stored index to goTo.
 */
#include "app/RestaurantCard.h"

#include "economy/GameUtilities.h"
#include "engine/Node.h"
#include "localization/NOLTLocalization.h"

namespace app {

namespace {

using economy::GameUtilities;
using Nolt::NOLTLocalization;

// Gives an empty string when no entry has this index.
std::string NameOf(int index, const std::vector<state::RestaurantEntry>& all) {
    for (const state::RestaurantEntry& entry : all) {
        if (entry.index == index) {
            return NOLTLocalization::getString(entry.nameId);
        }
    }
    return {};
}

}  // namespace

void RestaurantCard::Show(const state::RestaurantEntry& entry,
                          const std::vector<state::RestaurantEntry>& all, const LookArt& look) {
    // Go() relies on this; until the first Show() the index is -1 and a tap does nothing.
    index_ = entry.index;
    GameUtilities::String::ToText(name, NOLTLocalization::getString(entry.nameId));
    GameUtilities::String::ToText(
        floors,
        NOLTLocalization::getFormatted(
            "restaurantfloors", {std::to_string(entry.floors), std::to_string(entry.maxFloors)}));
    GameUtilities::String::ToText(
        idle, NOLTLocalization::getFormatted(
                  "restaurantidle", {GameUtilities::Currencies::Convert(entry.idleIncome)}));
    // A restaurant not opened yet has nothing to count.
    if (idle) {
        idle->GetNode().SetShown(entry.open);
    }
    if (floors) {
        floors->GetNode().SetShown(entry.open);
    }
    GameUtilities::String::ToText(state, StateText(entry, all));
    if (go) {
        // The restaurant in view needs no way to itself, and a closed one cannot be entered.
        go->GetNode().SetShown(entry.open && !entry.current);
    }
    // The place as the restaurant looks, small.
    for (engine::Picture* picture : {sky, room}) {
        if (picture) {
            // The sprite is turned back into its world name first, since an earlier Show() may
            // have left a look's drawing there: "looks/harbour/sky_top" becomes "world/sky_top",
            // which the new look can then resolve.
            picture->SetSprite(look.Resolve(LookArt::WorldOf(picture->Sprite())),
                               picture->NaturalSize());
        }
    }
}

void RestaurantCard::Go() {
    if (goTo && index_ >= 0) {
        goTo(index_);
    }
}

std::string RestaurantCard::StateText(const state::RestaurantEntry& entry,
                                      const std::vector<state::RestaurantEntry>& all) {
    // Tested before `open`, otherwise an open restaurant in view would read as merely open or
    // finished.
    if (entry.current) {
        return NOLTLocalization::getString("restaurantinview");
    }
    if (entry.open) {
        return NOLTLocalization::getString(entry.finished ? "restaurantfinished"
                                                          : "restaurantopen");
    }
    // A closed card names the restaurant before it and that one's full floor count. If
    // `opensAfter` matches no entry, the name is empty and the count 0.
    int maxFloors = 0;
    for (const state::RestaurantEntry& other : all) {
        if (other.index == entry.opensAfter) {
            maxFloors = other.maxFloors;
        }
    }
    return NOLTLocalization::getFormatted(
        "restaurantopens", {NameOf(entry.opensAfter, all), std::to_string(maxFloors)});
}

}  // namespace app

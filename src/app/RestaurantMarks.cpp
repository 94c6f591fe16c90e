/*
 * Refresh() sets the button's visibility on each call, but rewrites the multiplier's text and
 * badge only when the value changes.
 */
#include "app/RestaurantMarks.h"

#include "economy/GameUtilities.h"

namespace app {

void RestaurantMarks::Update(double) {
    Refresh();
}

void RestaurantMarks::Refresh() {
    if (button && buttonShown) {
        button->SetShown(buttonShown());
    }
    const double multiplier = lastingMultiplier ? lastingMultiplier() : 1.0;
    // written_ starts at 0, so a first multiplier of 1 still gets through and hides the badge.
    if (multiplier == written_) {
        return;
    }
    written_ = multiplier;
    if (lastingText) {
        economy::GameUtilities::String::ToText(
            lastingText, "x" + economy::GameUtilities::Currencies::Convert(multiplier));
    }
    if (lastingBadge) {
        lastingBadge->SetShown(multiplier > 1.0);
    }
}

}  // namespace app

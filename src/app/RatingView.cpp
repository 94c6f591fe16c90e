/*
 * Builds the rating layer, gives its component the store address and the function that opens it,
 * and ties the two taps to Close() and Rate().
 */
#include "app/RatingView.h"

#include <utility>

#include "shell/Rating.h"

namespace app {

shell::Rating& RatingView::Build(Screens& screens, engine::Node& popups, int index,
                                 OpenUrl openUrl) {
    engine::Node& layer = screens.Build("Rating", popups, index);
    auto& rating = layer.AddComponent<shell::Rating>();
    rating.popup = &layer;
    // Address and opener are both in place before the taps are bound.
    rating.marketURL = kMarketUrl;
    rating.openUrl = std::move(openUrl);
    screens.Bind(
        layer,
        ScreenBindings().Action("close", [&rating] { rating.Close(); }).Action("rate", [&rating] {
            rating.Rate();
        }));
    return rating;
}

}  // namespace app

#pragma once
// The rate-the-game popup of screens/Rating.json: its binding table and the store page it
// opens.

#include <functional>
#include <string>

#include "app/Screens.h"
#include "engine/Node.h"

namespace shell {
class Rating;
}

namespace app {

class RatingView {
public:
    static constexpr const char* kMarketUrl = "https://kitchentower.example/store";

    // Opens a web page; false when it could not.
    using OpenUrl = std::function<bool(std::string)>;

    // Layer "Rating" at `index` of `popups` (negative: on top), hidden.
    static shell::Rating& Build(Screens& screens, engine::Node& popups, int index, OpenUrl openUrl);
};

}  // namespace app

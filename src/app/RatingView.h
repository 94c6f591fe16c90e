#pragma once
// Builds the rate-the-game popup: a framed window with the game's icon, a row of stars, a
// short request and the rate and later buttons, every text from the string table. The store
// page it opens is set here.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Vec2.h"

namespace shell {
class Rating;
}

namespace app {

class RatingView {
public:
    static constexpr engine::Vec2 kWindow{440.0f, 420.0f};
    static constexpr const char* kMarketUrl = "https://kitchentower.example/store";

    // Opens a web page; false when it could not.
    using OpenUrl = std::function<bool(std::string)>;

    // Layer "Rating" at `index` of `popups` (negative: on top), hidden.
    static shell::Rating& Build(engine::Node& popups, int index, OpenUrl openUrl);
};

}  // namespace app

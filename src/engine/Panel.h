#pragma once
// A filled rectangle the size of its node, behind the node's children: the body of a popup,
// a frame, a dimmed backdrop. Either a plain colour or a sprite tinted by that colour.

#include <string>
#include <utility>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Panel : public Component {
public:
    Panel() = default;
    explicit Panel(Color backgroundColor, std::string backgroundSprite = {});

    Color background;
    // Empty for a plain colour.
    std::string sprite;
    // Swallows pointer input inside its box, so nothing drawn under it is hit: popups.
    bool blocksInput = false;
};

}  // namespace engine

/*
 * Takes the sprite name by value and moves it in.
 */
#include "engine/Panel.h"

namespace engine {

Panel::Panel(Color backgroundColor, std::string backgroundSprite)
    : background(backgroundColor), sprite(std::move(backgroundSprite)) {}

}  // namespace engine

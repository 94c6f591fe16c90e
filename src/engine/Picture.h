#pragma once
// A sprite drawn at its node, optionally only in part: progress bars and cool-down dials show
// a fill fraction from 0 to 1, cut horizontally, vertically or around the centre.

#include <string>
#include <utility>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Picture : public Component {
public:
    Picture() = default;
    Picture(std::string sprite, Vec2 naturalSize) { SetSprite(std::move(sprite), naturalSize); }

    // The sprite's name in the art folder and its size as drawn, which the scene builder
    // knows from the content.
    void SetSprite(std::string sprite, Vec2 naturalSize);
    const std::string& Sprite() const { return sprite_; }
    Vec2 NaturalSize() const { return naturalSize_; }
    // Gives the node the sprite's natural size, after a new sprite was chosen.
    void ResizeToNaturalSize();

    // Clamped to 0..1; anything that is not a number counts as empty.
    void SetFillAmount(float amount);
    float FillAmount() const { return fillAmount_; }

    FillMethod fillMethod = FillMethod::None;
    Color tint;

private:
    std::string sprite_;
    Vec2 naturalSize_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine

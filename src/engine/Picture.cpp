#include "engine/Picture.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void Picture::SetSprite(std::string sprite, Vec2 naturalSize) {
    sprite_ = std::move(sprite);
    naturalSize_ = naturalSize;
}

void Picture::ResizeToNaturalSize() {
    GetNode().size = naturalSize_;
}

void Picture::SetFillAmount(float amount) {
    // Written so that NaN fails the test and lands on 0.
    fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace engine

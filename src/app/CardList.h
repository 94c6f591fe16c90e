#pragma once
// Stacks a container's shown children from its top edge down, in child order, one row pitch
// apart, and makes the container just tall enough to hold them, so a scroll view over it
// knows how far it can go. Hidden children (pooled cards) take no room.

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class ScrollView;
}

namespace app {

class CardList : public engine::Component {
public:
    // Centre to centre.
    float pitch = 128.0f;
    // The container never gets shorter than this, so a short list still starts at the top.
    float minimumHeight = 0.0f;

    void Update(double dt) override;
    // Lays the children out now.
    void Arrange();

    // A scrolling list: the list on `viewport`'s first child, never shorter than it is now,
    // and the scroll view that moves it on `viewport`.
    static engine::ScrollView& Scrolling(engine::Node& viewport, float pitch);
};

}  // namespace app

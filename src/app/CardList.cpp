/*
 * Sizes a container to its shown children and stacks them, worked out afresh on each Update.
 * Scrolling sets this up together with the scroll view that moves the container.
 */
#include "app/CardList.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace app {

// A few dozen cards at most: cheaper to place them every frame than to track what changed.
void CardList::Update(double) {
    Arrange();
}

void CardList::Arrange() {
    engine::Node& container = GetNode();
    int shown = 0;
    for (int i = 0; i < container.ChildCount(); ++i) {
        shown += container.Child(i)->IsShown() ? 1 : 0;
    }
    container.size.y = std::max(minimumHeight, pitch * static_cast<float>(shown));
    const float top = -container.size.y / 2.0f;
    int row = 0;
    for (int i = 0; i < container.ChildCount(); ++i) {
        engine::Node& child = *container.Child(i);
        if (!child.IsShown()) {
            continue;
        }
        child.position.x = 0.0f;
        // With pitch 128, three shown cards and no larger minimum, the height is 384, top is -192
        // and the centres are -128, 0 and 128.
        child.position.y = top + pitch * (static_cast<float>(row) + 0.5f);
        ++row;
    }
}

engine::ScrollView& CardList::Scrolling(engine::Node& viewport, float pitch) {
    engine::Node& content = *viewport.Child(0);
    auto& list = content.AddComponent<CardList>();
    list.pitch = pitch;
    // Read before the first Arrange, which overwrites size.y.
    list.minimumHeight = content.size.y;
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    scroll.content = &content;
    return scroll;
}

}  // namespace app

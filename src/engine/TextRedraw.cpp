/*
 * Collects the listeners afresh on each broadcast, then calls them in turn.
 */
#include "engine/TextRedraw.h"

#include "engine/Node.h"

namespace engine {

void TextRedraw::Broadcast(const Node& root) {
    for (TextRedraw* listener : root.GetComponentsInChildren<TextRedraw>()) {
        listener->RedrawTexts();
    }
}

}  // namespace engine

/*
 * Has the scene forget a component being destroyed, if it was attached.
 */
#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() {
    if (node_ && node_->GetScene()) {
        node_->GetScene()->ForgetShared(this);
    }
}

}  // namespace engine

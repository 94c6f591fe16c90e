#include "engine/Template.h"

#include <spdlog/spdlog.h>

#include "engine/Node.h"

namespace engine {

Node& Template::Instantiate(Node& parent, int index) const {
    Node& root = parent.AddChild(name_, index);
    if (!build_) {
        spdlog::warn("Template '{}' has no builder; its node under {} stays empty", name_,
                     parent.Path());
        return root;
    }
    build_(root);
    return root;
}

}  // namespace engine

/*
 * Adds the named child first, then runs the builder on that node in place, so whatever the builder
 * does is already under the parent.
 */
#include "engine/Template.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

Node& Template::Instantiate(Node& parent, int index) const {
    Node& root = parent.AddChild(name_, index);
    if (!build_) {
        Log::Current().Warning(fmt::format(
            "Template '{}' has no builder; its node under {} stays empty", name_, parent.Path()));
        return root;
    }
    build_(root);
    return root;
}

}  // namespace engine

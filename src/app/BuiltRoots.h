#pragma once
// The roots built from one screen file that still exist. Each root carries a small component
// that takes it off the list as the root is destroyed (the loading screen lifting, a scene torn
// down), so a watched file is never laid over a screen that is gone. The list is shared with
// those components and outlives whichever of the two goes first.

#include <memory>
#include <vector>

namespace engine {
class Node;
}

namespace app {

class BuiltRoots {
public:
    // Adds `root` unless it is on the list already.
    void Add(engine::Node& root);
    const std::vector<engine::Node*>& Live() const { return *roots_; }

private:
    std::shared_ptr<std::vector<engine::Node*>> roots_ =
        std::make_shared<std::vector<engine::Node*>>();
};

}  // namespace app

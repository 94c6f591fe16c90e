#include "app/BuiltRoots.h"

#include <algorithm>
#include <utility>

#include "engine/Component.h"
#include "engine/Node.h"

namespace app {

namespace {

// Goes with its root's components, before the root itself, and takes the root off the list
// when the list is still there.
class LeavesTheList final : public engine::Component {
public:
    LeavesTheList(engine::Node& root, std::weak_ptr<std::vector<engine::Node*>> roots)
        : root_(&root), roots_(std::move(roots)) {}
    ~LeavesTheList() override {
        if (const auto roots = roots_.lock()) {
            std::erase(*roots, root_);
        }
    }

private:
    engine::Node* root_;
    std::weak_ptr<std::vector<engine::Node*>> roots_;
};

}  // namespace

void BuiltRoots::Add(engine::Node& root) {
    if (std::find(roots_->begin(), roots_->end(), &root) != roots_->end()) {
        return;
    }
    roots_->push_back(&root);
    root.AddComponent<LeavesTheList>(root, roots_);
}

}  // namespace app

#pragma once
// The running scene: owns the root of the node tree, updates the shown components once per
// frame and destroys nodes at the end of the frame, so that a button may close and destroy
// its own popup from its click action. Every test builds its own scene.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Node& Root() { return *root_; }

    // "/HUD/Cash"; the leading slash may be left out. "/" is the root. Null when missing.
    Node* Find(std::string_view path);

    // The first T in tree order, hidden nodes included. Null when there is none.
    template <class T>
    T* FindComponent() {
        return root_->GetComponentInChildren<T>();
    }

    // Calls Update on every component that overrides it and whose node is shown in the
    // hierarchy, in tree order. Components added during the frame wait for the next one.
    void Update(double dt);

    // Hides the node and takes it out of the tree at once (no lookup finds it any more);
    // FlushDestroyed deletes it with its subtree and components. False, with a log line, for
    // the root, a node of another tree, one already going, or during teardown.
    bool Destroy(Node& node);

    // Deletes the nodes destroyed so far. The loop calls it at the end of every frame; it
    // waits for the next call when asked from inside Update.
    void FlushDestroyed();

    // Nodes destroyed but not deleted yet.
    std::size_t PendingDestroyCount() const { return pending_.size(); }

private:
    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<Node>> pending_;
    std::vector<Component*> updating_;  // reused every frame
    bool inUpdate_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine

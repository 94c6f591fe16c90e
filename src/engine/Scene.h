#pragma once
// The running scene: owns the root of the node tree, updates the shown components once per
// frame and destroys nodes at the end of the frame, so that a button may close and destroy
// its own popup from its click action. Every test builds its own scene; the run context holds
// the one that is running.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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

    // Called by the nodes when which components update, or in what order, may have changed:
    // a node shown or hidden, an updating component added, a subtree moved or taken out.
    // Update gathers its list again only after such a change.
    void NoteTreeChange() { ++treeVersion_; }

    // The one T of this scene: the cached one, else the first in the tree, else a new node
    // named after T carrying a new T. The cache forgets a component when it is destroyed.
    template <class T>
    T& Shared() {
        std::lock_guard lock(sharedLock_);
        if (auto it = shared_.find(typeid(T)); it != shared_.end()) {
            return *static_cast<T*>(it->second);
        }
        T* found = FindComponent<T>();
        if (!found) {
            found = &CreateShared<T>();
        }
        shared_[typeid(T)] = found;
        return *found;
    }

    // Called by a component as it goes, so that no cached pointer outlives it.
    void ForgetShared(const Component* component);

    // The current run context's scene, for lookups of shared instances. Null when it has none.
    static Scene* Running();

private:
    template <class T>
    T& CreateShared() {
        if constexpr (std::is_default_constructible_v<T>) {
            return root_->AddChild(ShortTypeName(typeid(T))).template AddComponent<T>();
        } else {
            MissingShared(typeid(T));  // does not return
        }
    }
    static std::string ShortTypeName(const std::type_info& type);
    [[noreturn]] static void MissingShared(const std::type_info& type);

    std::mutex sharedLock_;
    std::unordered_map<std::type_index, Component*> shared_;

    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<Node>> pending_;
    std::vector<Component*> updating_;  // kept from frame to frame while the tree stays
    uint64_t treeVersion_ = 1;
    uint64_t updatingVersion_ = 0;  // the tree version updating_ was gathered at
    bool inUpdate_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine

#pragma once
// One object of the scene tree: a name, an ordered list of owned children, a shown flag, a
// local placement (position, scale, yaw, size) and the components attached to it. The
// renderer draws the tree in child order; game code finds nodes by path and reads their
// components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace engine {

class Scene;

class Node {
public:
    // A free-standing root. Nodes of a scene come from Scene::Root() and AddChild.
    explicit Node(std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Every component of the subtree goes first, newest first, while all its nodes still
    // exist; then the nodes.
    ~Node();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Node* Parent() const { return parent_; }
    // The scene this node belongs to; null for a free-standing tree.
    Scene* GetScene() const { return scene_; }
    // Slash-separated names from the root, "/" for the root itself. For logs and messages.
    std::string Path() const;

    // Inserts a new child before position `index`; a negative index or one past the end
    // appends.
    Node& AddChild(std::string name, int index = -1);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    Node* Child(int index) const;
    // -1 for a root.
    int IndexInParent() const;
    // Moves this node among its siblings, clamped to the list. False for a root.
    bool SetIndex(int index);
    // Moves this node with its subtree under `parent`, before position `index` (negative or
    // past the end: last), keeping its local placement; the visibility hooks follow the new
    // ancestors. False, with nothing changed, for a root, a parent in another tree, or the
    // node itself or one of its descendants.
    bool SetParent(Node& parent, int index = -1);

    // Relative path "a/b/c"; ".." steps to the parent; a leading "/" starts at the root. The
    // first child with a matching name wins. Null when any step is missing or empty.
    Node* Find(std::string_view path);

    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown);
    // The same for a node a view may leave out: without one, nothing happens.
    static void SetShownIfPresent(Node* node, bool shown) {
        if (node) {
            node->SetShown(shown);
        }
    }
    // This node's own flag.
    bool IsShown() const { return shown_; }
    // Shown, and so is every ancestor (and the node is not waiting to be destroyed).
    bool IsShownInHierarchy() const;

    // Local placement, relative to the parent.
    Vec3 position;
    Vec2 scale{1.0f, 1.0f};
    // Turn about the vertical axis in degrees. Seen flat it scales x by cos(yaw): a node
    // turned 180 degrees is drawn mirrored, and so are its children's positions.
    float yaw = 0.0f;
    // Width (x) and height (y) in canvas units: the hit area and the layout box.
    Vec2 size;

    // Where a point of this node's own space (the space its children are placed in) lies in
    // the root's space, and back. An axis scaled to zero maps back to 0.
    Vec3 PointToWorld(Vec3 local) const;
    Vec3 PointToLocal(Vec3 world) const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& added = *component;
        // Components that keep the base Update are never visited by the frame loop.
        constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)(double)>;
        Attach(std::move(component), updates);
        return added;
    }

    // The first component on this node that is a T (or derives from it).
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Depth first in child order, this node included, hidden nodes included (a hidden popup
    // is still wired).
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // Every T of the subtree, in the same order as GetComponentInChildren.
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }

private:
    friend class Scene;

    Node(std::string name, Node* parent, Scene* scene);

    // The root of the tree this node hangs in; a destroyed subtree is a tree of its own.
    const Node& Top() const;
    void Attach(std::unique_ptr<Component> component, bool updates);
    void NotifyVisibility(bool shown);
    void AddUpdaters(int count);
    std::unique_ptr<Node> DetachFromParent();
    void ReleaseComponentsInSubtree();
    void CollectOwnedComponents(std::vector<std::unique_ptr<Component>*>& out);
    void CollectUpdating(std::vector<Component*>& out) const;
    Vec3 FromParentSpace(Vec3 point) const;
    Vec3 ToParentSpace(Vec3 point) const;

    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                out.push_back(found);
            }
        }
        for (const auto& child : children_) {
            child->CollectComponents(out);
        }
    }

    std::string name_;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool shown_ = true;
    bool detached_ = false;      // taken out of the scene, waiting to be destroyed
    int updatersInSubtree_ = 0;  // lets the frame loop skip subtrees with nothing to update
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

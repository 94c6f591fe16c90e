/*
 * Builds, edits and searches a tree in which each parent owns its children and each node its
 * components. Edits keep two things in step: the number of updating components counted at every
 * ancestor, and the visibility hooks, which follow the effective state rather than a node's own
 * flag. Changes that affect which components update, or in what order, are reported to the scene.
 * Points are mapped between a node and the root one level at a time.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Scene.h"

namespace engine {

namespace {

// Only the relative order matters: it decides which component of a subtree is torn down
// first.
std::uint64_t NextComponentSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

// How much a turn about the vertical axis shows of the x axis on the flat canvas.
float FacingX(float yawDegrees) {
    // Yaw 0 gives 1, 60 gives 0.5 (half as wide) and 180 gives -1 (mirrored).
    return static_cast<float>(std::cos(double{yawDegrees} * std::numbers::pi / 180.0));
}

// A factor of zero flattens the axis, so the original value is lost; 0 keeps infinities and NaN
// out of positions.
float DivideOrZero(float value, float factor) {
    return factor == 0.0f ? 0.0f : value / factor;
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::Node(std::string name, Node* parent, Scene* scene)
    : name_(std::move(name)), parent_(parent), scene_(scene) {}

Node::~Node() {
    // This leaves empty slots behind. The children's own destructors run it again later and skip
    // them.
    ReleaseComponentsInSubtree();
}

std::string Node::Path() const {
    if (parent_ == nullptr) {
        return "/";
    }
    const std::string parentPath = parent_->Path();
    // The root's name never appears, and the test avoids a double slash: "/shop", then
    // "/shop/door".
    return parentPath == "/" ? "/" + name_ : parentPath + "/" + name_;
}

Node& Node::AddChild(std::string name, int index) {
    // The constructor is private, so std::make_unique cannot call it.
    auto child = std::unique_ptr<Node>(new Node(std::move(name), this, scene_));
    // Taken before the move. It stays valid when the list grows, because only the owning pointers
    // move, not the nodes.
    Node& added = *child;
    const bool append = index < 0 || index >= ChildCount();
    children_.insert(append ? children_.end() : children_.begin() + index, std::move(child));
    return added;
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

int Node::IndexInParent() const {
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Node::SetIndex(int index) {
    if (parent_ == nullptr) {
        return false;
    }
    auto& siblings = parent_->children_;
    const int from = IndexInParent();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto first = siblings.begin();
    // `to` is the final position. In A B C D, moving A to 2 gives B C A D, and moving D to 1 gives
    // A D B C; the siblings in between keep their order.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else if (to < from) {
        std::rotate(first + to, first + from, first + from + 1);
    }
    if (scene_ && from != to && updatersInSubtree_ > 0) {
        scene_->NoteTreeChange();  // the update order follows the tree
    }
    return true;
}

bool Node::SetParent(Node& parent, int index) {
    // Staying in one tree means the subtree's scene_ pointers need no change.
    if (parent_ == nullptr || &parent.Top() != &Top()) {
        return false;
    }
    // Hanging a node below itself would make a cycle of owners cut off from the root.
    for (const Node* above = &parent; above != nullptr; above = above->parent_) {
        if (above == this) {
            return false;
        }
    }
    const bool wasShown = IsShownInHierarchy();
    auto& siblings = parent_->children_;
    auto it = siblings.begin() + IndexInParent();
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // Must run while parent_ is still the old parent. Ancestors common to both places lose the
    // count here and get it back below.
    parent_->AddUpdaters(-updatersInSubtree_);

    parent_ = &parent;
    auto& children = parent.children_;
    // The index counts after the removal, which matters under the same parent: in A B C, moving A
    // to index 1 gives B A C.
    const bool append = index < 0 || index >= parent.ChildCount();
    children.insert(append ? children.end() : children.begin() + index, std::move(self));
    parent.AddUpdaters(updatersInSubtree_);
    if (IsShownInHierarchy() != wasShown) {
        NotifyVisibility(!wasShown);
    }
    return true;
}

Node* Node::Find(std::string_view path) {
    Node* node = this;
    if (path.starts_with('/')) {
        while (node->parent_ != nullptr) {
            node = node->parent_;
        }
        path.remove_prefix(1);
        if (path.empty()) {
            return node;
        }
    }
    while (node != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        // Catches an empty path, "a//b" and a trailing slash as in "a/", whose last step is empty.
        if (step.empty()) {
            return nullptr;
        }
        if (step == "..") {
            // Stepping above the root makes node null, which ends the search with null.
            node = node->parent_;
        } else {
            auto match = std::find_if(node->children_.begin(), node->children_.end(),
                                      [step](const auto& child) { return child->name_ == step; });
            node = match == node->children_.end() ? nullptr : match->get();
        }
        if (slash == std::string_view::npos) {
            return node;
        }
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

void Node::SetShown(bool shown) {
    if (shown_ == shown) {
        return;
    }
    // Read before the flag changes. Below a hidden ancestor both readings are false, so no hooks
    // run.
    const bool before = IsShownInHierarchy();
    shown_ = shown;
    if (scene_ && updatersInSubtree_ > 0) {
        scene_->NoteTreeChange();
    }
    if (IsShownInHierarchy() != before) {
        NotifyVisibility(!before);
    }
}

bool Node::IsShownInHierarchy() const {
    const Node* node = this;
    while (true) {
        if (!node->shown_) {
            return false;
        }
        if (node->parent_ == nullptr) {
            // A free-standing root counts as shown, but the top of a detached subtree does not,
            // which hides everything below it.
            return !node->detached_;
        }
        node = node->parent_;
    }
}

void Node::NotifyVisibility(bool shown) {
    // Hooks may add components or children, or flip visibility again; indices stay valid and
    // a flip back ends this round, since the newer change sent its own notices.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (IsShownInHierarchy() != shown) {
            return;
        }
        Component* component = components_[i].get();
        if (component != nullptr) {
            shown ? component->OnShown() : component->OnHidden();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (IsShownInHierarchy() != shown) {
            return;
        }
        // A child hidden by its own flag was hidden before and still is, so its whole subtree gets
        // no notice.
        if (children_[i]->shown_) {
            children_[i]->NotifyVisibility(shown);
        }
    }
}

// With x position 100, scale 2 and yaw 180, a point at 10 lands at 100 + 10 * 2 * -1 = 80.
// FromParentSpace turns 80 back into (80 - 100) / -2 = 10. Depth is shifted but not scaled.
Vec3 Node::ToParentSpace(Vec3 point) const {
    return {position.x + point.x * scale.x * FacingX(yaw), position.y + point.y * scale.y,
            position.z + point.z};
}

Vec3 Node::FromParentSpace(Vec3 point) const {
    return {DivideOrZero(point.x - position.x, scale.x * FacingX(yaw)),
            DivideOrZero(point.y - position.y, scale.y), point.z - position.z};
}

Vec3 Node::PointToWorld(Vec3 local) const {
    const Vec3 inParent = ToParentSpace(local);
    return parent_ == nullptr ? inParent : parent_->PointToWorld(inParent);
}

Vec3 Node::PointToLocal(Vec3 world) const {
    // The ancestors are undone first, from the root down, the reverse of PointToWorld.
    const Vec3 inParent = parent_ == nullptr ? world : parent_->PointToLocal(world);
    return FromParentSpace(inParent);
}

Vec3 Node::WorldPosition() const {
    return parent_ == nullptr ? position : parent_->PointToWorld(position);
}

void Node::SetWorldPosition(Vec3 world) {
    // The position lies in the parent's space, so this node's own scale and yaw play no part.
    position = parent_ == nullptr ? world : parent_->PointToLocal(world);
}

const Node& Node::Top() const {
    const Node* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return *node;
}

void Node::Attach(std::unique_ptr<Component> component, bool updates) {
    component->node_ = this;
    component->serial_ = NextComponentSerial();
    component->updates_ = updates;
    components_.push_back(std::move(component));
    if (updates) {
        AddUpdaters(1);
    }
}

void Node::AddUpdaters(int count) {
    if (scene_ && count != 0) {
        scene_->NoteTreeChange();
    }
    // A negative count removes updaters, and the climb includes this node itself.
    for (Node* node = this; node != nullptr; node = node->parent_) {
        node->updatersInSubtree_ += count;
    }
}

// Passes ownership of the subtree to the caller; dropping the result destroys it. No visibility
// hooks run here.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (parent_ == nullptr) {
        return nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = siblings.begin() + IndexInParent();
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_->AddUpdaters(-updatersInSubtree_);
    parent_ = nullptr;
    detached_ = true;
    return self;
}

void Node::ReleaseComponentsInSubtree() {
    // Holds the addresses of the owning slots, so reset empties them in place and the lists keep
    // their size. A component's destructor must not add components to this subtree, since a
    // growing list would move slots still to be visited.
    std::vector<std::unique_ptr<Component>*> owned;
    CollectOwnedComponents(owned);
    // Newest first, like members of a class: a component built later may rely on earlier ones.
    std::sort(owned.begin(), owned.end(),
              [](const auto* a, const auto* b) { return (*a)->serial_ > (*b)->serial_; });
    for (auto* component : owned) {
        component->reset();
    }
}

void Node::CollectOwnedComponents(std::vector<std::unique_ptr<Component>*>& out) {
    for (auto& component : components_) {
        if (component != nullptr) {
            out.push_back(&component);
        }
    }
    for (auto& child : children_) {
        child->CollectOwnedComponents(out);
    }
}

void Node::CollectUpdating(std::vector<Component*>& out) const {
    // Tests only this node's own flag, because a hidden ancestor within the walk has already
    // stopped it higher up. Parents come before children, and siblings in list order.
    if (!shown_ || updatersInSubtree_ == 0) {
        return;
    }
    for (const auto& component : components_) {
        if (component != nullptr && component->updates_) {
            out.push_back(component.get());
        }
    }
    for (const auto& child : children_) {
        child->CollectUpdating(out);
    }
}

}  // namespace engine

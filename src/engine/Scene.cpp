#include "engine/Scene.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

Scene::Scene() : root_(new Node("Scene", nullptr, this)) {}

Scene::~Scene() {
    tearingDown_ = true;
    pending_.clear();
    root_.reset();
}

Node* Scene::Find(std::string_view path) {
    return root_->Find(path);
}

void Scene::Update(double dt) {
    if (inUpdate_) {
        Log::Current().Warning("Scene: Update called from inside an update; ignored");
        return;
    }
    // Walk a snapshot: updates may add, hide or destroy nodes. Destroyed nodes are hidden at
    // once and deleted only after the frame, so every pointer here stays valid.
    updating_.clear();
    root_->CollectUpdating(updating_);
    inUpdate_ = true;
    for (Component* component : updating_) {
        if (component->GetNode().IsShownInHierarchy()) {
            component->Update(dt);
        }
    }
    inUpdate_ = false;
}

bool Scene::Destroy(Node& node) {
    if (tearingDown_) {
        return false;
    }
    if (&node == root_.get()) {
        Log::Current().Warning("Scene: the root node cannot be destroyed");
        return false;
    }
    if (node.GetScene() != this || &node.Top() != root_.get()) {
        Log::Current().Warning(
            fmt::format("Scene: '{}' is not a live node of this scene", node.Name()));
        return false;
    }
    node.Hide();
    // A hide hook may already have destroyed it or an ancestor.
    if (&node.Top() != root_.get()) {
        return true;
    }
    pending_.push_back(node.DetachFromParent());
    return true;
}

void Scene::FlushDestroyed() {
    if (inUpdate_) {
        return;
    }
    // Destructors may destroy more nodes; keep going until none is left.
    while (!pending_.empty()) {
        std::vector<std::unique_ptr<Node>> batch = std::move(pending_);
        pending_.clear();
        batch.clear();
    }
}

}  // namespace engine

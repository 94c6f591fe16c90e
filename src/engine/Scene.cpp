#include "engine/Scene.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/RunContext.h"

namespace engine {

Scene* Scene::Running() {
    return RunContext::Current().Find<Scene>();
}

void Scene::ForgetShared(const Component* component) {
    std::lock_guard lock(sharedLock_);
    std::erase_if(shared_, [component](const auto& entry) { return entry.second == component; });
}

std::string Scene::ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // "state::GameManager" is named "GameManager", as a scene editor would name it.
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

void Scene::MissingShared(const std::type_info& type) {
    // A shared instance that needs wiring must be built with the scene; this is a build fault.
    Log::Current().Error(fmt::format("Scene: no {} in the scene and it cannot be made on its own",
                                     ShortTypeName(type)));
    std::abort();
}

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
    // once and deleted only after the frame, so every pointer here stays valid. The snapshot is
    // gathered again only when the tree changed since: walking the whole tree every frame
    // costs more than all the updates together in a big scene.
    if (updatingVersion_ != treeVersion_) {
        updating_.clear();
        root_->CollectUpdating(updating_);
        updatingVersion_ = treeVersion_;
    }
    inUpdate_ = true;
    for (Component* component : updating_) {
        // Gathered from shown nodes only; once the frame has changed the tree, look again.
        if (treeVersion_ == updatingVersion_ || component->GetNode().IsShownInHierarchy()) {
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

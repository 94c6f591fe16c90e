/*
 * Keeps hidden views in one queue per template name and hands them out again before making new
 * ones. Spawn and Despawn meet through the view's name: Spawn gives it the template's, and Despawn
 * picks the queue by it, so a view renamed in between would land in another queue.
 */
#include "production/ObjectPool.h"

#include <utility>

namespace production {

// Needs a queue that is not empty. With 5 views, the third take moves the start to 3, and as 6 is
// more than 5 the three taken entries are erased and the start returns to 0.
engine::Node* ObjectPool::Queue::Take() {
    engine::Node* view = views[head++];
    if (Empty()) {
        views.clear();
        head = 0;
    } else if (head * 2 > views.size()) {
        views.erase(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    return view;
}

ObjectPool::Queue& ObjectPool::QueueFor(std::string_view name) {
    if (auto it = pools_.find(name); it != pools_.end()) {
        return it->second;
    }
    return pools_.emplace(std::string(name), Queue{}).first->second;
}

engine::Node& ObjectPool::Spawn(const engine::Template& prefab, engine::Vec3 position, float yaw) {
    ObjectPool& pool = Instance();
    Queue& queue = pool.QueueFor(prefab.Name());
    engine::Node* view = nullptr;
    if (!queue.Empty()) {
        view = queue.Take();
        view->Show();
    } else {
        view = &prefab.Instantiate(pool.GetNode());
    }
    view->SetWorldPosition(position);
    view->yaw = yaw;
    if (view->Name() != prefab.Name()) {
        view->SetName(prefab.Name());
    }
    return *view;
}

void ObjectPool::Despawn(engine::Node& view) {
    ObjectPool& pool = Instance();
    // Already waiting: queueing it twice would hand the same view to two spawns.
    if (!view.IsShown() && view.Parent() == &pool.GetNode()) {
        return;
    }
    pool.QueueFor(view.Name()).Put(&view);
    view.Hide();
    view.SetParent(pool.GetNode());
}

void ObjectPool::Prespawn(const engine::Template& prefab, int count) {
    ObjectPool& pool = Instance();
    // Spawn and Despawn create the queue as well, so this fills a name only before its first use.
    if (pool.pools_.find(prefab.Name()) != pool.pools_.end()) {
        return;
    }
    Queue& queue = pool.QueueFor(prefab.Name());
    for (int i = 0; i < count; ++i) {
        engine::Node& view = prefab.Instantiate(pool.GetNode());
        view.SetName(prefab.Name());
        queue.Put(&view);
        view.Hide();
    }
}

void ObjectPool::MoveInto(engine::Node& view, engine::Node& parent) {
    // Read before the parent changes, since a node's own position is relative to its parent.
    const engine::Vec3 where = view.WorldPosition();
    view.SetParent(parent);
    view.SetWorldPosition(where);
    view.scale = {1.0f, 1.0f};
}

std::size_t ObjectPool::Waiting(std::string_view name) const {
    const auto it = pools_.find(name);
    return it == pools_.end() ? 0 : it->second.Size();
}

}  // namespace production

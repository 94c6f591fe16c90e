#pragma once
// The scene's store of hidden views for things that come and go all the time: the cash
// pop-ups of the counter and the flying coins. A view handed back waits, hidden, in the queue
// of its template's name until the next spawn of that name takes it, so a steady stream of
// them makes no new views.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Vec3.h"
#include "state/Singleton.h"

namespace production {

class ObjectPool : public state::Singleton<ObjectPool> {
public:
    // A view of `prefab` at the world `position`, turned by `yaw`, shown: the oldest waiting
    // one of that name, else a new one. It is named like the template, so Despawn finds its
    // queue again; it stands under the pool's node until the caller moves it.
    static engine::Node& Spawn(const engine::Template& prefab, engine::Vec3 position, float yaw);
    // Hides the view and queues it under its name, back under the pool's node so it lives as
    // long as the pool whatever happens to the place it was shown in. A view already waiting
    // stays queued once.
    static void Despawn(engine::Node& view);
    // Fills a new queue with `count` hidden views; a name that already has a queue is left as
    // it is.
    static void Prespawn(const engine::Template& prefab, int count);

    // Makes a spawned view a child of `parent` where it stands, at scale 1.
    static void MoveInto(engine::Node& view, engine::Node& parent);

    // Views waiting under `name`.
    std::size_t Waiting(std::string_view name) const;

private:
    // First in, first out, on one vector that keeps its room: taking from the front only moves
    // a start index, and the taken part is dropped once it is the larger half.
    struct Queue {
        std::vector<engine::Node*> views;
        std::size_t head = 0;

        bool Empty() const { return head == views.size(); }
        std::size_t Size() const { return views.size() - head; }
        engine::Node* Take();
        void Put(engine::Node* view) { views.push_back(view); }
    };

    Queue& QueueFor(std::string_view name);

    std::map<std::string, Queue, std::less<>> pools_;
};

}  // namespace production

#pragma once
// What a component implements to hear that the game starts, went to the background or came
// back to the foreground. The scene broadcasts each to every component under its root that
// has this base, in the order of the tree, so no one keeps a list of who wants them.

namespace engine {

class Node;

class Lifecycle {
public:
    // Once, when the save record is read and the game's own state has started.
    virtual void Start() {}
    virtual void SendToBackground() {}
    virtual void ReturnToForeground() {}

    static void BroadcastStart(const Node& root);
    static void BroadcastBackground(const Node& root);
    static void BroadcastForeground(const Node& root);

protected:
    Lifecycle() = default;
    ~Lifecycle() = default;
    Lifecycle(const Lifecycle&) = default;
    Lifecycle& operator=(const Lifecycle&) = default;
};

}  // namespace engine

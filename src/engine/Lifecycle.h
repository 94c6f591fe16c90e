#pragma once
// What a component implements to hear that the game went to the background or came back to
// the foreground. The scene broadcasts both to every component under its root that has this
// base, in the order of the tree, so no one keeps a list of who wants them.

namespace engine {

class Node;

class Lifecycle {
public:
    virtual void SendToBackground() {}
    virtual void ReturnToForeground() {}

    static void BroadcastBackground(const Node& root);
    static void BroadcastForeground(const Node& root);

protected:
    Lifecycle() = default;
    ~Lifecycle() = default;
    Lifecycle(const Lifecycle&) = default;
    Lifecycle& operator=(const Lifecycle&) = default;
};

}  // namespace engine

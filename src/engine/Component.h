#pragma once
// The base of everything attached to a scene node: screens, stations, labels, buttons. A
// component lives exactly as long as its node and learns when the node starts or stops being
// shown. Overriding Update opts a component into a call every frame while it is shown.

#include <cstdint>

namespace engine {

class Node;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The node this component is attached to. Not set yet inside the constructor.
    Node& GetNode() const { return *node_; }

    // Called when the node becomes shown or hidden in the hierarchy, whichever ancestor's
    // flag caused it. Not called for the state the component starts in.
    virtual void OnShown() {}
    virtual void OnHidden() {}

    // Called once per frame by the scene while the node is shown in the hierarchy. Only
    // components whose class overrides it (publicly) are visited at all.
    virtual void Update(double dt) { static_cast<void>(dt); }

private:
    friend class Node;

    Node* node_ = nullptr;
    std::uint64_t serial_ = 0;  // order of creation, so a subtree is torn down in reverse
    bool updates_ = false;
};

}  // namespace engine

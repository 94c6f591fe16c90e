/*
 * Spreads the visible children of a row over its width. On puts a Member on each named child it
 * finds; when that child is shown or hidden, the Member has the row's layout run Arrange again.
 */
#include "app/RowLayout.h"

#include <utility>

namespace app {

using engine::Node;

class RowLayout::Member : public engine::Component {
public:
    void OnShown() override { Tell(); }
    void OnHidden() override { Tell(); }

private:
    void Tell() const {
        // Looked up at each call, so a child tells whichever row is its parent at that moment.
        Node* row = GetNode().Parent();
        if (auto* layout = row ? row->GetComponent<RowLayout>() : nullptr) {
            layout->Arrange();
        }
    }
};

namespace {

// The child of that name itself: no path is walked.
Node* ChildNamed(const Node& parent, const std::string& name) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        if (parent.Child(i)->Name() == name) {
            return parent.Child(i);
        }
    }
    return nullptr;
}

}  // namespace

RowLayout& RowLayout::On(Node& row, std::vector<std::string> order) {
    auto& layout = row.AddComponent<RowLayout>();
    layout.order_ = std::move(order);
    for (const std::string& name : layout.order_) {
        if (Node* child = ChildNamed(row, name)) {
            child->AddComponent<Member>();
        }
    }
    layout.Arrange();
    return layout;
}

void RowLayout::Arrange() {
    const Node& row = GetNode();
    std::vector<Node*> shown;
    for (const std::string& name : order_) {
        Node* child = ChildNamed(row, name);
        if (child && child->IsShown()) {
            shown.push_back(child);
        }
    }
    // Also keeps the division below from dividing by zero.
    if (shown.empty()) {
        return;
    }
    const float share = row.size.x / static_cast<float>(shown.size());
    // Positions count from the row's middle: at width 300, three children stand at -100, 0 and
    // 100, two at -75 and 75.
    float x = -row.size.x / 2.0f + share / 2.0f;
    for (Node* child : shown) {
        child->position.x = x;
        x += share;
    }
}

}  // namespace app

#pragma once
// Stands the shown children of a node evenly across the node's width, each in the middle of an
// equal share, and does so again whenever one of them is shown or hidden: a bar whose buttons
// come and go keeps no gap. The children stand left to right in the order the row is given,
// which need not be their drawing order; their height stays their own.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace app {

class RowLayout : public engine::Component {
public:
    // Makes `row` a row of its children named in `order`, left to right, and arranges it now.
    static RowLayout& On(engine::Node& row, std::vector<std::string> order);

    const std::vector<std::string>& Order() const { return order_; }
    void SetOrder(std::vector<std::string> order) { order_ = std::move(order); }

    // Places the shown children now.
    void Arrange();
    void OnShown() override { Arrange(); }

private:
    // Sits on each child and tells its row when the child is shown or hidden.
    class Member;

    std::vector<std::string> order_;
};

}  // namespace app

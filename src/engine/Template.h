#pragma once
// A recipe for a node subtree with its components: a list row, a coin, a worker. The scene
// builder writes the recipe once; game code makes as many copies as it needs into a
// container.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class Node;

class Template {
public:
    using Builder = std::function<void(Node& root)>;

    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& Name() const { return name_; }
    bool HasBuilder() const { return static_cast<bool>(build_); }

    // Adds a child named after the template to `parent` at `index` (negative: at the end),
    // lets the builder fill it and returns it. A template with no builder gives an empty
    // node and a log line.
    Node& Instantiate(Node& parent, int index = -1) const;

private:
    std::string name_;
    Builder build_;
};

}  // namespace engine

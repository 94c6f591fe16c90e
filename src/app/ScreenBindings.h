#pragma once
// The C++ side of a declared screen: the component fields its nodes go to and the actions
// its buttons run, each by the name the screen file uses. ScreenBuilder checks the two sides
// against each other: a name on one side only, or a field given a node without the right
// part, stops the screen from loading.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"

namespace app {

class ScreenBindings {
public:
    // What a field holds of its node.
    enum class Part { Node, Label, Button, Picture };

    ScreenBindings& Field(std::string name, engine::Node*& field);
    ScreenBindings& Field(std::string name, engine::Label*& field);
    ScreenBindings& Field(std::string name, engine::Button*& field);
    ScreenBindings& Field(std::string name, engine::Picture*& field);
    // Every node bound to `name`, in tree order: a list the component keeps, or a node the
    // screen's code finishes itself.
    ScreenBindings& Nodes(std::string name, std::function<void(engine::Node&)> take);
    // The node bound to `name` is a part with fields and actions of its own (a station's
    // manager seat, made from a template): its subtree binds to the table `inner` gives for
    // it, not to this one.
    ScreenBindings& Inner(std::string name, std::function<ScreenBindings(engine::Node&)> inner);
    ScreenBindings& Action(std::string name, std::function<void()> action);
    // Runs once every field and action is bound: a component that reads its fields at once.
    ScreenBindings& Then(std::function<void()> done);

    struct Entry {
        std::string name;
        Part part = Part::Node;
        bool many = false;
        // Takes the node's part; the builder found it of the right kind.
        std::function<void(engine::Node&, engine::Component*)> take;
        // Set: the node's subtree binds to the table this gives.
        std::function<ScreenBindings(engine::Node&)> inner = {};
    };
    struct Act {
        std::string name;
        std::function<void()> run;
    };

    const Entry* FindField(std::string_view name) const;
    const Act* FindAction(std::string_view name) const;
    const std::vector<Entry>& Fields() const { return fields_; }
    const std::vector<Act>& Actions() const { return actions_; }
    const std::vector<std::function<void()>>& Finally() const { return finally_; }

    static std::string_view PartName(Part part);

private:
    std::vector<Entry> fields_;
    std::vector<Act> actions_;
    std::vector<std::function<void()>> finally_;
};

}  // namespace app

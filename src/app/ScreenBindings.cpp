/*
 * Collects what a screen's C++ side offers, by name, for ScreenBuilder to look up while it binds.
 * The chained calls only store functions: no field is written and no action runs until the builder
 * calls them. A field is captured by reference, so the component that owns it must still be there
 * when the screen is bound.
 */
#include "app/ScreenBindings.h"

#include <utility>

namespace app {

ScreenBindings& ScreenBindings::Field(std::string name, engine::Node*& field) {
    fields_.push_back({std::move(name), Part::Node, false,
                       [&field](engine::Node& node, engine::Component*) { field = &node; }});
    return *this;
}

ScreenBindings& ScreenBindings::Field(std::string name, engine::Label*& field) {
    // The cast has no check of its own. It relies on the builder passing the component it looked
    // up for the Part named here.
    fields_.push_back(
        {std::move(name), Part::Label, false, [&field](engine::Node&, engine::Component* part) {
             field = static_cast<engine::Label*>(part);
         }});
    return *this;
}

ScreenBindings& ScreenBindings::Field(std::string name, engine::Button*& field) {
    fields_.push_back(
        {std::move(name), Part::Button, false, [&field](engine::Node&, engine::Component* part) {
             field = static_cast<engine::Button*>(part);
         }});
    return *this;
}

ScreenBindings& ScreenBindings::Field(std::string name, engine::Picture*& field) {
    fields_.push_back(
        {std::move(name), Part::Picture, false, [&field](engine::Node&, engine::Component* part) {
             field = static_cast<engine::Picture*>(part);
         }});
    return *this;
}

ScreenBindings& ScreenBindings::Nodes(std::string name, std::function<void(engine::Node&)> take) {
    // `many` lets several nodes share the name, and `take` then runs once for each. The builder
    // still wants at least one.
    fields_.push_back(
        {std::move(name), Part::Node, true,
         [take = std::move(take)](engine::Node& node, engine::Component*) { take(node); }});
    return *this;
}

ScreenBindings& ScreenBindings::Inner(std::string name,
                                      std::function<ScreenBindings(engine::Node&)> inner) {
    // `take` stays empty here, and calling it would throw, so the builder has to test `inner`
    // first.
    fields_.push_back({std::move(name), Part::Node, false, {}, std::move(inner)});
    return *this;
}

ScreenBindings& ScreenBindings::Action(std::string name, std::function<void()> action) {
    actions_.push_back({std::move(name), std::move(action)});
    return *this;
}

ScreenBindings& ScreenBindings::Then(std::function<void()> done) {
    finally_.push_back(std::move(done));
    return *this;
}

const ScreenBindings::Entry* ScreenBindings::FindField(std::string_view name) const {
    // The first entry wins when a name was added twice. The pointer goes into the vector, so it
    // holds only until another field is added.
    for (const Entry& entry : fields_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const ScreenBindings::Act* ScreenBindings::FindAction(std::string_view name) const {
    for (const Act& act : actions_) {
        if (act.name == name) {
            return &act;
        }
    }
    return nullptr;
}

std::string_view ScreenBindings::PartName(Part part) {
    switch (part) {
        case Part::Label:
            return "a label";
        case Part::Button:
            return "a button";
        case Part::Picture:
            return "a picture";
        case Part::Node:
            break;
    }
    return "a node";
}

}  // namespace app

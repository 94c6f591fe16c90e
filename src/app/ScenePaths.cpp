/*
 * Walks the scene tree from its root, a parent before its children, and records the shown buttons
 * and labels, then formats the records as text. List copies paths and texts, so Format needs no
 * scene and does not see later changes.
 */
#include "app/ScenePaths.h"

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace app {

namespace {

void Collect(engine::Scene& scene, engine::Node& node, std::vector<ScenePaths::Entry>& out) {
    if (!node.IsShownInHierarchy()) {
        return;  // nothing under a hidden node can be clicked or seen
    }
    const std::string path = node.Path();
    // Looking the path up again shows whether it leads back here; among siblings of one name the
    // lookup gives another node.
    const bool reachable = scene.Find(path) == &node;
    if (const auto* button = node.GetComponent<engine::Button>()) {
        out.push_back({ScenePaths::Kind::Clickable, path, {}, button->interactable, reachable});
    }
    if (const auto* label = node.GetComponent<engine::Label>()) {
        out.push_back({ScenePaths::Kind::Readable, path, label->Text(), true, reachable});
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        Collect(scene, *node.Child(i), out);
    }
}

// A label may wrap onto several lines; the listing keeps one entry per line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

std::string FormatEntry(const ScenePaths::Entry& entry) {
    std::string line = entry.kind == ScenePaths::Kind::Clickable
                           ? fmt::format("click {}", entry.path)
                           : fmt::format("text {} = {}", entry.path, OneLine(entry.text));
    // Only one reason is printed, and this one wins: a script using the path would get the other
    // node, whatever this button's state.
    if (!entry.reachable) {
        return "# " + line + "  (an earlier sibling has the same name)";
    }
    // Labels are recorded as interactable, so only buttons end up here.
    if (!entry.interactable) {
        return "# " + line + "  (not interactable)";
    }
    return line;
}

}  // namespace

std::vector<ScenePaths::Entry> ScenePaths::List(engine::Scene& scene) {
    std::vector<Entry> entries;
    Collect(scene, scene.Root(), entries);
    return entries;
}

std::string ScenePaths::Format(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& entry : entries) {
        text += FormatEntry(entry);
        text += '\n';
    }
    return text;
}

}  // namespace app

#pragma once
// Makes a declared screen: the node tree of its file through the Widgets helpers, then ties
// the tree to the screen's binding table, refusing (with the file and the node's path) a
// binding either side lacks or a field given a node of the wrong kind. A file changed while
// the game runs can lay its new looks over the live tree.

#include <functional>
#include <string>

#include "app/ScreenBindings.h"
#include "app/ScreenFile.h"
#include "engine/Node.h"

namespace app {

class ScreenBuilder {
public:
    // The screen's root under `parent`, before position `index` (negative: last).
    static engine::Node& Build(const ScreenFile& file, engine::Node& parent, int index = -1);

    // Makes the screen's tree on `root`, a node its owner made and named (a template's copy,
    // a room the scene placed): the root's place, size, scale and art, then its children;
    // children `root` has already are kept and put in their declared place.
    static void Dress(const ScreenFile& file, engine::Node& root);

    // Hands every bound node to its field and every action to its button. Empty when both
    // sides agree; else the first fault, and nothing of the screen's own table is bound.
    static std::string Bind(const ScreenFile& file, engine::Node& root,
                            const ScreenBindings& table);

    // Makes the template `declared` (a plain node) in `root`, a copy the game just made of it,
    // and binds it to the table `instance` gives for it. Empty when both sides agree; else the
    // fault, with `where` naming the template.
    static std::string Instantiate(const ScreenFile::Node& declared, const std::string& where,
                                   engine::Node& root,
                                   const std::function<ScreenBindings(engine::Node&)>& instance);

    // Lays the positions, sizes, fonts, colours, sprites and captions of `file` over `root`,
    // a live tree built from a file of the same structure (ScreenFile::SameStructure).
    static void Restyle(const ScreenFile& file, engine::Node& root);

private:
    static engine::Node& Make(const ScreenFile::Node& node, engine::Node& parent, int index);
    // `at` is the path of `root` in the messages; a `part`'s root binds to its owner's table.
    static std::string BindTree(const std::string& where, const ScreenFile::Node& declared,
                                engine::Node& root, const ScreenBindings& table,
                                const std::string& at, bool part = false);
    static void Copy(const engine::Node& from, engine::Node& to);
};

}  // namespace app

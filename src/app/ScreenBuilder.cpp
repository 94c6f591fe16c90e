/*
 * Turns a declared screen into live nodes and ties them to the component's fields and actions.
 * Make builds a subtree recursively; Build, Dress and Instantiate differ in whether the top node
 * is made here or exists already. Binding is a separate pass over the finished tree: BindTree
 * checks the file and the table against each other, then hands out nodes and sets clicks, and
 * returns an empty string on success. Restyle works on a tree in use: it builds a fresh copy and
 * carries the looks over, so the pointers and actions already bound keep working.
 */
#include "app/ScreenBuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/RowLayout.h"
#include "app/Widgets.h"
#include "localization/Caption.h"

namespace app {

namespace {

using engine::Node;
using Kind = ScreenFile::Kind;
using Part = ScreenBindings::Part;

engine::Color ColorOr(const std::string& name, engine::Color otherwise) {
    // The fallback goes in first, so this relies on HouseColor leaving the colour alone when it
    // does not know the name.
    engine::Color color = otherwise;
    ScreenFile::HouseColor(name, color);
    return color;
}

// The label a kind shows its caption on.
engine::Label* MainLabel(Kind kind, Node& node) {
    // Null means the kind has no caption or the named child is missing; Make then skips the text
    // settings and PartOf reports no label.
    switch (kind) {
        case Kind::Text:
        case Kind::OutlinedText:
            return node.GetComponent<engine::Label>();
        case Kind::Window: {
            Node* title = node.Find("Title");
            return title ? title->GetComponent<engine::Label>() : nullptr;
        }
        case Kind::CaptionButton:
        case Kind::CardButton:
        case Kind::ImageButton: {
            Node* caption = node.Find("Caption");
            return caption ? caption->GetComponent<engine::Label>() : nullptr;
        }
        default:
            return nullptr;
    }
}

engine::Component* PartOf(const ScreenFile::Node& declared, Node& node, Part part) {
    // The declared kind is asked before the live node, so a component the owner's code added does
    // not satisfy a field if the kind is not meant to have it. Part::Node gives null too, which is
    // why BindTree does not call this for node fields.
    switch (part) {
        case Part::Label:
            return ScreenFile::HasLabel(declared.kind) ? MainLabel(declared.kind, node) : nullptr;
        case Part::Button:
            return ScreenFile::HasButton(declared.kind) ? node.GetComponent<engine::Button>()
                                                        : nullptr;
        case Part::Picture:
            return ScreenFile::HasPicture(declared.kind, !declared.sprite.empty())
                       ? node.GetComponent<engine::Picture>()
                       : nullptr;
        case Part::Node:
            break;
    }
    return nullptr;
}

// Calls `visit(declared, live, path)` for every declared node, parents first, and below a node
// only while its visit says so.
template <class Visit>
void Walk(const ScreenFile::Node& declared, Node& live, const std::string& path, Visit& visit) {
    // A false from the visit skips this node's children but not its siblings, so a visitor that
    // wants to stop altogether must go on returning false.
    if (!visit(declared, live, path)) {
        return;
    }
    for (const ScreenFile::Node& child : declared.children) {
        // A declared child with no live node is passed over without an error here. If a field was
        // bound only there, BindTree reports it later as bound to no node. Paths grow by name:
        // child "Buy" under "Shop" is visited as "Shop/Buy".
        if (Node* found = live.Find(child.name)) {
            Walk(child, *found, path + "/" + child.name, visit);
        }
    }
}

// Makes `node` the row its declaration asks for, once its children are made and hidden as
// declared: they stand in the order of their declared x, the file's order where two share one.
void LayOut(const ScreenFile::Node& declared, Node& node) {
    // A node that is a row already keeps its layout, so dressing it a second time adds no second
    // RowLayout.
    if (declared.layout != ScreenFile::Layout::Row || node.GetComponent<RowLayout>()) {
        return;
    }
    std::vector<const ScreenFile::Node*> children;
    for (const ScreenFile::Node& child : declared.children) {
        children.push_back(&child);
    }
    // The sort must be stable for the file's order to decide ties: A at x 120, B at 40 and C at 40
    // come out as B, C, A.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto* a, const auto* b) { return a->position.x < b->position.x; });
    std::vector<std::string> order;
    for (const ScreenFile::Node* child : children) {
        order.push_back(child->name);
    }
    RowLayout::On(node, std::move(order));
}

}  // namespace

Node& ScreenBuilder::Build(const ScreenFile& file, Node& parent, int index) {
    return Make(file.root, parent, index);
}

Node& ScreenBuilder::Make(const ScreenFile::Node& declared, Node& parent, int index) {
    const auto& d = declared;
    Node* made = nullptr;
    // The buttons are made with no action; BindTree sets their clicks later. Each case must set
    // `made`, since it is dereferenced right after the switch.
    switch (d.kind) {
        case Kind::Node:
            made = &Widgets::Place(parent, d.name, d.position, d.size);
            if (!d.sprite.empty()) {
                made->AddComponent<engine::Picture>(d.sprite, d.size);
            }
            break;
        case Kind::Popup:
            made = &Widgets::PopupLayer(parent, d.name);
            break;
        case Kind::Window:
            made = &Widgets::Place(parent, d.name, d.position, d.size);
            Widgets::Frame(*made, d.titleSize, d.ribbon);
            break;
        case Kind::CloseButton:
            // The helper takes no name, and Walk and Copy find nodes by their declared name, so it
            // has to be set here.
            made = &Widgets::CloseButton(parent, {}).GetNode();
            made->SetName(d.name);
            break;
        case Kind::Text:
            made = &Widgets::Text(parent, d.name, d.position, d.size, d.fontSize,
                                  ColorOr(d.color, Widgets::kInk), d.align)
                        .GetNode();
            break;
        case Kind::OutlinedText: {
            engine::Label& label =
                Widgets::OutlinedText(parent, d.name, d.position, d.size, d.fontSize, d.align);
            // The label's own colour is the fallback, so a file that names no colour keeps what
            // the helper chose.
            label.color = ColorOr(d.color, label.color);
            made = &label.GetNode();
            break;
        }
        case Kind::Image:
            made = &Widgets::Image(parent, d.name, d.sprite, d.position, d.size).GetNode();
            break;
        case Kind::ImageButton:
            made =
                &Widgets::ImageButton(parent, d.name, d.sprite, d.position, d.size, {}).GetNode();
            break;
        case Kind::CaptionButton:
            // The helper hands back the caption; the button is its parent.
            made =
                Widgets::CaptionButton(parent, d.name, d.sprite, d.position, {}).GetNode().Parent();
            break;
        case Kind::CardButton:
            made = &Widgets::CardButton(parent, d.name, d.sprite, d.position, {}, {});
            break;
        case Kind::RoundButton:
            made = &Widgets::RoundButton(parent, d.name, d.sprite, d.position, {}).GetNode();
            break;
        case Kind::TapArea:
            made = &Widgets::Place(parent, d.name, d.position, d.size);
            made->AddComponent<engine::Button>();
            break;
    }
    Node& node = *made;
    node.scale = d.scale;
    // A negative index leaves the node where its creation put it. Children are made with -1 and so
    // are not moved.
    if (index >= 0) {
        node.SetIndex(index);
    }
    // A fill needs a picture to act on; on a node without one it is ignored.
    if (d.fill != engine::FillMethod::None) {
        if (auto* picture = node.GetComponent<engine::Picture>()) {
            picture->fillMethod = d.fill;
            picture->SetFillAmount(d.fillAmount);
        }
    }
    for (const ScreenFile::Node& child : d.children) {
        Make(child, node, -1);
    }
    // After the children: an image button's caption is one of them.
    if (engine::Label* label = MainLabel(d.kind, node)) {
        if (d.wrap > 0) {
            label->wrapWidth = d.wrap;
        }
        // A button's caption keeps its kind's size unless the file gives one.
        const bool sized = std::find(d.given.begin(), d.given.end(), "fontSize") != d.given.end();
        // The plain and outlined text kinds got their size when they were made, and a window's
        // title uses `titleSize`, so only the button captions are set here.
        if (sized && (d.kind == Kind::CaptionButton || d.kind == Kind::CardButton ||
                      d.kind == Kind::ImageButton)) {
            label->fontSize = d.fontSize;
        }
        // A literal text wins when the file gives both a text and a caption id.
        if (!d.text.empty()) {
            label->SetText(d.text);
        } else if (!d.caption.empty()) {
            // The id stays with the label, so another language finds its text again.
            localization::Caption::On(*label, d.caption);
        }
    }
    // The children have been through their own Make by now, so those declared hidden are hidden
    // before the row is laid out.
    LayOut(d, node);
    if (d.hidden) {
        node.Hide();
    }
    return node;
}

std::string ScreenBuilder::Instantiate(const ScreenFile::Node& declared, const std::string& where,
                                       Node& root,
                                       const std::function<ScreenBindings(Node&)>& instance) {
    // Checked before anything is touched, so a refused template leaves `root` as it was.
    if (declared.kind != Kind::Node) {
        return where + ": a template's top node is a plain node";
    }
    root.position = declared.position;
    root.size = declared.size;
    root.scale = declared.scale;
    if (!declared.sprite.empty()) {
        root.AddComponent<engine::Picture>(declared.sprite, declared.size);
    }
    for (const ScreenFile::Node& child : declared.children) {
        Make(child, root, -1);
    }
    LayOut(declared, root);
    if (declared.hidden) {
        root.Hide();
    }
    // `instance` is called only now, with the children in place, so the table it returns can be
    // made from nodes inside this copy.
    return BindTree(where, declared, root, instance(root), declared.name);
}

// Lays the screen into a node that exists already. It can run again on the same node: the picture,
// the children and the row are each added only where missing.
void ScreenBuilder::Dress(const ScreenFile& file, Node& node) {
    const ScreenFile::Node& root = file.root;
    node.position = root.position;
    node.size = root.size;
    node.scale = root.scale;
    if (!root.sprite.empty() && !node.GetComponent<engine::Picture>()) {
        node.AddComponent<engine::Picture>(root.sprite, root.size);
    }
    int index = 0;
    for (const ScreenFile::Node& child : root.children) {
        // A child the node has already (one its owner placed, or all of them when the screen
        // was built before) stays as it is, in its declared place.
        Node* existing = node.Find(child.name);
        // The parent check makes sure that what Find returned is a direct child. With children A,
        // B, C and only B there already, A is made at 0, B moved to 1 and C made at 2, which gives
        // the file's order.
        if (existing && existing->Parent() == &node) {
            existing->SetIndex(index);
        } else {
            Make(child, node, index);
        }
        ++index;
    }
    LayOut(root, node);
    if (root.hidden) {
        node.Hide();
    }
}

std::string ScreenBuilder::Bind(const ScreenFile& file, Node& root, const ScreenBindings& table) {
    // Only the file's name goes into messages, without its folder.
    return BindTree("screens/" + file.file.filename().string(), file.root, root, table,
                    file.root.name);
}

// Works in two stages. The walk and the two checks after it only collect and compare, so a fault
// at this level returns before a field is written or a click set. `part` is true when `root` is
// the top node of an inner part, whose binding was already resolved in the owner's table.
std::string ScreenBuilder::BindTree(const std::string& where, const ScreenFile::Node& declared,
                                    Node& root, const ScreenBindings& table, const std::string& at,
                                    bool part) {
    std::string error;
    std::vector<std::pair<const ScreenBindings::Entry*, Node*>> fields;
    std::vector<std::pair<const ScreenBindings::Act*, engine::Button*>> clicks;
    std::vector<std::string> boundFields;
    std::vector<std::string> usedActions;
    struct Pending {
        const ScreenBindings::Entry* entry;
        Node* node;
        engine::Component* part;
    };
    std::vector<Pending> pending;
    struct Inner {
        const ScreenBindings::Entry* entry;
        const ScreenFile::Node* declared;
        Node* node;
        std::string path;
    };
    std::vector<Inner> inners;

    auto visit = [&](const ScreenFile::Node& declared, Node& live, const std::string& path) {
        // Walk still offers the remaining siblings after a fault; refusing them keeps the first
        // message from being overwritten.
        if (!error.empty()) {
            return false;
        }
        // A part's own binding is its owner's.
        if (!declared.bind.empty() && !(part && &live == &root)) {
            const ScreenBindings::Entry* entry = table.FindField(declared.bind);
            if (!entry) {
                error = fmt::format("{}: {}: binds \"{}\", which no field of the screen takes",
                                    where, path, declared.bind);
                return false;
            }
            engine::Component* part = nullptr;
            if (entry->part != Part::Node) {
                part = PartOf(declared, live, entry->part);
                if (!part) {
                    error =
                        fmt::format("{}: {}: field \"{}\" takes {}, which this node has not", where,
                                    path, declared.bind, ScreenBindings::PartName(entry->part));
                    return false;
                }
            }
            const bool again = std::find(boundFields.begin(), boundFields.end(), declared.bind) !=
                               boundFields.end();
            // Two nodes binding "rows" are fine if the table took it with Nodes, and an error if
            // it took it with Field or Inner.
            if (again && !entry->many) {
                error =
                    fmt::format("{}: {}: field \"{}\" is bound twice", where, path, declared.bind);
                return false;
            }
            boundFields.push_back(declared.bind);
            if (entry->inner) {
                inners.push_back({entry, &declared, &live, path});
                // Stopping here keeps the part's subtree away from this table. An action on the
                // part's top node is skipped as well and is looked up in the part's own table.
                return false;
            }
            pending.push_back({entry, &live, part});
        }
        if (!declared.action.empty()) {
            const ScreenBindings::Act* act = table.FindAction(declared.action);
            if (!act) {
                error = fmt::format("{}: {}: action \"{}\" is none of the screen's", where, path,
                                    declared.action);
                return false;
            }
            auto* button = live.GetComponent<engine::Button>();
            if (!button) {
                // A node its owner placed before the screen was laid into it.
                error = fmt::format("{}: {}: action \"{}\" is on a node with no button", where,
                                    path, declared.action);
                return false;
            }
            usedActions.push_back(declared.action);
            // Unlike fields, an action may sit on several buttons, so repeats are not checked.
            clicks.push_back({act, button});
        }
        return true;
    };
    Walk(declared, root, at, visit);
    if (!error.empty()) {
        return error;
    }
    // The other direction of the check: the walk finds names the table lacks, these loops find
    // names the tree did not use. Without the first, a component could go on with a field that was
    // never set.
    for (const ScreenBindings::Entry& entry : table.Fields()) {
        if (std::find(boundFields.begin(), boundFields.end(), entry.name) == boundFields.end()) {
            return fmt::format("{}: field \"{}\" is bound to no node", where, entry.name);
        }
    }
    for (const ScreenBindings::Act& act : table.Actions()) {
        if (std::find(usedActions.begin(), usedActions.end(), act.name) == usedActions.end()) {
            return fmt::format("{}: action \"{}\" is on no button", where, act.name);
        }
    }
    // A part binds as it is met: its table comes from its own node.
    for (const Inner& inner : inners) {
        // The temporary table lives until this call returns, which is enough because the click
        // actions are copied out of it. Parts may hold parts, and their `Then` functions run
        // before this level's fields are taken.
        if (std::string fault = BindTree(where, *inner.declared, *inner.node,
                                         inner.entry->inner(*inner.node), inner.path, true);
            !fault.empty()) {
            return fault;
        }
    }
    for (const Pending& bound : pending) {
        bound.entry->take(*bound.node, bound.part);
    }
    for (const auto& [act, button] : clicks) {
        // A copy of the function, so the button does not depend on the table afterwards.
        button->onClick = act->run;
    }
    // Last, because these functions may read the fields and click the buttons set above.
    for (const std::function<void()>& then : table.Finally()) {
        then();
    }
    return {};
}

void ScreenBuilder::Restyle(const ScreenFile& file, Node& root) {
    // The new looks are made on a tree of their own and copied node by node.
    Node scratch("scratch");
    // `fresh` belongs to `scratch` and goes away with it at the end, so values are copied out of
    // it and no pointer to it may be kept.
    Node& fresh = Make(file.root, scratch, -1);
    const engine::Vec3 placed = root.position;
    Copy(fresh, root);
    // Where the root sits is its parent's business.
    root.position = placed;
    // The fresh rows stand as the file hides their children; the live ones as the game does.
    for (RowLayout* row : root.GetComponentsInChildren<RowLayout>()) {
        row->Arrange();
    }
}

// Changes the live nodes in place and replaces none. Shown or hidden state, button actions and
// fill amounts are not copied, as they belong to the running game.
void ScreenBuilder::Copy(const Node& from, Node& to) {
    to.position = from.position;
    to.size = from.size;
    to.scale = from.scale;
    const auto* label = from.GetComponent<engine::Label>();
    if (auto* live = to.GetComponent<engine::Label>(); label && live) {
        live->fontSize = label->fontSize;
        live->color = label->color;
        live->outlineColor = label->outlineColor;
        live->alignment = label->alignment;
        live->wrapWidth = label->wrapWidth;
        // The new tree is no one's but the file's: a text on it is the file's text or caption.
        if (!label->Text().empty()) {
            live->SetText(label->Text());
            if (const auto* caption = from.GetComponent<localization::Caption>()) {
                localization::Caption::On(*live, caption->Id());
            }
        }
    }
    const auto* picture = from.GetComponent<engine::Picture>();
    if (auto* live = to.GetComponent<engine::Picture>(); picture && live) {
        live->SetSprite(picture->Sprite(), picture->NaturalSize());
    }
    const auto* row = from.GetComponent<RowLayout>();
    if (auto* live = to.GetComponent<RowLayout>(); row && live) {
        live->SetOrder(row->Order());
    }
    // Goes through the fresh tree's children, matched by name: nodes the game added under other
    // names are left alone, and a declared node missing from the live tree is skipped, not
    // created.
    for (int i = 0; i < from.ChildCount(); ++i) {
        const Node& child = *from.Child(i);
        if (Node* match = to.Find(child.Name())) {
            Copy(child, *match);
        }
    }
}

}  // namespace app

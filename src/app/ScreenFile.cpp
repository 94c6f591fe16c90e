/*
 * Turns the JSON text of a screen into a checked ScreenFile, then lets callers expand and query
 * it. Parse hands the text to JsonReader, and NodeReader walks the objects recursively, filling
 * each Node and refusing what its kind cannot take; the first refusal ends the && chains and
 * becomes the Result's error. Nodes that name a template in `use` are still unexpanded then, so
 * Expand has to run before the tree is complete. Parts links the name check to Declares, so both
 * agree on which nodes a kind adds.
 */
#include "app/ScreenFile.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "app/Widgets.h"
#include "engine/JsonReader.h"

namespace app {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;
using Kind = ScreenFile::Kind;

// Handed to JsonReader::Parse before NodeReader recurses, so it bounds that recursion as well. One
// level of children costs two levels of JSON, the array and the object in it, so a tree can be
// about half this many nodes deep.
constexpr std::size_t kMaxDepth = 32;

constexpr std::array<std::string_view, 18> kOverrides = {
    "position", "size", "scale", "sprite",     "fontSize",  "color",
    "align",    "wrap", "fill",  "fillAmount", "titleSize", "ribbon",
    "caption",  "text", "bind",  "action",     "hidden",    "layout"};

// How many templates may be replaced one inside another on the way to a node. A template that uses
// itself passes depths 0 to 7 and is refused at 8, which is what ends that recursion.
constexpr std::size_t kMaxNesting = 8;

constexpr JsonReader::Names<Kind, 12> kKinds = {{
    {"node", Kind::Node},
    {"popup", Kind::Popup},
    {"window", Kind::Window},
    {"closeButton", Kind::CloseButton},
    {"text", Kind::Text},
    {"outlinedText", Kind::OutlinedText},
    {"image", Kind::Image},
    {"imageButton", Kind::ImageButton},
    {"captionButton", Kind::CaptionButton},
    {"cardButton", Kind::CardButton},
    {"roundButton", Kind::RoundButton},
    {"tapArea", Kind::TapArea},
}};

constexpr JsonReader::Names<engine::HorizontalAlign, 3> kAligns = {{
    {"left", engine::HorizontalAlign::Left},
    {"center", engine::HorizontalAlign::Center},
    {"right", engine::HorizontalAlign::Right},
}};

constexpr JsonReader::Names<ScreenFile::Layout, 1> kLayouts = {{
    {"row", ScreenFile::Layout::Row},
}};

constexpr JsonReader::Names<engine::FillMethod, 3> kFills = {{
    {"horizontal", engine::FillMethod::Horizontal},
    {"vertical", engine::FillMethod::Vertical},
    {"radial", engine::FillMethod::Radial},
}};

constexpr std::array<std::pair<std::string_view, engine::Color>, 8> kColors = {{
    {"ink", Widgets::kInk},
    {"cream", Widgets::kCream},
    {"white", Widgets::kWhite},
    {"gold", Widgets::kGold},
    {"shade", Widgets::kShade},
    {"diamond", Widgets::kDiamond},
    {"wood", Widgets::kWood},
    {"leaf", Widgets::kLeaf},
}};

bool IsText(Kind kind) {
    return kind == Kind::Text || kind == Kind::OutlinedText;
}

bool NeedsSprite(Kind kind) {
    return kind == Kind::Image || kind == Kind::ImageButton || kind == Kind::CaptionButton ||
           kind == Kind::CardButton || kind == Kind::RoundButton;
}

// The parts a kind makes beside the children its file declares.
std::vector<std::string_view> Parts(Kind kind) {
    // Names holds these against the declared children, and Declares accepts them as the last step
    // of a path, so the list has to match the nodes the builder makes. ImageButton is absent
    // because its "Caption" is a child the file declares.
    switch (kind) {
        case Kind::Window:
            return {"Header", "Title"};
        case Kind::CaptionButton:
        case Kind::CardButton:
            return {"Caption"};
        case Kind::RoundButton:
            return {"Icon"};
        default:
            return {};
    }
}

// Keeps no state but the JsonReader it borrows, which must outlive it. The reader holds the
// refusal, so a method that returns false has left its message there and callers only pass the
// false on.
class NodeReader {
public:
    explicit NodeReader(JsonReader& in) : in_(in) {}

    // The order of the chain matters. `use` comes before `kind`, because a node made from a
    // template may leave its kind out; children come before Check, because Names compares their
    // names. A child is appended first and filled in place, and its subtree is finished before the
    // next sibling is appended, so the reference stays valid although the vector grows.
    bool Read(const Json& value, ScreenFile::Node& node) {
        return in_.Record(value, [&](const Json& object) {
            return in_.Text(object, "name", node.name) && NotEmpty(node.name, "name") &&
                   in_.Text(object, JsonReader::Optional("use"), node.use) &&
                   in_.Name(object, JsonReader::Key("kind", !node.use.empty()), kKinds,
                            node.kind) &&
                   With(object, node) && Placement(object, node) && Looks(object, node) &&
                   Ties(object, node) && Given(object, node) &&
                   in_.List(object, JsonReader::Optional("children"),
                            [&](const Json& child, std::size_t) {
                                return Read(child, node.children.emplace_back());
                            }) &&
                   Check(node);
        });
    }

private:
    bool With(const Json& object, ScreenFile::Node& node) {
        return in_.Field(object, JsonReader::Optional("with"), [&](const Json& value) {
            return in_.Entries(value, [&](const std::string& key, const Json& text) {
                return in_.AsText(text, node.with.emplace_back(key, "").second);
            });
        });
    }

    // What a node made from a template lays over the template's own.
    static bool Given(const Json& object, ScreenFile::Node& node) {
        // A key counts by being there, whatever its value. "fontSize": 24 equals the default, yet
        // it has to override a template that says 30, and only this list tells Lay so.
        for (const std::string_view key : kOverrides) {
            if (object.contains(key)) {
                node.given.emplace_back(key);
            }
        }
        return true;
    }

    bool Placement(const Json& object, ScreenFile::Node& node) {
        return in_.Field(object, JsonReader::Optional("position"), [&](const Json& value) {
            return Vector(value, node.position);
        }) && in_.Field(object, JsonReader::Optional("size"), [&](const Json& value) {
            return Pair(value, node.size.x, node.size.y);
        }) && in_.Field(object, JsonReader::Optional("scale"), [&](const Json& value) {
            return Pair(value, node.scale.x, node.scale.y);
        });
    }

    bool Looks(const Json& object, ScreenFile::Node& node) {
        return in_.Text(object, JsonReader::Optional("sprite"), node.sprite) &&
               in_.Float(object, JsonReader::Optional("fontSize"), node.fontSize, 1, 400) &&
               in_.Field(object, JsonReader::Optional("color"),
                         [&](const Json& value) { return Color(value, node.color); }) &&
               in_.Name(object, JsonReader::Optional("align"), kAligns, node.align) &&
               in_.Float(object, JsonReader::Optional("wrap"), node.wrap, 0, 10000) &&
               in_.Name(object, JsonReader::Optional("fill"), kFills, node.fill) &&
               in_.Float(object, JsonReader::Optional("fillAmount"), node.fillAmount, 0, 1) &&
               in_.Float(object, JsonReader::Optional("titleSize"), node.titleSize, 1, 400) &&
               in_.Field(object, JsonReader::Optional("ribbon"), [&](const Json& value) {
                   return Pair(value, node.ribbon.x, node.ribbon.y);
               });
    }

    bool Ties(const Json& object, ScreenFile::Node& node) {
        return in_.Text(object, JsonReader::Optional("caption"), node.caption) &&
               in_.Text(object, JsonReader::Optional("text"), node.text) &&
               in_.Text(object, JsonReader::Optional("bind"), node.bind) &&
               in_.Text(object, JsonReader::Optional("action"), node.action) &&
               in_.Bool(object, JsonReader::Optional("hidden"), node.hidden) &&
               in_.Name(object, JsonReader::Optional("layout"), kLayouts, node.layout);
    }

    // What a kind cannot take is refused, so a misplaced key is not silently ignored.
    bool Check(const ScreenFile::Node& node) {
        const std::string_view kind = KindName(node.kind);
        // With `use` the kind may be absent and then reads as Kind::Node, so the checks below
        // would judge the wrong kind.
        if (!node.use.empty()) {
            return Names(node, kind);  // the template was checked where it is declared
        }
        if (NeedsSprite(node.kind) && node.sprite.empty()) {
            return in_.Fail(fmt::format("{} \"{}\" needs a sprite", kind, node.name));
        }
        if ((!node.caption.empty() || !node.text.empty()) && !ScreenFile::HasLabel(node.kind)) {
            return in_.Fail(fmt::format("{} \"{}\" has no label for a caption", kind, node.name));
        }
        if (!node.caption.empty() && !node.text.empty()) {
            return in_.Fail(fmt::format("\"{}\" has a caption and a text", node.name));
        }
        if (!node.action.empty() && !ScreenFile::HasButton(node.kind)) {
            return in_.Fail(fmt::format("{} \"{}\" is no button for an action", kind, node.name));
        }
        if (node.wrap > 0 && !IsText(node.kind)) {
            return in_.Fail(fmt::format("{} \"{}\" has no text to wrap", kind, node.name));
        }
        return Names(node, kind);
    }

    // A node is addressed by the names from the root down, joined with "/", so a slash in a name
    // or two siblings of one name would make a path ambiguous. The list starts with the parts the
    // kind makes: a window that declares a child "Title" is refused just as a repeated child is.
    bool Names(const ScreenFile::Node& node, std::string_view kind) {
        if (node.name.find('/') != std::string::npos) {
            return in_.Fail(fmt::format("\"{}\": a name may not hold a \"/\"", node.name));
        }
        // Every node has a path of its own.
        std::vector<std::string_view> names = Parts(node.kind);
        for (const ScreenFile::Node& child : node.children) {
            if (std::find(names.begin(), names.end(), child.name) != names.end()) {
                return in_.Fail(fmt::format("\"{}\" is in \"{}\" twice, or is a part the {} makes",
                                            child.name, node.name, kind));
            }
            names.push_back(child.name);
        }
        return true;
    }

    static std::string_view KindName(Kind kind) {
        for (const auto& [name, candidate] : kKinds) {
            if (candidate == kind) {
                return name;
            }
        }
        return "node";
    }

    bool NotEmpty(const std::string& text, std::string_view what) {
        return !text.empty() || in_.Fail(fmt::format("{} may not be empty", what));
    }

    bool Pair(const Json& value, float& x, float& y) {
        if (!value.is_array() || value.size() != 2) {
            return in_.Fail("expected [x, y], found " + JsonReader::Describe(value));
        }
        return in_.AsFloat(value[0], x) && in_.AsFloat(value[1], y);
    }

    // With [x, y] the z of `out` is left as it was, at the default the Node started with.
    bool Vector(const Json& value, engine::Vec3& out) {
        if (!value.is_array() || value.size() < 2 || value.size() > 3) {
            return in_.Fail("expected [x, y] or [x, y, z], found " + JsonReader::Describe(value));
        }
        return in_.AsFloat(value[0], out.x) && in_.AsFloat(value[1], out.y) &&
               (value.size() == 2 || in_.AsFloat(value[2], out.z));
    }

    // Only checks that the name is known: the Node keeps the name, and the colour found is
    // dropped. A refusal lists the table's names quoted and parted by commas, as in "ink",
    // "cream".
    bool Color(const Json& value, std::string& out) {
        engine::Color unused;
        if (!in_.AsText(value, out)) {
            return false;
        }
        if (ScreenFile::HouseColor(out, unused)) {
            return true;
        }
        std::string names;
        for (const auto& entry : kColors) {
            names += (names.empty() ? "\"" : ", \"") + std::string(entry.first) + "\"";
        }
        return in_.Fail(fmt::format("\"{}\" is no house colour; one of {}", out, names));
    }

    JsonReader& in_;
};

const ScreenFile::Node* Child(const ScreenFile::Node& node, std::string_view name) {
    for (const ScreenFile::Node& child : node.children) {
        if (child.name == name) {
            return &child;
        }
    }
    return nullptr;
}

}  // namespace

engine::Result<ScreenFile> ScreenFile::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = JsonReader::ReadFile(file, kMaxBytes);
    if (!text) {
        return engine::Result<ScreenFile>::Refused(std::move(text.error));
    }
    return Parse(*text.value, file);
}

engine::Result<ScreenFile> ScreenFile::Parse(std::string_view text,
                                             const std::filesystem::path& file) {
    // For a file Rating.json the label is "screens/Rating.json" whatever folder it lies in, and
    // the screen's name is the stem, "Rating".
    const std::string label = "screens/" + file.filename().string();
    engine::Result<Json> json = JsonReader::Parse(text, {kMaxBytes, kMaxDepth, true});
    if (!json) {
        return engine::Result<ScreenFile>::Refused(fmt::format("{}: {}", label, json.error));
    }
    ScreenFile screen;
    screen.name = file.stem().string();
    screen.file = file;
    JsonReader in;
    NodeReader nodes(in);
    in.Record(*json.value, [&](const Json& object) {
        // Only a file that has templates and no root may leave `parent` and `root` out. A file
        // with neither key still has to give a root, so an empty object is refused.
        const bool onlyTemplates = object.contains("templates") && !object.contains("root");
        return in.Text(object, JsonReader::Key("parent", onlyTemplates), screen.parent) &&
               in.Field(object, JsonReader::Key("root", onlyTemplates),
                        [&](const Json& value) { return nodes.Read(value, screen.root); }) &&
               in.List(object, JsonReader::Optional("templates"),
                       [&](const Json& value, std::size_t) {
                           return nodes.Read(value, screen.templates.emplace_back());
                       });
    });
    if (in.Refused()) {
        return engine::Result<ScreenFile>::Refused(fmt::format("{}: {}", label, in.Error()));
    }
    // An empty name here means that there was no root, as NodeReader refuses an empty one. The
    // names must agree because Screens::Bind finds a screen's entry by the name of its root node.
    if (!screen.root.name.empty() && screen.root.name != screen.name) {
        return engine::Result<ScreenFile>::Refused(fmt::format(
            "{}: root.name: \"{}\" differs from the file's name", label, screen.root.name));
    }
    return {std::move(screen), {}};
}

bool ScreenFile::HouseColor(std::string_view name, engine::Color& out) {
    for (const auto& [candidate, color] : kColors) {
        if (candidate == name) {
            out = color;
            return true;
        }
    }
    return false;
}

bool ScreenFile::HasLabel(Kind kind) {
    return IsText(kind) || kind == Kind::Window || kind == Kind::CaptionButton ||
           kind == Kind::CardButton || kind == Kind::ImageButton;
}

bool ScreenFile::HasButton(Kind kind) {
    return kind == Kind::CloseButton || kind == Kind::ImageButton || kind == Kind::CaptionButton ||
           kind == Kind::CardButton || kind == Kind::RoundButton || kind == Kind::TapArea;
}

bool ScreenFile::HasPicture(Kind kind, bool hasSprite) {
    return NeedsSprite(kind) || kind == Kind::Window || kind == Kind::CloseButton ||
           (kind == Kind::Node && hasSprite);
}

const ScreenFile::Node* ScreenFile::FindTemplate(std::string_view name) const {
    for (const Node& candidate : templates) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

namespace {

// Replaces each "{key}" in `text`: with icon = coin, "ui/{icon}" becomes "ui/coin". The search
// goes on behind the inserted value, so a value that holds its own placeholder does not loop for
// ever. Pairs are applied in order, so a value may bring in a placeholder that a later pair fills;
// a placeholder with no pair stays as it is.
void Fill(std::string& text, const std::vector<std::pair<std::string, std::string>>& with) {
    for (const auto& [key, value] : with) {
        const std::string place = "{" + key + "}";
        for (std::size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + value.size())) {
            text.replace(at, place.size(), value);
        }
    }
}

// The `with` values of nested nodes are filled too, which passes an argument on to the templates
// they use. Children get the same pairs, so "{name}" in a child stands for the node that uses the
// template, not for the child. `name`, `use` and `text` are left as written.
void FillAll(ScreenFile::Node& node, const std::vector<std::pair<std::string, std::string>>& with) {
    for (std::string* text : {&node.sprite, &node.caption, &node.bind, &node.action}) {
        Fill(*text, with);
    }
    for (auto& [key, value] : node.with) {
        Fill(value, with);
    }
    for (ScreenFile::Node& child : node.children) {
        FillAll(child, with);
    }
}

// The given keys of `from` over `to`.
void Lay(const ScreenFile::Node& from, ScreenFile::Node& to) {
    for (const std::string& key : from.given) {
        if (key == "position")
            to.position = from.position;
        if (key == "size")
            to.size = from.size;
        if (key == "sprite")
            to.sprite = from.sprite;
        if (key == "fontSize")
            to.fontSize = from.fontSize;
        if (key == "color")
            to.color = from.color;
        if (key == "align")
            to.align = from.align;
        if (key == "wrap")
            to.wrap = from.wrap;
        if (key == "fill")
            to.fill = from.fill;
        if (key == "fillAmount")
            to.fillAmount = from.fillAmount;
        if (key == "titleSize")
            to.titleSize = from.titleSize;
        if (key == "ribbon")
            to.ribbon = from.ribbon;
        if (key == "caption")
            to.caption = from.caption;
        if (key == "text")
            to.text = from.text;
        if (key == "bind")
            to.bind = from.bind;
        if (key == "action")
            to.action = from.action;
        if (key == "hidden")
            to.hidden = from.hidden;
        if (key == "layout")
            to.layout = from.layout;
    }
}

}  // namespace

// Works in place, from the top down. A node with a `use` is replaced by a filled copy of its
// template and then expanded again, since that copy may use a template itself or hold children
// that do. `depth` counts the replacements and does not grow from a plain node to its children. On
// a fault the tree is left half expanded, so the caller has to drop it, as Screens does.
std::string ScreenFile::Expand(Node& node, const TemplateLookup& find, int depth) {
    if (!node.use.empty()) {
        if (depth >= static_cast<int>(kMaxNesting)) {
            return fmt::format("\"{}\": templates use each other too deep", node.name);
        }
        const Node* declared = find(node.use);
        if (!declared) {
            return fmt::format("\"{}\" uses \"{}\", which no file declares", node.name, node.use);
        }
        Node made = *declared;
        made.name = node.name;
        std::vector<std::pair<std::string, std::string>> with = node.with;
        // Added last, so a "{name}" that comes in through another argument is filled too, while an
        // argument the file itself calls "name" goes first.
        with.emplace_back("name", node.name);
        FillAll(made, with);
        // After FillAll, so the keys the node gives are not searched for the template's
        // placeholders. Its own children are added later still for the same reason, and stand
        // behind the template's children.
        Lay(node, made);
        for (Node& child : node.children) {
            made.children.push_back(std::move(child));
        }
        node = std::move(made);
        if (std::string error = Expand(node, find, depth + 1); !error.empty()) {
            return error;
        }
        return {};
    }
    for (Node& child : node.children) {
        if (std::string error = Expand(child, find, depth); !error.empty()) {
            return error;
        }
    }
    return {};
}

// Takes one step of the path at a time. "Window/Title" goes from the root to the child "Window";
// "Title" is no declared child there, but it is a part of that kind and nothing follows it, so the
// answer is true, while "Window/Title/X" is false. The empty path is the root. Children that come
// from templates are found only once the file is expanded.
bool ScreenFile::Declares(std::string_view path) const {
    const Node* node = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (const Node* child = Child(*node, step)) {
            node = child;
            continue;
        }
        // A part has no children of its own to declare.
        const std::vector<std::string_view> parts = Parts(node->kind);
        const bool isPart = std::find(parts.begin(), parts.end(), step) != parts.end();
        return isPart && path.empty();
    }
    return true;
}

// Children are compared by position, so swapping two siblings counts as another structure.
// Captions, texts, art and measures are not looked at, as these may differ between a live tree and
// its new file.
bool ScreenFile::SameStructure(const Node& a, const Node& b) {
    if (a.name != b.name || a.kind != b.kind || a.bind != b.bind || a.action != b.action ||
        a.layout != b.layout || a.children.size() != b.children.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!SameStructure(a.children[i], b.children[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace app

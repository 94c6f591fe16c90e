#pragma once
// One screen as a designer declares it in content/screens/<Name>.json: the tree of its nodes,
// each with its kind (a text, a picture, a button, a framed window...), its art, rectangle,
// font and colour, the caption it shows and the component field or action it binds to. This
// only reads and checks the file; ScreenBuilder makes the nodes.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/Result.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace app {

struct ScreenFile {
    enum class Kind {
        Node,           // a placed node, with its sprite drawn over its size when it has one
        Popup,          // a popup layer: the full-canvas shade every popup sits on, hidden
        Window,         // a framed window: the panel art, the ribbon "Header", the label "Title"
        CloseButton,    // "Close" in the top right corner of its window
        Text,           // a label, ink unless coloured
        OutlinedText,   // white text outlined in ink
        Image,          // a picture
        ImageButton,    // a picture that can be clicked
        CaptionButton,  // a wide button with the label "Caption"
        CardButton,     // a small button of a list card with the label "Caption"
        RoundButton,    // a round button of the bottom bar with the picture "Icon"
        TapArea,        // a box that takes taps, with no art of its own
    };

    enum class Layout {
        None,  // the children stand where the file puts them
        Row,   // the shown children stand evenly across the width, in the order of their x
    };

    struct Node {
        std::string name;
        Kind kind = Kind::Node;
        engine::Vec3 position;
        engine::Vec2 size;
        engine::Vec2 scale{1, 1};  // what the node's children are drawn at: a stage in world units
        std::string sprite;        // a face for buttons, the icon of a round button
        float fontSize = 24.0f;
        std::string color;  // a house colour by name; empty keeps the kind's own
        engine::HorizontalAlign align = engine::HorizontalAlign::Center;
        float wrap = 0.0f;
        engine::FillMethod fill = engine::FillMethod::None;
        float fillAmount = 1.0f;
        float titleSize = 30.0f;       // a window's title
        engine::Vec2 ribbon{360, 64};  // a window's header ribbon
        std::string caption;           // a string id
        std::string text;              // shown as it stands: a number, a sign
        std::string bind;              // the component field this node goes to
        std::string action;            // what a click does
        bool hidden = false;
        Layout layout = Layout::None;
        std::vector<Node> children;
        // A node made from a template: "Row" of this file or "File/Row" of another. Its name,
        // the keys it gives and its children go over the template's; `with` fills the
        // template's "{key}" places in sprites, captions, bindings and actions ("{name}" is
        // the node's name). Empty once the file is expanded.
        std::string use;
        std::vector<std::pair<std::string, std::string>> with;
        std::vector<std::string> given;  // the keys the file gives this node
    };

    std::string name;  // the file's stem: "Rating"
    std::filesystem::path file;
    std::string parent;  // where the screen hangs in the scene: "/Popups"
    Node root;           // unnamed in a file that only holds templates
    // Parts declared once: made by the `use` of a node, or by the game for each row of a list.
    std::vector<Node> templates;

    static constexpr std::size_t kMaxBytes = 1u << 20;

    static engine::Result<ScreenFile> Read(const std::filesystem::path& file);
    // `file` names the text in messages; the screen's name is its stem.
    static engine::Result<ScreenFile> Parse(std::string_view text,
                                            const std::filesystem::path& file);

    // The house colour of that name; false for a name that is none.
    static bool HouseColor(std::string_view name, engine::Color& out);
    // Kinds whose node carries a label of its own or in its parts (an image button in the
    // child "Caption" its file declares).
    static bool HasLabel(Kind kind);
    static bool HasButton(Kind kind);
    static bool HasPicture(Kind kind, bool hasSprite);

    // The template of that name; null when the file declares none.
    const Node* FindTemplate(std::string_view name) const;
    // Replaces every `use` below `node` by its template, found through `find` ("Row" or
    // "File/Row"). Empty when done; else what is wrong.
    using TemplateLookup = std::function<const Node*(std::string_view use)>;
    static std::string Expand(Node& node, const TemplateLookup& find, int depth = 0);

    // The node at `path` ("Window/Rate") below the root, the parts a kind makes included
    // ("Window/Title"); false when the declaration has none there.
    bool Declares(std::string_view path) const;
    // The same tree, bindings and actions: a change between two files that only moves,
    // resizes, restyles or recaptions nodes.
    static bool SameStructure(const Node& a, const Node& b);
};

}  // namespace app

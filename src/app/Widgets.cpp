/*
 * Composes UI nodes in layers: Place creates the bare node, Text and the image builders add
 * components to it, and the framed windows and captioned buttons are put together from those. What
 * a builder returns is the part its caller is likely to set next, be it a label, a button or a
 * node. Positions are offsets from the parent's middle with y growing downwards, so a window's top
 * edge lies at minus half its height.
 */
#include "app/Widgets.h"

#include <utility>

#include "app/Layout.h"
#include "shell/Popup.h"

namespace app {

engine::Node& Widgets::Place(engine::Node& parent, std::string name, engine::Vec3 position,
                             engine::Vec2 size) {
    // The parent makes the child and this returns a reference to it, so callers hold nodes they do
    // not own.
    engine::Node& node = parent.AddChild(std::move(name));
    node.position = position;
    node.size = size;
    return node;
}

engine::Label& Widgets::Text(engine::Node& parent, std::string name, engine::Vec3 position,
                             engine::Vec2 size, float fontSize, engine::Color color,
                             engine::HorizontalAlign align) {
    auto& label = Place(parent, std::move(name), position, size).AddComponent<engine::Label>();
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = align;
    return label;
}

engine::Label& Widgets::OutlinedText(engine::Node& parent, std::string name, engine::Vec3 position,
                                     engine::Vec2 size, float fontSize,
                                     engine::HorizontalAlign align) {
    // The fill is always white here; a caller wanting another colour changes it on the returned
    // label.
    auto& label = Text(parent, std::move(name), position, size, fontSize, kWhite, align);
    label.outlineColor = kInk;
    return label;
}

engine::Picture& Widgets::Image(engine::Node& parent, std::string name, std::string sprite,
                                engine::Vec3 position, engine::Vec2 size) {
    // The size is given twice, once to the node through Place and once to the picture, so the
    // drawn art matches the node's area.
    return Place(parent, std::move(name), position, size)
        .AddComponent<engine::Picture>(std::move(sprite), size);
}

engine::Button& Widgets::ImageButton(engine::Node& parent, std::string name, std::string sprite,
                                     engine::Vec3 position, engine::Vec2 size,
                                     std::function<void()> onClick) {
    engine::Node& node = Place(parent, std::move(name), position, size);
    // Picture and button share one node, so the art and the clickable area stay together when the
    // node moves.
    node.AddComponent<engine::Picture>(std::move(sprite), size);
    return node.AddComponent<engine::Button>(std::move(onClick));
}

engine::Node& Widgets::PopupLayer(engine::Node& parent, std::string name) {
    engine::Node& layer = Place(parent, std::move(name), Layout::kCanvasCentre, Layout::kCanvas);
    auto& shade = layer.AddComponent<engine::Panel>(kShade);
    // Without this, taps beside the window would reach the screen behind the popup.
    shade.blocksInput = true;
    // Backing out hides it, unless its owner says otherwise when it opens.
    layer.AddComponent<shell::Popup>();
    // Hidden before it is returned, so a caller can fill the layer without it appearing half
    // built.
    layer.Hide();
    return layer;
}

engine::Node& Widgets::WindowOf(engine::Node& layer) {
    engine::Node* window = layer.Find("Window");
    return window ? *window : layer;
}

int Widgets::BelowConfirm(engine::Node& popups) {
    engine::Node* confirm = popups.Find("Confirm");
    // Taking the dialog's own index pushes it one place further: with "Confirm" at 5, a layer
    // inserted at 5 leaves it at 6, still on top. The index is only good until the children
    // change, so ask again for each new layer.
    return confirm ? confirm->IndexInParent() : -1;
}

engine::Label& Widgets::Frame(engine::Node& window, float titleSize, engine::Vec2 ribbon) {
    const engine::Vec2 size = window.size;
    // For a window 400 high the top edge is -200, which puts the ribbon's middle at -190 and the
    // title's at -192.
    const float top = -size.y / 2;
    window.AddComponent<engine::Picture>("ui/panel", size);
    Image(window, "Header", "ui/panel_header", {0, top + 10, 0}, ribbon);
    // Added after the ribbon, as the title has to be drawn over it.
    return OutlinedText(window, "Title", {0, top + 8, 0}, {320, 40}, titleSize);
}

engine::Button& Widgets::CloseButton(engine::Node& window, std::function<void()> onClick) {
    const engine::Vec2 size = window.size;
    // In a 600 by 400 window the middle lands at (276, -176). Half of the 56 pixel button is 28,
    // so it reaches 4 pixels past the right and top edges.
    return ImageButton(window, "Close", "icons/close", {size.x / 2 - 24, -size.y / 2 + 24, 0},
                       {56, 56}, std::move(onClick));
}

engine::Button& Widgets::RoundButton(engine::Node& parent, std::string name, std::string icon,
                                     engine::Vec3 position, std::function<void()> onClick) {
    engine::Button& button = ImageButton(parent, std::move(name), "ui/button_round", position,
                                         Layout::kRoundButton, std::move(onClick));
    // The icon is a child of the button's node, so it moves and hides with the button.
    Image(button.GetNode(), "Icon", std::move(icon), {0, 0, 0}, {44, 44});
    return button;
}

engine::Label& Widgets::CaptionButton(engine::Node& parent, std::string name, std::string face,
                                      engine::Vec3 position, std::function<void()> onClick) {
    engine::Button& button = ImageButton(parent, std::move(name), std::move(face), position,
                                         Layout::kWideButton, std::move(onClick));
    // Leaves 8 pixels free on either side of the face and sits 2 pixels above its middle. The text
    // is left for the caller to set through the returned label.
    return OutlinedText(button.GetNode(), "Caption", {0, -2, 0}, {Layout::kWideButton.x - 16, 40},
                        26);
}

engine::Node& Widgets::CardButton(engine::Node& parent, std::string name, std::string face,
                                  engine::Vec3 position, std::string caption,
                                  std::function<void()> onClick) {
    constexpr engine::Vec2 size = Layout::kCardButton;
    engine::Node& button =
        ImageButton(parent, std::move(name), std::move(face), position, size, std::move(onClick))
            .GetNode();
    // The caption box keeps 6 pixels clear at each side and 4 above and below, before its 1 pixel
    // lift. The text is set here because the caller gets the button's node back, not the label.
    OutlinedText(button, "Caption", {0, -1, 0}, {size.x - 12, size.y - 8}, 18)
        .SetText(std::move(caption));
    return button;
}

}  // namespace app

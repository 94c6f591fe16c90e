#include "app/Widgets.h"

#include <utility>

#include "app/Layout.h"

namespace app {

engine::Node& Widgets::Place(engine::Node& parent, std::string name, engine::Vec3 position,
                             engine::Vec2 size) {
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
    auto& label = Text(parent, std::move(name), position, size, fontSize, kWhite, align);
    label.outlineColor = kInk;
    return label;
}

engine::Picture& Widgets::Image(engine::Node& parent, std::string name, std::string sprite,
                                engine::Vec3 position, engine::Vec2 size) {
    return Place(parent, std::move(name), position, size)
        .AddComponent<engine::Picture>(std::move(sprite), size);
}

engine::Button& Widgets::ImageButton(engine::Node& parent, std::string name, std::string sprite,
                                     engine::Vec3 position, engine::Vec2 size,
                                     std::function<void()> onClick) {
    engine::Node& node = Place(parent, std::move(name), position, size);
    node.AddComponent<engine::Picture>(std::move(sprite), size);
    return node.AddComponent<engine::Button>(std::move(onClick));
}

engine::Node& Widgets::PopupLayer(engine::Node& parent, std::string name) {
    engine::Node& layer = Place(parent, std::move(name), Layout::kCanvasCentre, Layout::kCanvas);
    auto& shade = layer.AddComponent<engine::Panel>(kShade);
    shade.blocksInput = true;
    layer.Hide();
    return layer;
}

}  // namespace app

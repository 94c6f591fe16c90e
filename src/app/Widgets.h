#pragma once
// Small builders for the scene's UI nodes: a node placed in its parent with the components a
// label, a picture, a button or a panel needs. They keep the screen builders short and make
// every screen use the same fonts, colours and pressed looks.

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/Picture.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace app {

class Widgets {
public:
    // The house colours, shared with the art.
    static constexpr engine::Color kInk{0.227f, 0.165f, 0.118f, 1.0f};
    static constexpr engine::Color kCream{1.0f, 0.957f, 0.878f, 1.0f};
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kGold{1.0f, 0.784f, 0.239f, 1.0f};
    static constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};

    static engine::Node& Place(engine::Node& parent, std::string name, engine::Vec3 position,
                               engine::Vec2 size);

    static engine::Label& Text(engine::Node& parent, std::string name, engine::Vec3 position,
                               engine::Vec2 size, float fontSize, engine::Color color = kInk,
                               engine::HorizontalAlign align = engine::HorizontalAlign::Center);

    // White text with a dark outline, readable on any art.
    static engine::Label& OutlinedText(
        engine::Node& parent, std::string name, engine::Vec3 position, engine::Vec2 size,
        float fontSize, engine::HorizontalAlign align = engine::HorizontalAlign::Center);

    static engine::Picture& Image(engine::Node& parent, std::string name, std::string sprite,
                                  engine::Vec3 position, engine::Vec2 size);

    // A picture that can be clicked; the picture is the button's face.
    static engine::Button& ImageButton(engine::Node& parent, std::string name, std::string sprite,
                                       engine::Vec3 position, engine::Vec2 size,
                                       std::function<void()> onClick);

    // A full-canvas shade that swallows clicks, the back of every popup. Starts hidden.
    static engine::Node& PopupLayer(engine::Node& parent, std::string name);
};

}  // namespace app

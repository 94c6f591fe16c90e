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
    // The diamond cyan of the art, for amounts of diamonds.
    static constexpr engine::Color kDiamond{0.373f, 0.878f, 0.941f, 1.0f};
    // Captions in the dark wood of the frame, gains in a green that reads on the cream rows.
    static constexpr engine::Color kWood{0.478f, 0.290f, 0.165f, 1.0f};
    static constexpr engine::Color kLeaf{0.247f, 0.541f, 0.200f, 1.0f};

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
    // A popup layer's window, where its caption component goes; the layer itself when it has
    // none (a screen whose file could not be read).
    static engine::Node& WindowOf(engine::Node& layer);
    // Where a new layer among `popups` goes so that the confirmation dialog ("Confirm") stays
    // over every screen; -1, the end, while there is none.
    static int BelowConfirm(engine::Node& popups);

    // Dresses a placed window node as a framed popup window: the panel art over its whole
    // size, the title ribbon across its top and the label "Title" on it, which it returns.
    static engine::Label& Frame(engine::Node& window, float titleSize = 30,
                                engine::Vec2 ribbon = kRibbon);
    // The close button "Close" in the top right corner of a framed window.
    static engine::Button& CloseButton(engine::Node& window, std::function<void()> onClick);

    // The wooden round button of the bottom bar with an icon on it.
    static engine::Button& RoundButton(engine::Node& parent, std::string name, std::string icon,
                                       engine::Vec3 position, std::function<void()> onClick);
    // A wide button (Layout::kWideButton) with a caption; returns the caption "Caption".
    static engine::Label& CaptionButton(engine::Node& parent, std::string name, std::string face,
                                        engine::Vec3 position, std::function<void()> onClick);
    // A small button of a list card (Layout::kCardButton) with its caption set once.
    static engine::Node& CardButton(engine::Node& parent, std::string name, std::string face,
                                    engine::Vec3 position, std::string caption,
                                    std::function<void()> onClick);

private:
    static constexpr engine::Vec2 kRibbon{360.0f, 64.0f};
};

}  // namespace app

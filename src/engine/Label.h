#pragma once
// A line or block of text drawn at its node: the cash amount, a price, a caption. Game code
// only sets the text; font size, colours, alignment and wrapping are set when the scene is
// built.

#include <string>
#include <utility>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

class Label : public Component {
public:
    Label() = default;
    explicit Label(std::string text) : text_(std::move(text)) {}

    void SetText(std::string text);
    const std::string& Text() const { return text_; }

    float fontSize = 24.0f;
    Color color;
    // Fully transparent means no outline.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    HorizontalAlign alignment = HorizontalAlign::Center;
    // Lines break at this width in canvas units; 0 keeps the text on one line.
    float wrapWidth = 0.0f;

private:
    std::string text_;
};

}  // namespace engine

/*
 * Replaces the label's text, moving the by-value argument into place.
 */
#include "engine/Label.h"

namespace engine {

void Label::SetText(std::string text) {
    text_ = std::move(text);
}

}  // namespace engine

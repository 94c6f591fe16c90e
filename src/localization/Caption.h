#pragma once
// The string id a label shows, kept on the label's node so that a change of language can look
// the text up again by its id rather than guess the id from the text. Declared screens caption
// their labels with it; a label the game has written over since keeps the game's text.

#include <string>
#include <utility>

#include "engine/Component.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace localization {

class Caption : public engine::Component {
public:
    explicit Caption(std::string id) : id_(std::move(id)) {}

    const std::string& Id() const { return id_; }
    // Shows the id's text in the current language on the node's label.
    void Show();
    // Takes another id (its screen's file changed) and shows it.
    void Show(std::string id);
    // Shows the id's text again after a change of language, unless the game wrote the label
    // since the caption last did: that text is for the game to write again.
    void Recaption();
    // Shows `id` on `label` from now on: its node's caption takes the id, or gets one.
    static Caption& On(engine::Label& label, std::string id);
    // Recaption for every caption under `root`, hidden screens included.
    static void RecaptionAll(const engine::Node& root);

private:
    engine::Label* Label() const;

    std::string id_;
    std::string shown_;  // the text the caption last put on the label
};

}  // namespace localization

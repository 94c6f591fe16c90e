/*
 * Captions a label by string id and remembers the text it put there. On sets the id, Show looks it
 * up, and Recaption compares the label's text with the remembered one to tell whether the label is
 * still the caption's to change.
 */
#include "localization/Caption.h"

#include <utility>

#include "engine/Label.h"
#include "engine/Node.h"
#include "localization/NOLTLocalization.h"

namespace localization {

engine::Label* Caption::Label() const {
    return GetNode().GetComponent<engine::Label>();
}

void Caption::Show() {
    if (engine::Label* label = Label()) {
        shown_ = Nolt::NOLTLocalization::getString(id_);
        label->SetText(shown_);
    }
}

void Caption::Show(std::string id) {
    id_ = std::move(id);
    Show();
}

void Caption::Recaption() {
    const engine::Label* label = Label();
    if (label && label->Text() == shown_) {
        Show();
    }
}

Caption& Caption::On(engine::Label& label, std::string id) {
    auto* caption = label.GetNode().GetComponent<Caption>();
    if (!caption) {
        // `id` is not moved here, since Show below still needs it.
        caption = &label.GetNode().AddComponent<Caption>(id);
    }
    caption->Show(std::move(id));
    return *caption;
}

void Caption::RecaptionAll(const engine::Node& root) {
    for (Caption* caption : root.GetComponentsInChildren<Caption>()) {
        caption->Recaption();
    }
}

}  // namespace localization

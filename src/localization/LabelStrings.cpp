#include "localization/LabelStrings.h"

#include "engine/Label.h"
#include "engine/Node.h"

namespace localization {

void LabelStrings::Start() {
    started_ = true;
    if (GetNode().IsShownInHierarchy()) {
        Fill();
    }
}

void LabelStrings::OnShown() {
    // Shows before Start belong to the scene being built, with fields not yet wired.
    if (started_) {
        Fill();
    }
}

void LabelStrings::RedrawTexts() {
    // One not filled yet fills in the new language when it first shows.
    if (filled_) {
        filled_ = false;
        Fill();
    }
}

void LabelStrings::Indent(engine::Label* label) {
    if (label != nullptr) {
        label->SetText("   " + label->Text());
    }
}

void LabelStrings::Fill() {
    if (filled_) {
        return;
    }
    filled_ = true;
    Nolt::NOLTLocalization::setString(LabelIdsInOrder());
    AfterFill();
}

}  // namespace localization

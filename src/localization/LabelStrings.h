#pragma once
// The shared base of the label components: a screen's captions are not kept in the scene
// but filled from the string table, once, when the screen first becomes active. Each
// component lists its label fields and their ids; this class does the filling.
//
// The scene builder wires the fields and then calls Start() once. A screen shown at that
// moment is filled right away; one built hidden (a popup) is filled when it is first shown.
// Later shows leave the texts alone; a change of language fills the filled ones again.

#include "engine/Component.h"
#include "engine/Lifecycle.h"
#include "engine/TextRedraw.h"
#include "localization/NOLTLocalization.h"

namespace engine {
class Label;
}

namespace localization {

class LabelStrings : public engine::Component, public engine::Lifecycle, public engine::TextRedraw {
public:
    void Start() override;
    void OnShown() override;
    void RedrawTexts() override;
    bool Filled() const { return filled_; }

protected:
    using LabelIds = Nolt::NOLTLocalization::LabelIds;

    // The label fields and their ids, in filling order. Unwired fields are null and skipped.
    virtual LabelIds LabelIdsInOrder() const = 0;
    // Runs once, right after the labels got their texts.
    virtual void AfterFill() {}

    // Puts the indent some layouts need in front of a filled caption.
    static void Indent(engine::Label* label);

private:
    void Fill();

    bool started_ = false;
    bool filled_ = false;
};

}  // namespace localization

#pragma once
// Captions of the settings popup: its title, the language row and the number notation row. Filled
// when the popup first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class SettingString : public LabelStrings {
public:
    engine::Label* m_title = nullptr;
    engine::Label* m_language = nullptr;
    engine::Label* m_numbers = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

#pragma once
// Title of the settings popup. Filled once when the popup first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class SettingString : public LabelStrings {
public:
    engine::Label* m_title = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

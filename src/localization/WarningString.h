#pragma once
// Title of the not-enough-cash warning. Filled once when the warning first shows (see
// LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class WarningString : public LabelStrings {
public:
    engine::Label* m_title = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

#pragma once
// Captions of the manager sale dialog and its two refund offers. Filled once when the
// dialog first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class SellString : public LabelStrings {
public:
    engine::Label* m_sManager = nullptr;
    engine::Label* m_yHT = nullptr;
    engine::Label* m_sf100 = nullptr;
    engine::Label* m_sf50 = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

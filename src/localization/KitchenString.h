#pragma once
// Captions of a kitchen floor's upgrade panel. Filled once when the panel first shows (see
// LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class KitchenString : public LabelStrings {
public:
    engine::Label* m_tExtract = nullptr;
    engine::Label* m_waiter = nullptr;
    engine::Label* m_kSpeed = nullptr;
    engine::Label* m_wSpeed = nullptr;
    engine::Label* m_tCapacity = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

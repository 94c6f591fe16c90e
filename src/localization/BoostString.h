#pragma once
// Captions of the boost screen: the video boost, the doubled income and the button that
// gets a boost. Filled once when the screen first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class BoostString : public LabelStrings {
public:
    engine::Label* m_x2AdBoost = nullptr;
    engine::Label* m_2xIncome = nullptr;
    engine::Label* m_2xIncomeAdd = nullptr;
    engine::Label* m_watb = nullptr;
    engine::Label* m_getBoost = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

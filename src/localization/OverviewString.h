#pragma once
// Captions of the manager overview. Filled once when the overview first shows (see
// LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class OverviewString : public LabelStrings {
public:
    engine::Label* m_overview = nullptr;
    engine::Label* m_tExtraction = nullptr;
    engine::Label* m_aAManager = nullptr;
    engine::Label* m_activite = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
    void AfterFill() override;
};

}  // namespace localization

#pragma once
// Captions of the confirmation dialog's buttons. Filled once when the dialog first shows
// (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class ConfirmString : public LabelStrings {
public:
    engine::Label* m_confirm = nullptr;
    engine::Label* m_apply = nullptr;
    engine::Label* m_cancel = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

#pragma once
// Captions of the elevator's upgrade panel. Filled once when the panel first shows (see
// LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class ElevatorString : public LabelStrings {
public:
    engine::Label* m_tTransport = nullptr;
    engine::Label* m_load = nullptr;
    engine::Label* m_lSpeed = nullptr;
    engine::Label* m_mSpeed = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

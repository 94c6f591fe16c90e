#pragma once
// Captions of the floor barrier: the two ways to unlock the next floor and the
// build states. Filled once when the barrier first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class BarrierString : public LabelStrings {
public:
    engine::Label* m_unlockCoin = nullptr;
    engine::Label* m_unlockDiamond = nullptr;
    engine::Label* m_lockBarrier = nullptr;
    engine::Label* m_unlockBarrier = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

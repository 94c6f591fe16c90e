/*
 * Pairs the barrier's labels with their string ids; both unlock captions share the id "unlock".
 */
#include "localization/BarrierString.h"

namespace localization {

BarrierString::LabelIds BarrierString::LabelIdsInOrder() const {
    return {{m_unlockCoin, "unlock"},
            {m_unlockDiamond, "unlock"},
            {m_lockBarrier, "removebarrier"},
            {m_unlockBarrier, "unlockcompleted"}};
}

}  // namespace localization

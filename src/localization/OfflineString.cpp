/*
 * Pairs the four popup labels with the text ids used to fill them.
 */
#include "localization/OfflineString.h"

namespace localization {

OfflineString::LabelIds OfflineString::LabelIdsInOrder() const {
    return {
        {m_title, "idlecoingain"}, {m_yEarn, "youearn"}, {m_2xMora, "2xmore"}, {m_wad, "watchad"}};
}

}  // namespace localization

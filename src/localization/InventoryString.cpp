/*
 * Gives the inventory's labels their string ids, which the base class resolves when it fills them.
 */
#include "localization/InventoryString.h"

namespace localization {

InventoryString::LabelIds InventoryString::LabelIdsInOrder() const {
    return {{m_boost, "boost"},
            {m_noActive, "noactiveboost"},
            {m_inventory, "inventory"},
            {m_shop, "shop"},
            {m_open, "open"}};
}

}  // namespace localization

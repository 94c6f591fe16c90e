/*
 * Pairs the five upgrade panel labels with their text ids, listed in the order the fields are
 * declared.
 */
#include "localization/RestaurantString.h"

namespace localization {

RestaurantString::LabelIds RestaurantString::LabelIdsInOrder() const {
    return {{m_tTransport, "ttransport"},
            {m_waiter, "waiter"},
            {m_lPWaiter, "loadperwaiter"},
            {m_lSpeed, "lspeed"},
            {m_wSpeed, "wspeed"}};
}

}  // namespace localization

/*
 * Supplies the label and id pairs from which the base class fills the kitchen panel's captions.
 */
#include "localization/KitchenString.h"

namespace localization {

KitchenString::LabelIds KitchenString::LabelIdsInOrder() const {
    return {{m_tExtract, "textract"},
            {m_waiter, "waiter"},
            {m_kSpeed, "kspeed"},
            {m_wSpeed, "wspeed"},
            {m_tCapacity, "tcapacity"}};
}

}  // namespace localization

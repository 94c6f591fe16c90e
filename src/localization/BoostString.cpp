/*
 * Hands the base class the label and id pairs that Fill turns into the boost texts.
 */
#include "localization/BoostString.h"

namespace localization {

BoostString::LabelIds BoostString::LabelIdsInOrder() const {
    return {{m_x2AdBoost, "x2adboost"},
            {m_2xIncome, "2xincome"},
            {m_2xIncomeAdd, "2xincomeadd"},
            {m_watb, "watb"},
            {m_getBoost, "getboost"}};
}

}  // namespace localization

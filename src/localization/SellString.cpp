/*
 * Pairs the sale dialog's four labels with the text ids that fill them.
 */
#include "localization/SellString.h"

namespace localization {

SellString::LabelIds SellString::LabelIdsInOrder() const {
    return {
        {m_sManager, "sellmanager"}, {m_yHT, "yhtmanagerf"}, {m_sf100, "sf100"}, {m_sf50, "sf50"}};
}

}  // namespace localization

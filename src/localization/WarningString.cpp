/*
 * Supplies the single text id for the warning's title.
 */
#include "localization/WarningString.h"

namespace localization {

WarningString::LabelIds WarningString::LabelIdsInOrder() const {
    return {{m_title, "notenoughcoin"}};
}

}  // namespace localization

/*
 * Ties the warning's single title label to the id "notenoughcoin".
 */
#include "localization/WarningString.h"

namespace localization {

Nolt::NOLTUtil::LabelIds WarningString::LabelIdsInOrder() const {
    return {{m_title, "notenoughcoin"}};
}

}  // namespace localization

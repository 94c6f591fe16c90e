/*
 * Ties the popup's single title label to the text id "setting".
 */
#include "localization/SettingString.h"

namespace localization {

Nolt::NOLTUtil::LabelIds SettingString::LabelIdsInOrder() const {
    return {{m_title, "setting"}};
}

}  // namespace localization

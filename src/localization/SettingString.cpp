#include "localization/SettingString.h"

namespace localization {

SettingString::LabelIds SettingString::LabelIdsInOrder() const {
    return {{m_title, "setting"}};
}

}  // namespace localization

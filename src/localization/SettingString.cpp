/*
 * Pairs the settings popup's three labels with their text ids.
 */
#include "localization/SettingString.h"

namespace localization {

SettingString::LabelIds SettingString::LabelIdsInOrder() const {
    return {{m_title, "setting"}, {m_language, "language"}, {m_numbers, "notation"}};
}

}  // namespace localization

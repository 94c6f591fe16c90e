/*
 * Lists the dialog's button labels with the string ids that fill them.
 */
#include "localization/ConfirmString.h"

namespace localization {

ConfirmString::LabelIds ConfirmString::LabelIdsInOrder() const {
    return {{m_confirm, "confirm"}, {m_apply, "apply"}, {m_cancel, "cancel"}};
}

}  // namespace localization

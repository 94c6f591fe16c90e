#include "localization/OverviewString.h"

namespace localization {

OverviewString::LabelIds OverviewString::LabelIdsInOrder() const {
    return {{m_overview, "overview"},
            {m_tExtraction, "textraction"},
            {m_aAManager, "aamanager"},
            {m_activite, "activate"}};
}

// The total extraction caption sits next to an icon.
void OverviewString::AfterFill() {
    Indent(m_tExtraction);
}

}  // namespace localization

/*
 * Fills the manager screen's captions, indents two of them after the fill, and names experience
 * grades through the string table.
 */
#include "localization/ManagerString.h"

#include "localization/NOLTLocalization.h"

namespace localization {

std::string ManagerString::getExperience(economy::Experience experience) {
    switch (experience) {
        case economy::Experience::Junior:
            return Nolt::NOLTLocalization::getString("junior");
        case economy::Experience::Senior:
            return Nolt::NOLTLocalization::getString("senior");
        case economy::Experience::Expert:
            return Nolt::NOLTLocalization::getString("expert");
        default:
            return Nolt::NOLTLocalization::getString("master");
    }
}

// If m_aManger and m_uManager are the same label, setString keeps the first id, "assignmanager".
ManagerString::LabelIds ManagerString::LabelIdsInOrder() const {
    return {{m_manage, "manager"},
            {m_aManger, "assignmanager"},
            {m_uManager, "unassignmanager"},
            {m_hManager, "hiremanager"},
            {m_hSManager, "hiresorbm"}};
}

// The assign and unassign buttons carry an icon at their left edge.
void ManagerString::AfterFill() {
    Indent(m_aManger);
    // Both fields may point at one label; a second indent would put six spaces in front of it
    // instead of three.
    if (m_uManager != m_aManger) {
        Indent(m_uManager);
    }
}

}  // namespace localization

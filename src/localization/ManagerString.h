#pragma once
// Captions of the manager screen, filled once when it first shows (see LabelStrings), and
// the localized names of the experience grades that the manager cards show.

#include <string>

#include "economy/Enumerations.h"
#include "localization/LabelStrings.h"

namespace localization {

class ManagerString : public LabelStrings {
public:
    engine::Label* m_manage = nullptr;
    engine::Label* m_aManger = nullptr;
    engine::Label* m_uManager = nullptr;
    engine::Label* m_hManager = nullptr;
    engine::Label* m_hSManager = nullptr;

    // Junior, Senior and Expert by name; any other grade reads as master.
    static std::string getExperience(economy::Experience experience);

protected:
    LabelIds LabelIdsInOrder() const override;
    void AfterFill() override;
};

}  // namespace localization

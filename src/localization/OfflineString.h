#pragma once
// Captions of the offline-earnings popup. Filled once when the popup first shows (see
// LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class OfflineString : public LabelStrings {
public:
    engine::Label* m_title = nullptr;
    engine::Label* m_yEarn = nullptr;
    engine::Label* m_2xMora = nullptr;
    engine::Label* m_wad = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

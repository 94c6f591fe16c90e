#pragma once
// Captions of the boost item inventory and its way to the shop. Filled once when the
// inventory first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class InventoryString : public LabelStrings {
public:
    engine::Label* m_boost = nullptr;
    engine::Label* m_noActive = nullptr;
    engine::Label* m_inventory = nullptr;
    engine::Label* m_shop = nullptr;
    engine::Label* m_open = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

#pragma once
// Captions of the shop: the currency bars, the section titles and the duration of each
// boost offer. Filled once when the shop first shows (see LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class ShopeeString : public LabelStrings {
public:
    engine::Label* m_barCash = nullptr;
    engine::Label* m_barDiamond = nullptr;
    engine::Label* m_diamond = nullptr;
    engine::Label* m_boost = nullptr;
    engine::Label* m_get = nullptr;
    engine::Label* m_free = nullptr;
    engine::Label* m_1Hour1 = nullptr;
    engine::Label* m_1Hour2 = nullptr;
    engine::Label* m_1Hour3 = nullptr;
    engine::Label* m_12Hours1 = nullptr;
    engine::Label* m_12Hours2 = nullptr;
    engine::Label* m_12Hours3 = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

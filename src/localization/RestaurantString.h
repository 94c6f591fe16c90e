#pragma once
// Captions of the restaurant's upgrade panel. Filled once when the panel first shows (see
// LabelStrings).

#include "localization/LabelStrings.h"

namespace localization {

class RestaurantString : public LabelStrings {
public:
    engine::Label* m_tTransport = nullptr;
    engine::Label* m_waiter = nullptr;
    engine::Label* m_lPWaiter = nullptr;
    engine::Label* m_lSpeed = nullptr;
    engine::Label* m_wSpeed = nullptr;

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

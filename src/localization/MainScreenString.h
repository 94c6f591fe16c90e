#pragma once
// Captions of the main screen's currency and income titles, filled once when it first shows
// (see LabelStrings). The main screen also owns the back key: releasing it quits the game at
// once, without asking.
//
// Input reaches the game through the window layer, which calls OnBackKey() when Escape is
// released; the scene builder hands in what quitting means as `quit`.

#include <functional>

#include "localization/LabelStrings.h"

namespace localization {

class MainScreenString : public LabelStrings {
public:
    engine::Label* m_cashTitle = nullptr;
    engine::Label* m_diamondTitle = nullptr;
    engine::Label* m_idlecashTitle = nullptr;
    engine::Label* m_boostTitle = nullptr;

    std::function<void()> quit;

    // Quits while the main screen is shown; a hidden screen does not listen to keys.
    void OnBackKey();

protected:
    LabelIds LabelIdsInOrder() const override;
};

}  // namespace localization

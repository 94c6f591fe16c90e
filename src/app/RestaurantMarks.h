#pragma once
// Keeps the main screen's marks of the restaurant chain up to date, looked at every frame: the
// bottom bar's restaurants button, shown once another restaurant is open or within reach, and
// the lasting multiplier beside the HUD's idle income, shown while it is above 1.

#include <functional>

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace app {

class RestaurantMarks : public engine::Component {
public:
    // Wired by the scene; any may be left unwired.
    engine::Node* button = nullptr;
    engine::Node* lastingBadge = nullptr;
    engine::Label* lastingText = nullptr;
    std::function<bool()> buttonShown;
    std::function<double()> lastingMultiplier;

    void Update(double dt) override;
    // Looks now.
    void Refresh();

private:
    double written_ = 0.0;  // the multiplier the badge shows
};

}  // namespace app

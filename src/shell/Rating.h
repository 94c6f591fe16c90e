#pragma once
// The rate-the-game popup: opening it and each answer go to the analytics hooks, and "rate"
// opens the game's store page. Nothing in the game offers it by itself.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"

namespace shell {

class Rating : public engine::Component {
public:
    // By default the hooks go to the running scene's Tracking; tests pass recorders.
    Rating();

    // Shows or hides the popup; showing reports Rate_Show.
    void Show(bool value);
    // The "rate" button: hides, reports "Rated" and opens the store page.
    void Rate();
    // The "close" button: hides and reports "Close".
    void Close();

    engine::Node* popup = nullptr;
    std::string marketURL;

    // The system's link handler; false when it could not open the address.
    std::function<bool(std::string)> openUrl;
    std::function<void()> rateShown;
    std::function<void(std::string_view)> rateAction;

private:
    void SetShown(bool value);
    void Report(std::string_view action) const;
};

}  // namespace shell

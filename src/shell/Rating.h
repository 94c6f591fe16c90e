#pragma once
// The rate-the-game popup: opening it and each answer go to the analytics hooks, and "rate"
// opens the game's store page. The game offers it at good moments; a player who rated never
// sees it again, and one who closed it a few times is left alone too.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class PreferenceStore;
}

namespace shell {

class Rating : public engine::Component {
public:
    // By default the hooks go to the running scene's Tracking; tests pass recorders.
    Rating();

    // What the preference store keeps: whether the player rated, and how often they closed
    // the popup.
    static constexpr std::string_view kRatedKey = "rating_rated";
    static constexpr std::string_view kClosedKey = "rating_closed";

    // Shows or hides the popup; showing reports Rate_Show.
    void Show(bool value);
    // Shows the popup unless it is up already, the player rated, or they closed it
    // `maxCloses` times. Whether it showed.
    bool Offer();
    // The "rate" button: hides, reports "Rated" and opens the store page.
    void Rate();
    // The "close" button: hides and reports "Close".
    void Close();

    engine::Node* popup = nullptr;
    std::string marketURL;
    // Where the answers are kept; without one every offer shows.
    engine::PreferenceStore* preferences = nullptr;
    int32_t maxCloses = 3;

    // The system's link handler; false when it could not open the address.
    std::function<bool(std::string)> openUrl;
    std::function<void()> rateShown;
    std::function<void(std::string_view)> rateAction;

private:
    void SetShown(bool value);
    int32_t Stored(std::string_view key) const;
    void Store(std::string_view key, int32_t value) const;
    void Report(std::string_view action) const;
};

}  // namespace shell

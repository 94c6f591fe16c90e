#pragma once
// One card of the restaurants screen: the restaurant's place drawn small in its own look, its
// name, floors and idle income, where it stands (in view, open, finished, or what opens it)
// and the button that goes there. Cards are made when the screen opens and destroyed when it
// closes.

#include <functional>
#include <string>
#include <vector>

#include "app/LookArt.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "state/RestaurantChain.h"

namespace app {

class RestaurantCard : public engine::Component {
public:
    // Wired by the card's template.
    engine::Label* name = nullptr;
    engine::Label* floors = nullptr;
    engine::Label* idle = nullptr;
    engine::Label* state = nullptr;
    engine::Button* go = nullptr;
    engine::Picture* sky = nullptr;
    engine::Picture* room = nullptr;

    // A tap on the go button: the restaurant's index.
    std::function<void(int index)> goTo;

    // Writes the card of `entry`; `all` names the restaurant that opens it.
    void Show(const state::RestaurantEntry& entry, const std::vector<state::RestaurantEntry>& all,
              const LookArt& look);
    void Go();
    int Index() const { return index_; }

    // The card's state line.
    static std::string StateText(const state::RestaurantEntry& entry,
                                 const std::vector<state::RestaurantEntry>& all);

private:
    int index_ = -1;
};

}  // namespace app

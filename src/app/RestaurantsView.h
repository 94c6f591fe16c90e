#pragma once
// The restaurants screen of screens/Restaurants.json: a card a restaurant of the content (made
// from the file's "Card" each time the screen opens), and what every finished restaurant adds
// to the income of all. It reads the restaurants and goes to one through its Source, so it
// holds nothing of the game itself.

#include <filesystem>
#include <functional>
#include <vector>

#include "app/RestaurantCard.h"
#include "app/Screens.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/TextRedraw.h"
#include "state/RestaurantChain.h"

namespace app {

class RestaurantsView : public engine::Component, public engine::TextRedraw {
public:
    struct Source {
        std::function<std::vector<state::RestaurantEntry>()> entries;
        // What every restaurant earns times, and how many are finished.
        std::function<double()> lastingMultiplier;
        std::function<int()> finished;
        // What each finished restaurant multiplies by.
        double perFinished = 1.0;
        // Goes to an open restaurant; the screen has closed by then.
        std::function<void(int index)> switchTo;
    };

    static constexpr float kCardPitch = 158.0f;

    // Layer "Restaurants" at `index` of `popups` (negative: on top), hidden. `artDir` holds the
    // looks the cards draw the restaurants in.
    static RestaurantsView& Build(Screens& screens, engine::Node& popups, int index, Source source,
                                  std::filesystem::path artDir);

    void Show();
    void Close();
    void RedrawTexts() override;

    // Wired by the screen's file.
    engine::Node* popup = nullptr;
    engine::Label* lastingText = nullptr;
    engine::Node* cardsContent = nullptr;
    engine::Template cardPrefab;

    const std::vector<RestaurantCard*>& Cards() const { return cards_; }

private:
    void Fill();
    void WriteLasting();
    void RemoveCards();
    void GoTo(int index);

    Source source_;
    std::filesystem::path artDir_;
    std::vector<RestaurantCard*> cards_;
};

}  // namespace app

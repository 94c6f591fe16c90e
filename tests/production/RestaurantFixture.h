#pragma once
// The production chain with the game's own restaurant on top, from its screen file and view
// (the counter and the elevator side on its stage, the waiters, the cash pop-ups and the two
// made up front, the level, the indicators, the step-4 hint the elevator shares, a manager
// seat), income boosts whose multiplier the test sets, and the sounds written down.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "app/RestaurantView.h"
#include "engine/AudioClip.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "production/JumpCash.h"
#include "production/ObjectPool.h"
#include "production/RestaurantController.h"
#include "production/WaiterController.h"
#include "shell/SoundManager.h"
#include "state/IncomeBoosts.h"

class RestaurantFixture : public ProductionFixture {
protected:
    // The restaurant's markers, in its stage's units: the elevator side near the shaft on the
    // left, the counter on the right.
    static constexpr engine::Vec3 kElevatorSide = app::RestaurantView::kExploitedPoint;
    static constexpr engine::Vec3 kCounter = app::RestaurantView::kGatheringPoint;
    static constexpr float kPopUpSeconds = 1.0f;

    struct Boosts : state::IncomeBoosts {
        void Initialize() override {}
        int32_t TotalEffective() const override { return multiplier; }
        int32_t multiplier = 1;
    };

    RestaurantFixture() {
        BuildSounds();
        BuildRestaurant();
        game->restaurant = restaurant;
        game->boostManager = &boosts;
    }

    // ---- reading the restaurant

    production::WaiterController& Waiter(std::size_t index) {
        return *restaurant->waiterController.at(index);
    }

    bool AllResting() const {
        for (const production::WaiterController* waiter : restaurant->waiterController) {
            if (!waiter->isIdle) {
                return false;
            }
        }
        return true;
    }

    // Taps the counter and steps until every waiter rests again; the frames it took.
    int RunCycle() {
        restaurant->StartTransport();
        return StepUntil([this] { return AllResting(); });
    }

    double Cash() const { return database.cash; }
    double ElevatorStock() const { return elevator->Stock(); }

    // Pop-ups on show over the counter, newest last.
    std::vector<const engine::Node*> PopUps() const {
        std::vector<const engine::Node*> shown;
        for (int i = 0; i < popUpPlace->ChildCount(); ++i) {
            if (popUpPlace->Child(i)->IsShown()) {
                shown.push_back(popUpPlace->Child(i));
            }
        }
        return shown;
    }
    static std::string PopUpText(const engine::Node& view) {
        return view.GetComponent<production::JumpCash>()->cashText->Text();
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& played : audio.Effects()) {
            names.push_back(played.name);
        }
        return names;
    }

    Boosts boosts;
    engine::RecordingAudio audio;
    engine::Random looks{5};
    production::RestaurantController* restaurant = nullptr;
    managers::ManagerController* restaurantSeat = nullptr;
    engine::Node* waiters = nullptr;
    engine::Node* counter = nullptr;
    engine::Node* popUpPlace = nullptr;

private:
    void BuildSounds() {
        auto& sound = scene.Root().AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        for (const char* name : {"Collect", "Cash"}) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            clip->samples.assign(16, 0);
            sound.soundtrack.push_back({1.0f, std::move(clip)});
        }
    }

    void BuildRestaurant() {
        engine::Node& tower = *layout->top;
        restaurant = &app::RestaurantView::Build(
            screens, screens.Build("Restaurant", tower, layout->kitchens->IndexInParent()),
            *elevator, loop.Tasks(), clock, looks, {}, {}, &figures);
        EXPECT_EQ(screens.Error(), "");
        restaurantSeat = restaurant->managerController;
        waiters = restaurant->restaurantGroup;
        counter = restaurant->gatheringPoint;
        popUpPlace = restaurant->jumpCashPosition;
    }
};

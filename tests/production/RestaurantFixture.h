#pragma once
// The production chain with its restaurant on top: the counter and the elevator side as
// markers on the restaurant's stage, waiters made from a template with the shipped waiter
// figure and a carried-amount label, the cash pop-up template, the level label, indicators,
// the step-4 hint the elevator shares, a manager seat, income boosts whose multiplier the test
// sets, and the sounds written down.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "engine/AudioClip.h"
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
    static constexpr engine::Vec3 kElevatorSide{1.5f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kCounter{4.0f, 0.0f, 0.0f};
    static constexpr float kPopUpSeconds = 0.5f;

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
        engine::Node& view = scene.Find("/Tower")->AddChild("Restaurant", 0);
        view.position = {0.0f, 110.0f, 0.0f};
        restaurant = &view.AddComponent<production::RestaurantController>();
        restaurant->elevatorController = elevator;

        engine::Node& stage = view.AddChild("Stage");
        stage.scale = {kPixelsPerUnit, kPixelsPerUnit};
        stage.position = {-270.0f, 70.0f, 0.0f};
        counter = &stage.AddChild("Counter");
        counter->position = kCounter;
        restaurant->gatheringPoint = counter;
        restaurant->exploitedPoint = &stage.AddChild("ElevatorSide");
        restaurant->exploitedPoint->position = kElevatorSide;
        waiters = &stage.AddChild("Waiters");
        restaurant->restaurantGroup = waiters;
        restaurant->waiterPrefab = WaiterTemplate();

        popUpPlace = &view.AddChild("JumpCash");
        popUpPlace->position = {150.0f, -40.0f, 0.0f};
        restaurant->jumpCashPosition = popUpPlace;
        restaurant->jumpCashPrefab = PopUpTemplate();

        restaurant->levelText = &view.AddChild("Level").AddComponent<engine::Label>();
        for (std::size_t i = 0; i < restaurant->levelUp.size(); ++i) {
            engine::Node& indicator = view.AddChild("LevelUp" + std::to_string(i + 1));
            indicator.Hide();
            restaurant->levelUp[i] = &indicator;
        }
        // One hint for step 4: the elevator shows it, the counter's tap takes it away.
        restaurant->tutorial_4 = elevator->tutorial_4;

        restaurantSeat = &view.AddChild("Manager").AddComponent<managers::ManagerController>(
            loop.Tasks(), clock);
        restaurantSeat->boostController = &restaurant->boostController;
        restaurant->managerController = restaurantSeat;
    }

    engine::Template WaiterTemplate() {
        return engine::Template("Waiter", [this](engine::Node& view) {
            auto& waiter = view.AddComponent<production::WaiterController>(loop.Tasks());
            engine::Node& figure = view.AddChild("Figure");
            figure.scale = {1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit};
            waiter.animator =
                &figure.AddComponent<engine::SkeletonAnimation>(figures.Get("waiter"));
            waiter.animatorTransform = &figure;
            waiter.animator->Play(production::WaiterController::kRest);
            engine::Node& carried = view.AddChild("Carried");
            carried.position = {0.0f, -1.1f, 0.0f};
            carried.scale = figure.scale;
            waiter.cashText = &carried.AddComponent<engine::Label>();
        });
    }

    static engine::Template PopUpTemplate() {
        return engine::Template("JumpCash", [](engine::Node& view) {
            auto& popUp = view.AddComponent<production::JumpCash>();
            popUp.clipLength = kPopUpSeconds;
            popUp.cashText = &view.AddChild("Amount").AddComponent<engine::Label>();
        });
    }
};

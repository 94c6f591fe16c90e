#pragma once
// A headless game around the manager screens: the shipped balancing file and string table, a
// game manager that starts on the fixture's save record, floors, elevator and restaurant that
// are the real controllers but keep only their records and a chosen output (no workers), the
// game's manager seat on each, the manager screen with its cards, the sale dialog, the
// overview, the toast and the confirmation dialog made from their screen files by the game's own
// views, the sound on a recording output, and the game's ad object on deterministic networks. Game
// time and the fake wall clock move together; a restart saves the record, ends the game and starts
// it again on what was saved.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NoticeScreens.h"
#include "advertisement/AdsControl.h"
#include "advertisement/FacadeFixture.h"
#include "app/ManagerScreenView.h"
#include "app/ManagerSlotView.h"
#include "app/OverviewView.h"
#include "app/Screens.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "economy/GameUtilities.h"
#include "engine/AudioClip.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Template.h"
#include "engine/TimeText.h"
#include "localization/NOLTLocalization.h"
#include "managers/screens/ManagerItem.h"
#include "managers/screens/ManagerPopup.h"
#include "managers/screens/OverviewItem.h"
#include "managers/screens/OverviewPopup.h"
#include "managers/screens/SellManagerPopup.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "shell/Notification.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"
#include "state/GameManager.h"

namespace managers_test {

using economy::Experience;
using economy::Location;
using economy::ManagerSkill;
using economy::ManagerState;
using managers::ManagerController;
using managers::ManagerItem;
using managers::ManagerPopup;
using managers::OverviewItem;
using managers::OverviewPopup;
using managers::SellManagerPopup;
using state::ManagerProfile;

// What each kind of station counts when its seat starts it.
struct Starts {
    // Keyed by the record's floor number. An entry appears with the first start, so a floor that
    // was never started has no key here, not a key with zero.
    std::map<int32_t, int> floors;
    int elevator = 0;
    int restaurant = 0;
};

// The output the test chose for each station, read when a station is built from its record.
struct Outputs {
    // Keyed by floor number, counted from 0. A floor left out yields 0.0. A change made after
    // `Launch` reaches a station only when its `Initialize` runs again, for example through
    // `Restart`.
    std::map<int32_t, double> floors;
    double elevator = 0.0;
    double restaurant = 0.0;
};

// A floor that keeps its record and the chosen output; its seat counts the starts.
class TestFloor : public production::KitchenController {
public:
    // Both arguments are kept as references, so they must outlive the floor. The fixture passes
    // its own members and destroys the game before they go.
    TestFloor(const Outputs& outputs, Starts& starts) : outputs_(outputs), starts_(starts) {}

    // Replaces the base version without calling it, which is why no workers appear.
    // `managerController` must be wired before this runs, because the last line writes through it;
    // the kitchen template does that while building the node.
    void Initialize(state::KitchenData& data) override {
        kitchenData = &data;
        const auto chosen = outputs_.floors.find(data.floor);
        kitchenProperties.totalExtraction = chosen != outputs_.floors.end() ? chosen->second : 0.0;
        // The floor number is read when the seat calls back, not when the callback is set. The
        // captured `this` ties the callback to the floor, and both sit in the same node tree and
        // go together.
        managerController->managerAssign = [this] { ++starts_.floors[kitchenData->floor]; };
    }

private:
    const Outputs& outputs_;
    Starts& starts_;
};

class TestElevator : public production::ElevatorController {
public:
    TestElevator(engine::TaskScheduler& tasks, const Outputs& outputs, Starts& starts)
        : ElevatorController(tasks), outputs_(outputs), starts_(starts) {}

    void Initialize(state::ElevatorData& data,
                    const std::vector<state::KitchenStation*>& floors) override {
        // Pointers to the record and to the caller's list are kept, not copies. Floors added to
        // that list later are therefore visible to the elevator, and neither object may move or
        // end before it does.
        elevatorData = &data;
        kitchenController = &floors;
        elevatorProperties.transportation = outputs_.elevator;
        managerController->managerAssign = [this] { ++starts_.elevator; };
    }

private:
    const Outputs& outputs_;
    Starts& starts_;
};

class TestRestaurant : public production::RestaurantController {
public:
    TestRestaurant(const Outputs& outputs, Starts& starts) : outputs_(outputs), starts_(starts) {}

    // Follows the same pattern as the floor: no base call, the output is read once, and the seat
    // must already be attached.
    void Initialize(state::RestaurantData& data) override {
        restaurantData = &data;
        restaurantProperties.transportation = outputs_.restaurant;
        managerController->managerAssign = [this] { ++starts_.restaurant; };
    }

private:
    const Outputs& outputs_;
    Starts& starts_;
};

// Binary mode keeps the bytes as shipped, line endings included. A file that cannot be opened
// gives an empty string and no error, so a wrong path only shows up later in what the text is used
// for.
inline std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::string(KT_DEFAULT_CONTENT_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ManagerScreenFixture : public facade_test::FacadeFixture {
protected:
    // The faces of the hire and activate-all buttons.
    static constexpr const char* kEnabled = "ui/button_green";
    static constexpr const char* kDisabled = "ui/button_grey";

    ManagerScreenFixture() {
        run.Hold(scene);
        Ship(facade_test::GbConfig("a", R"("uselocal": true)"));
        test_.Content("localizations/string.txt", ReadShipped("localizations/string.txt"));
        Nolt::NOLTLocalization::setLanguage("en");
        // The balancing the screens' figures are worked out on, apart from the shipped tuning.
        auto loaded = economy::ConfigurationLoader::LoadFile(std::string(KT_FIXTURES_DIR) +
                                                             "/figures/balance.json");
        EXPECT_TRUE(loaded.value) << loaded.error;
        configuration = loaded.value.value_or(economy::Configuration{});
        database = state::NewDatabase(configuration, clock_.Now());
    }

    ~ManagerScreenFixture() override {
        EndGame();
        EndAds();
        run.Forget<engine::Scene>();
    }

    // Starts the ad object on networks with these settings (the default: every video loads
    // in a second and is watched to its end, the reward coming at 6 s of 10).
    void WakeAds(networks_test::NetworkSettings settings = networks_test::TestSettings()) {
        EndAds();
        run_.reset();
        run.Forget<Nolt::advertisement::networks::AdNetworks>();
        networks.reset();
        Start(std::move(settings));
        run_ = std::make_unique<Run>(clock_);
        adsNode_ = &scene.Root().AddChild("AdsControl");
        adsNode_->AddComponent<advertisement::AdsControl>(loop.Tasks()).Awake();
    }
    advertisement::AdsControl& Ads() { return *advertisement::AdsControl::Instance(); }
    // Waits for the rewarded video to load.
    void VideoReady() {
        Seconds(3);
        ASSERT_TRUE(Ads().GetRewardAvailable());
    }
    // Long enough for a whole video and its answer.
    void WatchVideo() { Seconds(12); }

    // ---- the save record, before Launch

    state::Restaurant& Current() { return database.restaurant[0]; }

    // `count` floors at level 1, each with the output chosen in `outputs`.
    void Floors(int32_t count) {
        // `count` is the total wanted, not the number to add: with two floors present, `Floors(5)`
        // adds floors 2, 3 and 4, and `Floors(1)` adds nothing. The size is read before the push,
        // so each new floor's number equals its index.
        while (static_cast<int32_t>(Current().kitchen.size()) < count) {
            state::KitchenData data;
            data.floor = static_cast<int32_t>(Current().kitchen.size());
            Current().kitchen.push_back(data);
        }
    }

    // Appends to what is there, so repeated calls add up and a step given twice is stored twice.
    void CompleteTutorial(std::initializer_list<int32_t> steps) {
        for (int32_t step : steps) {
            database.tutorialCompleted.push_back(step);
        }
    }

    // A manager already owned, added to the record before Launch; seated when `floor` is set
    // for a kitchen manager or `seated` for the others.
    ManagerProfile& Own(Location location, Experience experience, ManagerSkill skill,
                        double price = 0.0, bool seated = false, int32_t floor = 0) {
        // The values are stored as given; nothing checks that the floor exists or that the seat is
        // still free.
        ManagerProfile profile;
        profile.location = location;
        profile.experience = experience;
        profile.skill = skill;
        profile.price = price;
        profile.assign = seated;
        profile.kitchenFloor = floor;
        // Returns the stored profile, not the local one, because `CardOf` compares addresses.
        // `Restart` replaces the whole record, so after it the profile must be taken from
        // `Current()` again.
        return Current().profile.push_back(profile);
    }

    // ---- the game

    void Launch() {
        process.emplace(configuration);
        process->random = &random;
        game_ = &scene.Root().AddChild("Game");
        engine::Node& systems = game_->AddChild("Systems");
        hub = &systems.AddChild("GameManager").AddComponent<state::GameManager>();
        hub->configuration = &configuration;
        hub->process = &*process;
        hub->database = &database;
        BuildShell(systems);
        BuildStations(*game_);
        BuildScreens(*game_);
        EXPECT_EQ(screens.Error(), "");
        hub->Start();
        screen->Start();
    }

    // Saves as the game does, ends the game and starts it again on the saved record.
    void Restart() {
        const std::string saved = state::DatabaseJson::ToText(database);
        EndGame();
        auto read =
            state::DatabaseJson::FromText(saved, state::NewDatabase(configuration, clock_.Now()));
        ASSERT_TRUE(read.value) << read.error;
        database = std::move(*read.value);
        starts = Starts{};
        Launch();
    }

    void EndGame() {
        if (game_) {
            scene.Destroy(*game_);
            scene.FlushDestroyed();
            game_ = nullptr;
            notices_.reset();
            hub = nullptr;
            screen = nullptr;
            sale = nullptr;
            overview = nullptr;
            elevator = nullptr;
            restaurant = nullptr;
        }
    }

    // ---- what the player sees and does

    production::KitchenController& Floor(std::size_t index) {
        // The manager's list holds the stations under a more general type, hence the cast. An
        // index past the end throws, as does a station of another kind, so a wrong index fails
        // here and not further on.
        return dynamic_cast<production::KitchenController&>(*hub->kitchenController.at(index));
    }
    ManagerController& FloorSeat(std::size_t index) { return *Floor(index).managerController; }
    ManagerController& ElevatorSeat() { return *elevator->managerController; }
    ManagerController& RestaurantSeat() { return *restaurant->managerController; }

    // The cards shown under a list, top first.
    std::vector<ManagerItem*> Cards(const engine::Node* list) const {
        // Child order is the order on screen. Hidden cards and children that are not cards are
        // skipped, so this can be shorter than the child count and than `CardsMade()`.
        std::vector<ManagerItem*> cards;
        for (int i = 0; i < list->ChildCount(); ++i) {
            engine::Node* child = list->Child(i);
            auto* card = child->GetComponent<ManagerItem>();
            if (card && child->IsShown()) {
                cards.push_back(card);
            }
        }
        return cards;
    }
    std::vector<ManagerItem*> Seated() const { return Cards(screen->assignContent); }
    std::vector<ManagerItem*> Waiting() const { return Cards(screen->unassignContent); }
    // The card of `profile` in a list, or null.
    ManagerItem* CardOf(const engine::Node* list, const ManagerProfile& profile) const {
        // Compares addresses, not contents: two managers with equal skill, experience and price
        // still have separate cards. A hidden card counts as absent.
        for (ManagerItem* card : Cards(list)) {
            if (card->profile == &profile) {
                return card;
            }
        }
        return nullptr;
    }
    // Every card that exists in the scene, shown or not.
    std::size_t CardsMade() { return scene.Root().GetComponentsInChildren<ManagerItem>().size(); }

    double Cash() const { return database.cash; }
    // `SetCash` is given the change, not the new balance: going from 100 to 250 passes 150, and
    // going back passes -150. Needs a launched game.
    void SetCashTo(double cash) { hub->SetCash(cash - database.cash); }
    std::string PriceText() const { return screen->managerPriceText->Text(); }
    std::string HireFace() const { return screen->hireManagerButton->Sprite(); }
    static std::string Money(double amount) {
        return economy::GameUtilities::Currencies::Convert(amount);
    }

    static bool Shown(const engine::Node* node) { return node->IsShown(); }
    std::string Toast() const { return notices_->Toast(); }
    int Sounds(const std::string& name) const {
        int count = 0;
        for (const auto& effect : audio.Effects()) {
            count += effect.name == name ? 1 : 0;
        }
        return count;
    }
    bool Done(int32_t step) const { return hub->IsDoneTutorial(step); }

    // Returns a copy of the list, so rows added later do not appear in a result already taken.
    std::vector<OverviewItem*> Rows() const { return overview->overviewItem; }

    economy::Configuration configuration;
    std::optional<economy::GameProcess> process;
    engine::Random random{20240312};
    state::Database database;
    Outputs outputs;
    Starts starts;
    engine::RecordingAudio audio;
    engine::SkeletonLibrary figures{std::string(KT_DEFAULT_CONTENT_DIR) + "/animations"};
    app::Screens screens{std::string(KT_DEFAULT_CONTENT_DIR) + "/screens"};

    // The scene's nodes own these components. The pointers are null before `Launch` and again
    // after `EndGame`.
    state::GameManager* hub = nullptr;
    ManagerPopup* screen = nullptr;
    SellManagerPopup* sale = nullptr;
    OverviewPopup* overview = nullptr;
    production::ElevatorController* elevator = nullptr;
    production::RestaurantController* restaurant = nullptr;

private:
    void BuildShell(engine::Node& systems) {
        auto& notification = systems.AddChild("Notification").AddComponent<shell::Notification>();
        notices_.emplace(screens, *game_, *game_, notification);
        notification.Awake();

        auto& sound = systems.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        for (const char* name : {"Popup", "Paper", "Notification", "Boost"}) {
            sound.soundtrack.push_back({1.0f, std::make_shared<const engine::AudioClip>(
                                                  engine::AudioClip{name, 44100, {0}})});
        }
        systems.AddChild("Tracking").AddComponent<shell::Tracking>().Awake();
    }

    ManagerController& Seat(engine::Node& station, managers::BoostController& holder) {
        return app::ManagerSlotView::Build(station, "Manager", {},
                                           {loop.Tasks(), clock_, holder, {}, &figures}, &screens);
    }

    void BuildStations(engine::Node& parent) {
        engine::Node& kitchens = parent.AddChild("Kitchens");
        // This child is not a floor, so positions under `kitchens` are not floor numbers; use
        // `Floor()` to reach a floor.
        kitchens.AddChild("Street");
        hub->kitchenContent = &kitchens;
        // No floor is built here. The function runs each time the template is used, giving every
        // floor its own seat before `Initialize` needs one.
        hub->kitchenPrefab = engine::Template("Kitchen", [this](engine::Node& view) {
            auto& floor = view.AddComponent<TestFloor>(outputs, starts);
            floor.managerController = &Seat(view, floor.boostController);
        });

        engine::Node& shaft = parent.AddChild("Elevator");
        auto& lift = shaft.AddComponent<TestElevator>(loop.Tasks(), outputs, starts);
        lift.managerController = &Seat(shaft, lift.boostController);
        // The pointer is kept twice: the manager uses its copy, while the fixture's copy serves
        // the tests and the overview built later.
        elevator = &lift;
        hub->elevator = &lift;

        engine::Node& counter = parent.AddChild("Restaurant");
        auto& dining = counter.AddComponent<TestRestaurant>(outputs, starts);
        dining.managerController = &Seat(counter, dining.boostController);
        restaurant = &dining;
        hub->restaurant = &dining;
    }

    void BuildScreens(engine::Node& parent) {
        engine::Node& popups = screens.Build("Popups", parent);
        const app::ManagerScreenView::Parts parts =
            app::ManagerScreenView::Build(screens, popups, -1, *hub);
        screen = parts.screen;
        sale = parts.sale;
        overview = &app::OverviewView::Build(screens, popups, -1, *hub);
        overview->elevator = elevator;
        overview->restaurant = restaurant;
    }

    // Separate from `EndGame` because the ad node hangs on the scene root; only `WakeAds` and the
    // destructor call this.
    void EndAds() {
        if (adsNode_) {
            scene.Destroy(*adsNode_);
            scene.FlushDestroyed();
            adsNode_ = nullptr;
        }
    }

    engine::Node* game_ = nullptr;
    std::optional<NoticeScreens> notices_;
    engine::Node* adsNode_ = nullptr;
};

}  // namespace managers_test

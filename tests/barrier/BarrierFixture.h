#pragma once
// A headless game around the floor barrier: the shipped balancing file (tests may tweak their
// copy before the game starts), a game manager on the fixture's save record whose floors are
// plain stand-ins, the game's own barrier, toast and dialog from their screen files, the sound
// with a recording output, and the game's ad object on deterministic networks. Game time and the
// fake wall clock move together; a restart saves the record, ends the game and starts it again on
// what was saved.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NoticeScreens.h"
#include "advertisement/AdsControl.h"
#include "advertisement/FacadeFixture.h"
#include "app/BarrierView.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "barrier/BarrierController.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/AudioClip.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/TimeText.h"
#include "localization/NOLTLocalization.h"
#include "shell/Notification.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"
#include "state/GameManager.h"

namespace barrier_test {

using barrier::BarrierController;
using economy::BarrierState;

// A floor that only keeps its record: the barrier counts floors and nothing more.
class StandInFloor : public state::KitchenStation {
public:
    struct NoManager : state::ManagerSlot {
        bool HasManager() const override { return false; }
        state::ManagerProfile* Seated() const override { return nullptr; }
        void Assign(state::ManagerProfile&) override {}
    };

    void Initialize(state::KitchenData& data) override { kitchenData = &data; }
    double TotalExtraction() const override { return 0.0; }
    int32_t Level() const override { return kitchenData ? kitchenData->level : 0; }
    state::ManagerSlot& Manager() override { return slot; }
    double Stock() const override { return kitchenData->cash; }
    void SetCash(double cash) override { kitchenData->cash += cash; }
    void Tutorial_5() override {}

    state::KitchenData* kitchenData = nullptr;
    NoManager slot;
};

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, not an error.
inline std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::string(KT_DEFAULT_CONTENT_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BarrierFixture : public facade_test::FacadeFixture {
protected:
    static constexpr const char* kEnabled = "ui/button_green";
    static constexpr const char* kDisabled = "ui/button_grey";

    BarrierFixture() {
        run.Hold(scene);
        Ship(facade_test::GbConfig("a", R"("uselocal": true)"));
        test_.Content("localizations/string.txt", ReadShipped("localizations/string.txt"));
        Nolt::NOLTLocalization::setLanguage("en");
        // The balancing the barrier's figures are worked out on, apart from the shipped tuning.
        auto loaded = economy::ConfigurationLoader::LoadFile(std::string(KT_FIXTURES_DIR) +
                                                             "/figures/balance.json");
        EXPECT_TRUE(loaded.value) << loaded.error;
        configuration = loaded.value.value_or(economy::Configuration{});
        database = state::NewDatabase(configuration, clock_.Now());
    }

    ~BarrierFixture() override {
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

    // A record with `floors` floors and this barrier, before Launch.
    void Floors(int32_t floors) {
        state::Restaurant& restaurant = database.restaurant[0];
        // Only adds: floors already in the record stay, and a smaller number changes nothing.
        // Floor numbers start at zero, so five floors are numbered 0 to 4. No station is created
        // here, which is why FloorCount does not follow until the game is launched.
        while (static_cast<int32_t>(restaurant.kitchen.size()) < floors) {
            state::KitchenData data;
            data.floor = static_cast<int32_t>(restaurant.kitchen.size());
            restaurant.kitchen.push_back(data);
        }
    }
    void Barrier(BarrierState state, int32_t remaining, int32_t nextBarrierFloor) {
        // Replaces the whole barrier record, in the order state, seconds left, next barrier floor.
        database.restaurant[0].barrier = {state, remaining, nextBarrierFloor};
    }

    // Builds the game on `database` and runs the game manager's start.
    void Launch() {
        process.emplace(configuration);
        game_ = &scene.Root().AddChild("Game");
        engine::Node& systems = game_->AddChild("Systems");
        hub = &systems.AddChild("GameManager").AddComponent<state::GameManager>();
        hub->configuration = &configuration;
        hub->process = &*process;
        hub->database = &database;
        // The world's tower, whose street the game's own barrier hangs from.
        app::TowerLayout& layout = app::TowerLayout::Build(screens, *game_);
        hub->kitchenContent = layout.kitchens;
        hub->kitchenPrefab = engine::Template(
            "Floor", [](engine::Node& view) { view.AddComponent<StandInFloor>(); });

        auto& notification = systems.AddChild("Notification").AddComponent<shell::Notification>();
        notices_.emplace(screens, *game_, *game_, notification);
        notification.Awake();

        auto& sound = systems.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        sound.soundtrack.push_back({1.0f, std::make_shared<const engine::AudioClip>(
                                              engine::AudioClip{"Notification", 44100, {0}})});
        systems.AddChild("Tracking").AddComponent<shell::Tracking>().Awake();

        barrier = &app::BarrierView::Build(screens, layout, loop.Tasks(), clock_);
        EXPECT_EQ(screens.Error(), "");
        hub->barrier = barrier;
        hub->Start();
    }

    // Saves as the game does at a pause or quit, ends the game, lets `away` of wall time pass
    // (negative: the clock is set back) and starts again on the saved record.
    void Restart(std::chrono::seconds away) {
        database.restaurant[0].dateTime = engine::TimeText::Format(clock_.Now());
        const std::string saved = state::DatabaseJson::ToText(database);
        EndGame();
        clock_.Advance(away);
        auto read =
            state::DatabaseJson::FromText(saved, state::NewDatabase(configuration, clock_.Now()));
        ASSERT_TRUE(read.value) << read.error;
        database = std::move(*read.value);
        Launch();
    }

    void EndGame() {
        if (game_) {
            scene.Destroy(*game_);
            scene.FlushDestroyed();
            game_ = nullptr;
            notices_.reset();
            hub = nullptr;
            barrier = nullptr;
        }
    }

    // --- What the player sees --------------------------------------------------------------

    int32_t FloorCount() const { return static_cast<int32_t>(hub->kitchenController.size()); }
    const state::BarrierData& Record() const { return database.restaurant[0].barrier; }
    bool PurchaseShown() const { return barrier->general.barrierEnabled->IsShown(); }
    bool BarrierShown() const { return barrier->general.barrierDisable->IsShown(); }
    static bool Shown(const engine::Node* node) { return node->IsShownInHierarchy(); }
    static std::string Text(const engine::Label* label) { return label->Text(); }
    std::string Toast() const { return notices_->Toast(); }
    std::string Question() const { return notices_->Question(); }
    int NotificationSounds() const {
        int count = 0;
        for (const auto& effect : audio.Effects()) {
            count += effect.name == "Notification" ? 1 : 0;
        }
        return count;
    }
    void Answer(bool yes) {
        auto& notification = shell::Notification::Instance();
        yes ? notification.Apply() : notification.Cancel();
    }

    economy::Configuration configuration;
    std::optional<economy::GameProcess> process;
    state::Database database;
    engine::RecordingAudio audio;
    state::GameManager* hub = nullptr;
    BarrierController* barrier = nullptr;
    app::Screens screens{std::string(KT_DEFAULT_CONTENT_DIR) + "/screens"};

private:
    std::optional<NoticeScreens> notices_;

    void EndAds() {
        if (adsNode_) {
            scene.Destroy(*adsNode_);
            scene.FlushDestroyed();
            adsNode_ = nullptr;
        }
    }

    // Null means no game is up, which is what EndGame tests; the ad node below works the same way
    // for EndAds.
    engine::Node* game_ = nullptr;
    engine::Node* adsNode_ = nullptr;
};

}  // namespace barrier_test

/*
 * Sets up a complete game on a temporary folder and steps it frame by frame for the benchmarks.
 * The constructor makes the folder, loads the balancing, stores a prepared save, starts the scene
 * on it and plays the warm-up; the first step that fails leaves its reason in error_ and ends the
 * setup. Later calls go through game_, which stays null if setup stopped before the scene was
 * made, so the error has to be checked first. The query methods read the live scene tree and the
 * GameManager instance, not copies.
 */
#include "HeadlessGame.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>

#include "economy/ConfigurationLoader.h"
#include "engine/Node.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "state/GameManager.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// Counts the node itself plus its whole subtree, so a node with two leaf children gives 3.
int CountNodes(const engine::Node& node) {
    int count = 1;
    for (int i = 0; i < node.ChildCount(); ++i) {
        count += CountNodes(*node.Child(i));
    }
    return count;
}

// A station without a slot counts as unmanaged.
bool Managed(const managers::ManagerController* slot) {
    return slot && slot->hasManager;
}

}  // namespace

HeadlessGame::HeadlessGame(FullTowerSave::Shape shape, double warmUpSeconds) {
    std::string pattern = (fs::temp_directory_path() / "kt-bench-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "no temporary data folder";
        return;
    }
    // mkdtemp has replaced the X characters in the pattern with the real name. The folder is
    // recorded only on success, and the destructor relies on that to know whether there is
    // anything to remove.
    folder_ = pattern;
    const auto loaded =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    if (!loaded.value) {
        error_ = "the shipped balancing does not load: " + loaded.error;
        return;
    }
    // The save is stamped with the same clock the game is given below, so the two agree on the
    // time.
    const state::Database save = FullTowerSave::Make(*loaded.value, clock_.Now(), shape);
    if (!FullTowerSave::Store(folder_, *loaded.value, save)) {
        error_ = "the prepared save cannot be stored";
        return;
    }

    app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder_), "en"};
    options.headlessAds = true;
    options.adSeed = 7;
    options.randomSeed = 11;
    options.loadingSeconds = 0.0f;
    options.autosaveSeconds = 1e9;  // a save in the middle of a timed stretch is not a frame
    game_ = std::make_unique<app::GameScene>(options, clock_, audio_);
    if (!game_->Start()) {
        error_ = game_->Error();
        return;
    }
    // A game that fell back to another save would still run, so both the outcome and the floor
    // count are compared. A shape with more floors than the balancing allows also ends here,
    // because Make cuts it.
    if (game_->LoadReport().outcome != state::DataManager::LoadOutcome::Loaded ||
        static_cast<int>(game_->Data().database.restaurant[0].kitchen.size()) != shape.floors) {
        error_ = "the prepared save was not the one loaded";
        return;
    }
    // Taken before the warm-up, so money earned during those seconds counts in Earned.
    startCash_ = game_->Data().database.cash;
    game_->Loop().Time().SetFixedStep(kFrame);
    Play(warmUpSeconds);
}

HeadlessGame::~HeadlessGame() {
    // The game runs on files in the folder, so it is destroyed before they are removed.
    game_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

void HeadlessGame::Play(double seconds) {
    // Part frames round up: 0.02 s is 1.2 frames and plays 2. The small subtraction keeps a
    // quotient that lands a hair above a whole number from adding a frame, so 30 s stays 1800.
    const auto frames = static_cast<uint64_t>(std::ceil(seconds / kFrame - 1e-9));
    for (uint64_t i = 0; i < frames; ++i) {
        Frame();
    }
}

// Stops at the first idle worker or unmanaged station. A scene without cooks or waiters passes the
// two loops, since there is nobody to find idle.
bool HeadlessGame::AllWorking() const {
    const engine::Node& root = game_->Scene().Root();
    for (const auto* cook : root.GetComponentsInChildren<production::TransporterController>()) {
        if (cook->isIdle) {
            return false;
        }
    }
    for (const auto* waiter : root.GetComponentsInChildren<production::WaiterController>()) {
        if (waiter->isIdle) {
            return false;
        }
    }
    const auto& game = state::GameManager::Instance();
    for (const state::KitchenStation* floor : game.kitchenController) {
        if (!Managed(static_cast<const production::KitchenController*>(floor)->managerController)) {
            return false;
        }
    }
    // The elevator and restaurant pointers may be null, which the return below counts as not
    // working.
    const auto* elevator = static_cast<const production::ElevatorController*>(game.elevator);
    const auto* restaurant = static_cast<const production::RestaurantController*>(game.restaurant);
    return elevator && restaurant && elevator->transporting &&
           Managed(elevator->managerController) && Managed(restaurant->managerController);
}

bool HeadlessGame::Earned() const {
    return game_->Data().database.cash > startCash_;
}

int HeadlessGame::Cooks() const {
    return static_cast<int>(
        game_->Scene().Root().GetComponentsInChildren<production::TransporterController>().size());
}

int HeadlessGame::Waiters() const {
    return static_cast<int>(
        game_->Scene().Root().GetComponentsInChildren<production::WaiterController>().size());
}

int HeadlessGame::NodeCount() const {
    return CountNodes(game_->Scene().Root());
}

}  // namespace bench

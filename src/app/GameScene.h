#pragma once
// The whole game as one scene: loads the balancing file and the save, builds every screen
// and wires the components the way a scene editor would, then runs frame by frame. The same
// scene runs in the window and headless (tests, tools); the window only adds drawing, input
// and sound on top.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "app/CashFeedbackView.h"
#include "app/Screens.h"
#include "economy/AmountNotation.h"
#include "economy/Configuration.h"
#include "economy/GameProcess.h"
#include "engine/AudioOutput.h"
#include "engine/Clock.h"
#include "engine/GameLoop.h"
#include "engine/Paths.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/WebClient.h"
#include "services/DesktopHost.h"
#include "services/NOLTContext.h"
#include "services/ServerSettings.h"
#include "shell/PlayerSettings.h"
#include "state/DataManager.h"
#include "state/RestaurantChain.h"

namespace Nolt {
class NoltAbout;
}
namespace advertisement {
class AdsControl;
}
namespace barrier {
class BarrierController;
}
namespace localization {
class MainScreenString;
}
namespace managers {
class ManagerPopup;
class OverviewPopup;
}  // namespace managers
namespace production {
class ElevatorController;
class RestaurantController;
}  // namespace production
namespace rewards {
class BoostManager;
class GetFreeCoin;
class Inventory;
class OfflinePopup;
class ShopManager;
}  // namespace rewards
namespace state {
class GameManager;
}
namespace shell {
class Loading;
class Notification;
class Rating;
class SettingPopup;
class SoundManager;
}  // namespace shell

namespace app {

class AdOverlay;
class RestaurantMarks;
class RestaurantsView;

struct GameOptions {
    GameOptions() = default;
    explicit GameOptions(engine::Paths where, std::string lang = {})
        : paths(std::move(where)), language(std::move(lang)) {}

    engine::Paths paths = engine::Paths::FromEnvironment();
    // "en" or "zh" for this run; empty: the language chosen in the settings, else the system's.
    std::string language;
    double autosaveSeconds = 30.0;  // game time between autosaves
    // What the desktop lends the framework's host: the clipboard and the system's link
    // handler. Left empty headless, where sharing and mail links only log.
    std::function<bool(std::string)> setClipboard;
    std::function<bool(std::string)> openUrl;
    // Reads the clipboard's text, for a pasted save; empty headless.
    std::function<std::optional<std::string>()> getClipboard;
    // The configuration server and the time service, over what the data folder's settings
    // file says.
    Nolt::ServerSettings::Overrides servers;
    // Runs without a window watch their ads through the headless presenter, so they end
    // without a player; otherwise the ad overlay draws them and waits for the player.
    bool headlessAds = false;
    // Set: the ad networks draw from this seed with fixed load times (tests). Unset: live.
    std::optional<uint64_t> adSeed;
    // Seconds the loading screen stays at least; 0 skips it (tests, tools, scripts).
    float loadingSeconds = 0.0f;
    // Set: this start goes on from another restaurant of the same run to restaurant N, so the
    // loading screen (when there is one) is a passage to it rather than the launch's.
    std::optional<int> arrivingAt;
    // Set: the game's random sources (manager draws, and looks such as coin scatter) start
    // from this seed, so a run can be repeated. Unset: a fresh seed each run.
    std::optional<uint64_t> randomSeed;
    // Set: the balancing file played instead of the content folder's (the designer's tool).
    std::filesystem::path balanceFile;
    // The screen files are looked at about once a second, and a changed layout shows at once.
    bool watchScreens = false;
};

class GameScene {
public:
    // `clock` and `audio` must outlive the scene.
    GameScene(GameOptions options, const engine::Clock& clock, engine::AudioOutput& audio);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Loads the balancing file, opens the data folder and wakes the framework; then builds
    // the rest and starts the game, or with a loading screen shows that and leaves the rest
    // to the next frames behind it. False with `Error()` saying why when the game cannot run
    // at all (a broken balancing file, a data folder that cannot be used).
    bool Start();
    // The game has started: built, its save loaded, the loading screen gone.
    bool Playing() const { return playing_; }
    const std::string& Error() const { return error_; }

    // One frame after `realSeconds` of real time.
    void Step(double realSeconds);

    // The window's lifecycle: the background saves and stops game time; quitting saves.
    void SendToBackground();
    void ReturnToForeground();
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    // A pasted save was stored, or another restaurant is to be played: whoever runs the game
    // starts it again (after the frame) to play the save as stored.
    bool RestartRequested() const { return restartRequested_; }

    // Saves, with restaurant `index` in view and the cash of the one left parked in its
    // record, and asks for the restart that plays it (RestartRequested). The restaurant
    // returned to pays what it earned while away through the offline popup. False, with the
    // game playing on, when that restaurant is not open or is the one in view, or the save
    // could not be written.
    bool SwitchRestaurant(int index);
    // The restaurant a switch asked for, until the restart plays it.
    std::optional<int> SwitchingTo() const { return switchingTo_; }
    // The restaurants of this game, once it has started.
    const state::RestaurantChain* Restaurants() const { return chain_ ? &*chain_ : nullptr; }
    // The quit's save was due and could not be written: the play since the last good save
    // is lost.
    bool QuitSaveFailed() const { return quitSaveFailed_; }

    // Escape: while a full-screen ad is up, closes it once its close button shows and does
    // nothing before; else closes the topmost popup, or on the bare main screen quits.
    void BackKey();

    engine::Scene& Scene() { return scene_; }
    engine::GameLoop& Loop() { return loop_; }
    const state::DataManager::LoadReport& LoadReport() const { return loadReport_; }
    // Where a damaged preference store was moved at this start; empty when it was not.
    const std::filesystem::path& StoreKeptAside() const { return storeKeptAside_; }
    state::DataManager& Data() { return *data_; }
    Nolt::advertisement::networks::AdNetworks& Ads() { return *adNetworks_; }
    // The declared screens, read at the start.
    app::Screens& DeclaredScreens() { return *screens_; }

private:
    bool LoadConfiguration();
    bool ReadScreens();
    // A screen that failed to build or bind stops the start; true while none has.
    bool ScreensHold();
    bool OpenPreferences();
    void StartHost();
    // `reasonId` names what could not be opened ("nobrowser", "nomail"); the toast's text
    // is that id, or with "copied" after it the id saying the address is on the clipboard.
    void ShowUnopenedAddress(std::string_view reasonId, std::string address);
    void StartAds();
    void StartFramework();
    void BuildSystems();
    // Builds the next part of the scene; true once every part is built.
    bool BuildNextPart();
    void BuildEffects();
    void BuildMusic();
    void BuildWorld();
    void BuildHud();
    void BuildSettings();
    void SwitchLanguage(const std::string& code);
    void BuildConfirm();
    void BuildStations(engine::Node& tower, engine::Node& restaurant, engine::Node& kitchens);
    void BuildUpgradePanels();
    void BuildManagerScreens();
    void BuildBoosts();
    void BuildRewards();
    void BuildShop();
    void BuildRestaurants();
    void BuildRating();
    void BuildToast();
    void BuildAdOverlay();
    void BuildLoading();
    void ShowAsPassage(shell::Loading& loading, engine::Node& launch, engine::Node& passage,
                       engine::Label& name, int index);
    void KeepLoadingOnTop();
    // Reads the save and starts every component: the moment the game's clock starts.
    void StartGame();
    void StartRestaurant(state::GameManager& game);
    void FollowFinishedRestaurants(state::GameManager& game);
    // Dresses the world as the restaurant in view, once the save says which it is.
    void ShowRestaurantInView();
    // Starts the game where the loading screen lifts, or at once without one.
    void HandOver();
    // The game's own steps into and out of the background.
    void PauseGame();
    void ResumeGame();
    void ShowLoadOutcome();
    bool AdTakesBackKey();

    GameOptions options_;
    const engine::Clock& clock_;
    engine::AudioOutput& audio_;
    std::string error_;

    // The balancing file as read, and the figures of the restaurant in view that every
    // component holds (the same until the save says which restaurant that is).
    economy::Configuration fileConfiguration_;
    std::optional<economy::Configuration> configuration_;
    std::optional<economy::GameProcess> process_;
    std::optional<app::Screens> screens_;
    // Two sources, so that what only looks different never shifts the draws that change the
    // game.
    engine::Random gameRandom_{0};
    engine::Random looksRandom_{0};
    std::unique_ptr<engine::PreferenceStore> preferences_;
    std::optional<shell::PlayerSettings> playerSettings_;
    // Every amount of this game is written in the player's notation.
    // Made once the settings say whom to trust.
    std::optional<engine::WebClient> web_;
    std::optional<Nolt::DesktopHost> host_;
    std::optional<Nolt::NOLTContext> nolt_;

    // The loop outlives the scene, and the ad networks sit between the two: every component
    // holding an ad object (the overlay among them) goes before the networks, and the networks
    // go while the loop's clock and tasks they run on still exist. The loop is made before the
    // scene but only keeps a reference to it.
    engine::GameLoop loop_{scene_};
    std::optional<Nolt::advertisement::networks::AdNetworks> adNetworks_;
    std::optional<Nolt::advertisement::AdvertContext> adContext_;
    // This run's context, on the log of the one it is made in. It holds the parts above and
    // owns the ad managers and the framework state the run makes, so they go after the scene's
    // ad objects and before the networks.
    engine::RunContext run_;
    engine::Scene scene_;

    state::DataManager* data_ = nullptr;
    shell::Notification* notification_ = nullptr;
    shell::SettingPopup* settings_ = nullptr;
    Nolt::NoltAbout* about_ = nullptr;  // built after the settings, which open it
    managers::OverviewPopup* overview_ = nullptr;
    shell::SoundManager* sound_ = nullptr;
    engine::Node* popups_ = nullptr;  // the layer every popup screen hangs in
    engine::Node* loadingScreen_ = nullptr;
    std::size_t builtParts_ = 0;
    std::size_t partCount_ = 0;  // known once the first part is built
    localization::MainScreenString* mainScreen_ = nullptr;
    AdOverlay* adOverlay_ = nullptr;
    RestaurantMarks* restaurantMarks_ = nullptr;
    RestaurantsView* restaurants_ = nullptr;
    // The restaurant's name on the sign over the roof.
    engine::Label* signName_ = nullptr;
    production::ElevatorController* elevator_ = nullptr;
    production::RestaurantController* restaurant_ = nullptr;
    CashFeedbackView::Parts coins_;
    barrier::BarrierController* barrier_ = nullptr;
    managers::ManagerPopup* managerScreen_ = nullptr;
    rewards::BoostManager* boostManager_ = nullptr;
    rewards::Inventory* inventory_ = nullptr;
    rewards::OfflinePopup* offline_ = nullptr;
    rewards::GetFreeCoin* freeDiamonds_ = nullptr;
    rewards::ShopManager* shop_ = nullptr;
    shell::Rating* rating_ = nullptr;
    // The system's link handler, or a stand-in that logs where there is none.
    std::function<bool(std::string)> openUrl_;
    advertisement::AdsControl* adsControl_ = nullptr;
    state::DataManager::LoadReport loadReport_;
    std::filesystem::path storeKeptAside_;
    std::optional<state::RestaurantChain> chain_;
    bool openedAtStart_ = false;
    int playedFinished_ = 0;  // the finished restaurants the figures in play count
    bool started_ = false;
    bool playing_ = false;
    bool quitRequested_ = false;
    bool restartRequested_ = false;
    std::optional<int> switchingTo_;
    bool quitSaveFailed_ = false;
};

}  // namespace app

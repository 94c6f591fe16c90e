#include "app/GameScene.h"

#include <fmt/format.h>

#include <utility>

#include "advertisement/AdsControl.h"
#include "advertisement/NOLTManager.h"
#include "advertisement/networks/NetworkSettingsLoader.h"
#include "app/AboutView.h"
#include "app/AdOverlay.h"
#include "app/BarrierView.h"
#include "app/BoostView.h"
#include "app/BottomBarView.h"
#include "app/CashFeedbackView.h"
#include "app/ElevatorView.h"
#include "app/FreeDiamondsView.h"
#include "app/KitchenFloorView.h"
#include "app/Layout.h"
#include "app/LookArt.h"
#include "app/ManagerScreenView.h"
#include "app/OfflinePopupView.h"
#include "app/OverviewView.h"
#include "app/RatingView.h"
#include "app/RestaurantMarks.h"
#include "app/RestaurantView.h"
#include "app/RestaurantsView.h"
#include "app/SettingsView.h"
#include "app/ShopView.h"
#include "app/SystemNodes.h"
#include "app/ToastPlacement.h"
#include "app/TowerLayout.h"
#include "app/UpgradePanelView.h"
#include "app/WarningView.h"
#include "app/Widgets.h"
#include "barrier/BarrierController.h"
#include "economy/ConfigurationLoader.h"
#include "economy/RestaurantConfiguration.h"
#include "economy/Rounding.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextRedraw.h"
#include "localization/Caption.h"
#include "localization/MainScreenString.h"
#include "localization/NOLTLocalization.h"
#include "managers/screens/ManagerPopup.h"
#include "managers/screens/OverviewPopup.h"
#include "production/BottleneckMarks.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/ObjectPool.h"
#include "production/RestaurantController.h"
#include "rewards/BoostManager.h"
#include "rewards/GetFreeCoin.h"
#include "rewards/Inventory.h"
#include "rewards/OfflinePopup.h"
#include "rewards/ShopManager.h"
#include "shell/Loading.h"
#include "shell/NoltAbout.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/Rating.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"
#include "shell/SoundSynth.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::Node;
using Nolt::advertisement::networks::AdView;

constexpr const char* kPreferencesFile = "preferences.db";
constexpr float kEffectVolume = 0.8f;
constexpr float kMusicVolume = 0.45f;
constexpr const char* kRestaurantOpened = "restaurantopened";

// Also handed as a function to SettingPopup and AdOverlay, so they look up texts the same way as
// the labels built here.
std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

}  // namespace

GameScene::GameScene(GameOptions options, const engine::Clock& clock, engine::AudioOutput& audio)
    : options_(std::move(options)), clock_(clock), audio_(audio) {
    run_.Hold<const engine::Clock>(clock_);
    run_.Hold(scene_);
    const uint64_t seed = options_.randomSeed.value_or(engine::Random::FreshSeed());
    gameRandom_.Seed(seed);
    looksRandom_.Seed(seed ^ 0x9E3779B97F4A7C15ull);
}

// The scene stops being the running one as it is taken down, as the other parts stay.
GameScene::~GameScene() {
    run_.Forget<engine::Scene>();
}

bool GameScene::Start() {
    if (started_) {
        return true;
    }
    if (!LoadConfiguration() || !ReadScreens() || !OpenPreferences()) {
        return false;
    }
    playerSettings_.emplace(preferences_.get());
    playerSettings_->Load();
    run_.Hold(playerSettings_->Notation());
    run_.Hold(nolt_.emplace(options_.paths, preferences_.get()));
    run_.Hold(nolt_->localization);
    StartHost();
    nolt_->servers = Nolt::ServerSettings::Load(options_.paths);
    nolt_->servers.Apply(options_.servers);
    web_.emplace(
        engine::WebClient::Limits{},
        engine::WebClient::Trust{nolt_->servers.caBundle, nolt_->servers.redirectsToOtherHosts});
    nolt_->web = &*web_;
    loop_.SetWebClient(&*web_);
    // The command line's language for this run, else the one the player chose last.
    if (!options_.language.empty()) {
        Nolt::NOLTLocalization::setLanguage(options_.language);
    } else if (!playerSettings_->Language().empty()) {
        Nolt::NOLTLocalization::setLanguage(playerSettings_->Language());
    }
    StartAds();
    StartFramework();
    BuildSystems();
    // The framework wakes first: the loading screen and the game's components ask it for ads.
    adsControl_->Awake();
    started_ = true;
    if (options_.loadingSeconds > 0.0f) {
        // The rest is built behind the loading screen, a part a frame.
        BuildLoading();
        return true;
    }
    while (!BuildNextPart()) {
    }
    if (!ScreensHold()) {
        return false;
    }
    HandOver();
    return true;
}

void GameScene::Step(double realSeconds) {
    loop_.Step(realSeconds);
    if (options_.watchScreens && screens_) {
        screens_->Watch(realSeconds);
    }
}

// The parts of the game scene in the order they are built; each one is a frame's work at most
// behind the loading screen.
bool GameScene::BuildNextPart() {
    static constexpr void (GameScene::*kParts[])() = {
        &GameScene::BuildEffects,       &GameScene::BuildMusic,          &GameScene::BuildWorld,
        &GameScene::BuildHud,           &GameScene::BuildSettings,       &GameScene::BuildConfirm,
        &GameScene::BuildUpgradePanels, &GameScene::BuildManagerScreens, &GameScene::BuildBoosts,
        &GameScene::BuildRewards,       &GameScene::BuildShop,           &GameScene::BuildRating,
        &GameScene::BuildToast,         &GameScene::BuildAdOverlay,
    };
    partCount_ = std::size(kParts);
    if (builtParts_ < std::size(kParts) && screens_->Error().empty()) {
        (this->*kParts[builtParts_++])();
        KeepLoadingOnTop();
    }
    return builtParts_ == std::size(kParts) || !screens_->Error().empty();
}

// The screens the scene declares in content/screens, read before anything is built so that a
// broken file stops the start at once.
bool GameScene::ReadScreens() {
    screens_.emplace(options_.paths.ContentDir() / "screens");
    if (!screens_->ReadAll()) {
        error_ = screens_->Error();
        return false;
    }
    return true;
}

bool GameScene::ScreensHold() {
    if (screens_->Error().empty()) {
        return true;
    }
    error_ = screens_->Error();
    return false;
}

bool GameScene::LoadConfiguration() {
    const auto file = options_.balanceFile.empty() ? options_.paths.ContentFile("balance.json")
                                                   : std::optional(options_.balanceFile);
    auto loaded = economy::ConfigurationLoader::LoadFile(file.value_or("balance.json"));
    if (!loaded.value) {
        error_ = loaded.error;
        return false;
    }
    fileConfiguration_ = *loaded.value;
    configuration_ = std::move(*loaded.value);
    process_.emplace(*configuration_);
    process_->random = &gameRandom_;
    return true;
}

bool GameScene::OpenPreferences() {
    const auto file = options_.paths.DataFile(kPreferencesFile);
    if (!file) {
        error_ =
            fmt::format("the data folder {} cannot be used", options_.paths.DataDir().string());
        return false;
    }
    engine::PreferenceStore::OpenFailure failure = engine::PreferenceStore::OpenFailure::None;
    preferences_ = engine::PreferenceStore::Open(*file, &failure);
    // A damaged store holds nothing the game can read: it is kept aside for whoever wants to
    // look into it, and a new one starts in its place.
    if (!preferences_ && failure == engine::PreferenceStore::OpenFailure::Damaged) {
        if (auto aside = engine::PreferenceStore::KeepAside(*file, clock_.Now())) {
            engine::Log::Current().Warning(
                fmt::format("The preference store {} is damaged; it is kept as {} and a new one "
                            "starts",
                            file->string(), aside->string()));
            storeKeptAside_ = std::move(*aside);
            preferences_ = engine::PreferenceStore::Open(*file);
        }
    }
    if (!preferences_) {
        error_ = fmt::format("the preference store {} cannot be opened", file->string());
        return false;
    }
    return true;
}

void GameScene::StartHost() {
    Nolt::DesktopHost::Callbacks callbacks;
    callbacks.setClipboard = options_.setClipboard ? options_.setClipboard : [](std::string) {
        engine::Log::Current().Info("Host: no clipboard here; nothing copied");
        return false;
    };
    openUrl_ = options_.openUrl ? options_.openUrl : [](std::string url) {
        engine::Log::Current().Info("Host: no link handler here; not opened: " + url);
        return false;
    };
    callbacks.openUrl = openUrl_;
    callbacks.showUnopenedMail = [this](std::string address) {
        ShowUnopenedAddress("nomail", std::move(address));
    };
    callbacks.showToast = [this](std::string) { notification_->Warning(Text("sharecopied")); };
    callbacks.quit = [this] { Quit(); };
    host_.emplace(options_.paths, clock_, std::move(callbacks));
    nolt_->host = &*host_;
}

// Where the system opens no browser or mail program, the player gets the address to use by
// hand: on the clipboard when there is one, and in a toast either way.
void GameScene::ShowUnopenedAddress(std::string_view reasonId, std::string address) {
    const bool copied = options_.setClipboard && options_.setClipboard(address);
    const std::string id = std::string(reasonId) + (copied ? "copied" : "");
    notification_->Warning(Text(id) + "\n" + address);
}

void GameScene::StartAds() {
    namespace ads = Nolt::advertisement::networks;
    const auto file = options_.paths.ContentFile(ads::NetworkSettingsLoader::kFileName);
    ads::NetworkSettings settings = ads::NetworkSettingsLoader::LoadOrDefaults(
        file.value_or(std::string(ads::NetworkSettingsLoader::kFileName)));
    const auto mode = options_.adSeed
                          ? ads::NetworkSimulation::Options::Deterministic(*options_.adSeed)
                          : ads::NetworkSimulation::Options::Live();
    run_.Hold(adNetworks_.emplace(loop_.Tasks(), std::move(settings), mode));
}

// The placements' context for this run; AdsControl starts the framework itself when it wakes,
// and the ad managers and the framework state are made in the run context as it does.
void GameScene::StartFramework() {
    run_.Hold(adContext_.emplace());
    adContext_->networks = &*adNetworks_;
    adContext_->clock = &clock_;
}

void GameScene::BuildSystems() {
    Node& systems = scene_.Root().AddChild(SystemNodes::kSystems);
    data_ = &systems.AddChild(SystemNodes::kDataManager).AddComponent<state::DataManager>();
    data_->configuration = &*configuration_;
    data_->preferences = preferences_.get();
    data_->clock = &clock_;
    data_->autosaveInterval = options_.autosaveSeconds;

    auto& game = systems.AddChild(SystemNodes::kGameManager).AddComponent<state::GameManager>();
    game.configuration = &*configuration_;
    game.process = &*process_;
    // A quit keeps what is on its way: food in the workers' hands, earnings not collected yet.
    data_->addInTransit = [&game, this](state::Database& stored) {
        game.AddFoodInTransit(stored);
        if (offline_) {
            offline_->KeepUnpaid(stored);
        }
    };

    sound_ = &systems.AddChild(SystemNodes::kSoundManager).AddComponent<shell::SoundManager>();
    sound_->audio = &audio_;
    sound_->musicVolume = kMusicVolume;
    sound_->playerSettings = &*playerSettings_;

    systems.AddChild(SystemNodes::kObjectPool).AddComponent<production::ObjectPool>();
    notification_ =
        &systems.AddChild(SystemNodes::kNotification).AddComponent<shell::Notification>();
    systems.AddChild(SystemNodes::kTracking).AddComponent<shell::Tracking>();
    adsControl_ = &systems.AddChild(SystemNodes::kAdsControl)
                       .AddComponent<advertisement::AdsControl>(loop_.Tasks());
    adsControl_->notice = [this](std::string_view id) {
        notification_->WarningWithSound(Text(id));
    };
}

// Making the sounds takes longer than building any screen.
void GameScene::BuildEffects() {
    for (engine::AudioClip& clip : shell::SoundSynth::Effects()) {
        sound_->soundtrack.push_back(
            {kEffectVolume, std::make_shared<const engine::AudioClip>(std::move(clip))});
    }
}

void GameScene::BuildMusic() {
    sound_->music = std::make_shared<const engine::AudioClip>(shell::SoundSynth::Music());
}

void GameScene::BuildWorld() {
    // The world lies under the HUD and scrolls; its content is the tower from the sky down to
    // the street, hung from an anchor at the content's top edge so it can grow downwards. The
    // floors go in directly after the kitchens' first child, the street below them.
    TowerLayout& layout = TowerLayout::Build(*screens_, scene_.Root(), &signName_);
    if (!layout.top) {
        return;
    }
    // The dining room goes in above the kitchens.
    Node& restaurant = screens_->Build("Restaurant", *layout.top, layout.kitchens->IndexInParent());
    auto& game = state::GameManager::Instance();
    barrier_ = &BarrierView::Build(*screens_, layout, loop_.Tasks(), clock_);
    game.barrier = barrier_;
    layout.Arrange();
    layout.GetNode().AddComponent<engine::ScrollView>().content = layout.content;
    BuildStations(*layout.top, restaurant, *layout.kitchens);
}

void GameScene::BuildStations(Node& tower, Node& restaurant, Node& kitchens) {
    auto& game = state::GameManager::Instance();
    game.kitchenContent = &kitchens;
    game.kitchenPrefab = KitchenFloorView::Template(
        *screens_, loop_.Tasks(), clock_, &UpgradePanelView::ShowKitchenPopup,
        [this](production::KitchenController& floor) { managerScreen_->Show(floor); });
    // The shaft goes in after the floors' container, so it draws over the floors.
    elevator_ = &ElevatorView::Build(*screens_, tower, kitchens, loop_.Tasks(), clock_, {},
                                     [this] { managerScreen_->Show(*elevator_); });
    game.elevator = elevator_;
    restaurant_ =
        &RestaurantView::Build(*screens_, restaurant, *elevator_, loop_.Tasks(), clock_,
                               looksRandom_, {}, [this] { managerScreen_->Show(*restaurant_); });
    game.restaurant = restaurant_;

    // The mark on the stage that holds the chain back; floors carry their own.
    auto& marks = scene_.Find(SystemNodes::Path())
                      ->AddChild(SystemNodes::kBottleneck)
                      .AddComponent<production::BottleneckMarks>(game);
    marks.elevatorMark = elevator_->bottleneckMark;
    marks.restaurantMark = restaurant_->bottleneckMark;
    marks.Follow();
}

void GameScene::BuildHud() {
    Node& hud = screens_->Build("HUD", scene_.Root());
    auto& game = state::GameManager::Instance();
    auto& captions = hud.AddComponent<localization::MainScreenString>();
    captions.quit = [this] { Quit(); };
    mainScreen_ = &captions;
    // The chain's marks: the lasting multiplier here, the restaurants button on the bar.
    auto& marks = hud.AddComponent<RestaurantMarks>();
    marks.buttonShown = [this] { return chain_ && chain_->ButtonShown(); };
    marks.lastingMultiplier = [this] { return chain_ ? chain_->LastingMultiplier() : 1.0; };
    restaurantMarks_ = &marks;
    screens_->Bind(hud, ScreenBindings()
                            .Field("cashTitle", captions.m_cashTitle)
                            .Field("cash", game.mainScreenCash)
                            .Field("diamondTitle", captions.m_diamondTitle)
                            .Field("diamond", game.mainScreenDiamond)
                            .Field("idleTitle", captions.m_idlecashTitle)
                            .Field("idle", game.idleCashText)
                            .Field("lastingBadge", marks.lastingBadge)
                            .Field("lasting", marks.lastingText));
    // Bound once the screens its buttons open are built.
    screens_->Build("BottomBar", scene_.Root());
}

void GameScene::BuildSettings() {
    SettingsView::Hooks hooks;
    hooks.save.text = Text;
    hooks.save.toast = [this](std::string text) { notification_->Warning(std::move(text)); };
    hooks.save.setClipboard = options_.setClipboard;
    hooks.save.getClipboard = options_.getClipboard;
    hooks.save.restart = [this] { restartRequested_ = true; };
    hooks.switchLanguage = [this](const std::string& code) { SwitchLanguage(code); };
    hooks.textsChanged = [this] { engine::TextRedraw::Broadcast(scene_.Root()); };
    hooks.openAbout = [this] {
        if (about_) {
            AboutView::Open(*about_);
        }
    };
    popups_ = &screens_->Build("Popups", scene_.Root());
    settings_ = &SettingsView::Build(*screens_, *popups_, *sound_, *data_, *playerSettings_,
                                     std::move(hooks));
}

// Every text on screen in the new language at once: the captions by their ids, then whatever
// the components compose.
void GameScene::SwitchLanguage(const std::string& code) {
    if (Nolt::NOLTLocalization::switchLanguage(code)) {
        localization::Caption::RecaptionAll(scene_.Root());
        engine::TextRedraw::Broadcast(scene_.Root());
    }
}

void GameScene::BuildConfirm() {
    WarningView::BuildConfirm(*screens_, *popups_, *notification_);
}

void GameScene::BuildManagerScreens() {
    auto& game = state::GameManager::Instance();
    const int at = Widgets::BelowConfirm(*popups_);
    const ManagerScreenView::Parts parts = ManagerScreenView::Build(*screens_, *popups_, at, game);
    managerScreen_ = parts.screen;
    managerScreen_->elevator = elevator_;
    managerScreen_->restaurant = restaurant_;
    auto& overview = OverviewView::Build(*screens_, *popups_, at + 2, game);
    overview.elevator = elevator_;
    overview.restaurant = restaurant_;
    overview_ = &overview;
}

void GameScene::BuildUpgradePanels() {
    auto& game = state::GameManager::Instance();
    UpgradePanelView::BuildKitchenPopup(*popups_, game, &*screens_);
    // These two hook themselves to their station's upgrade button.
    UpgradePanelView::BuildElevatorPopup(*popups_, game, *elevator_, &*screens_);
    UpgradePanelView::BuildRestaurantPopup(*popups_, game, *restaurant_, &*screens_);
}

void GameScene::BuildBoosts() {
    const BoostView::Parts parts =
        BoostView::Build(*screens_, scene_, loop_.Tasks(), clock_, *configuration_,
                         [this] { shop_->ShowPopup(true); });
    boostManager_ = parts.boostManager;
    inventory_ = parts.inventory;
}

void GameScene::BuildRewards() {
    offline_ = &OfflinePopupView::Build(*screens_, *popups_, clock_);
    // Coins fly over the popups, under the toast and the ads, to the cash on the HUD.
    coins_ = CashFeedbackView::Build(scene_.Root(), scene_.Find(screens_->Path("HUD", "Cash/Icon")),
                                     loop_.Tasks(), looksRandom_);
    OfflinePopupView::BuildCoins(*offline_, *coins_.coinLayer, *coins_.target, loop_.Tasks(),
                                 looksRandom_);
    // The boosts take the time away off first; the offline earnings follow from what is left.
    offline_->Follow(*boostManager_);

    auto& game = state::GameManager::Instance();
    freeDiamonds_ = &FreeDiamondsView::Build(*screens_, *popups_, loop_.Tasks(), clock_, *web_,
                                             game, nolt_->servers.TimeUrl());
}

void GameScene::BuildShop() {
    ShopView::Hooks hooks;
    // Bought cash flies to the shop's own cash display, which shows while the shop is open.
    hooks.coinItemPool = coins_.emitter;
    hooks.openFreeDiamonds = [this] { freeDiamonds_->ShowPopup(true); };
    shop_ = &ShopView::Build(*screens_, scene_, *configuration_, std::move(hooks));
    BuildRestaurants();
    BottomBarView::Parts bar;
    bar.openSettings = [this] { settings_->Show(true); };
    bar.openOverview = [this] { overview_->Show(); };
    bar.boosts = boostManager_;
    bar.mainScreen = mainScreen_;
    bar.freeDiamonds = freeDiamonds_;
    bar.shop = shop_;
    bar.openRestaurants = [this] { restaurants_->Show(); };
    bar.restaurants = restaurantMarks_;
    BottomBarView::Bind(*screens_, *scene_.Find(screens_->Path("BottomBar")), bar);
    about_ = &AboutView::Build(*screens_, scene_, openUrl_);
    about_->showUnopened = [this](std::string address) {
        ShowUnopenedAddress("nobrowser", std::move(address));
    };
    notification_->notEnoughCashPopup = &WarningView::Build(
        *screens_, *popups_, Widgets::BelowConfirm(*popups_), [this] { shop_->ShowPopup(true); });
}

// The restaurants screen reads the chain of the game that started; a card's button switches.
void GameScene::BuildRestaurants() {
    RestaurantsView::Source source;
    source.entries = [this] {
        return chain_ ? chain_->Entries() : std::vector<state::RestaurantEntry>();
    };
    source.lastingMultiplier = [this] { return chain_ ? chain_->LastingMultiplier() : 1.0; };
    source.finished = [this] { return chain_ ? chain_->Finished() : 0; };
    source.perFinished = fileConfiguration_.lastingMultiplier;
    source.switchTo = [this](int index) { SwitchRestaurant(index); };
    restaurants_ = &RestaurantsView::Build(*screens_, *popups_, Widgets::BelowConfirm(*popups_),
                                           std::move(source), options_.paths.ContentDir() / "art");
}

// Offered when the player has just acknowledged a cleared barrier, a good moment to ask.
void GameScene::BuildRating() {
    rating_ = &RatingView::Build(*screens_, *popups_, Widgets::BelowConfirm(*popups_),
                                 [this](std::string url) { return host_->OpenWebAddress(url); });
    rating_->preferences = preferences_.get();
    barrier_->onBarrierCleared = [this] { rating_->Offer(); };
}

void GameScene::BuildToast() {
    Node& toast = WarningView::BuildToast(*screens_, scene_.Root(), *notification_);
    auto& placement = toast.AddComponent<ToastPlacement>();
    placement.popups = popups_;
    placement.mainScreenY = toast.position.y;
    placement.underPopupsY = Layout::kToastUnderPopupsY;
    // The player hears once that saves fail, and the toast stays until one is written.
    data_->onSavesFailing.Add([this](bool failing) {
        if (failing) {
            notification_->Hold(Text("savefailed"));
        } else {
            notification_->Release();
        }
    });
}

// Over everything else, the toast included: an ad covers the game until it is closed.
void GameScene::BuildAdOverlay() {
    adOverlay_ = &AdOverlay::Build(*screens_, scene_.Root(), Text);
    if (!options_.headlessAds) {
        adOverlay_->PresentFor(*adNetworks_);
    }
}

void GameScene::BuildLoading() {
    // Over everything, swallowing clicks, until the game is built and the screen has shown
    // long enough.
    Node& screen = screens_->Build("Loading", scene_.Root());
    screen.AddComponent<engine::Panel>(Widgets::kInk).blocksInput = true;
    auto& loading = screen.AddComponent<shell::Loading>(loop_.Tasks());
    loading.loadingTime = options_.loadingSeconds;
    Node* launch = nullptr;
    Node* passage = nullptr;
    engine::Label* passageName = nullptr;
    screens_->Bind(screen, ScreenBindings()
                               .Field("title", loading.m_title)
                               .Field("subtitle", loading.m_subTitle)
                               .Field("progressFill", loading.progressFill)
                               .Field("progress", loading.progressText)
                               .Field("launch", launch)
                               .Field("passage", passage)
                               .Field("passageName", passageName));
    if (options_.arrivingAt && launch && passage && passageName) {
        ShowAsPassage(loading, *launch, *passage, *passageName, *options_.arrivingAt);
    }
    loading.loadStep = [this] { return BuildNextPart(); };
    loading.loadAdIfNot = [](std::string_view name) {
        Nolt::NOLTManager::loadAdvertmentIfNot(name);
    };
    loading.activate = [this] {
        if (!ScreensHold()) {
            engine::Log::Current().Error(error_);
            quitRequested_ = true;
            return;
        }
        scene_.Destroy(*loadingScreen_);
        loadingScreen_ = nullptr;
        HandOver();
    };
    loadingScreen_ = &screen;
    loading.Start();
}

// Going to another restaurant is no launch: the screen shows the place the player goes to, in
// its look and with its name on the sign, and lifts as soon as the game is built there.
void GameScene::ShowAsPassage(shell::Loading& loading, Node& launch, Node& passage,
                              engine::Label& name, int index) {
    const std::vector<economy::RestaurantSection>& restaurants = configuration_->restaurants;
    if (index < 0 || static_cast<std::size_t>(index) >= restaurants.size()) {
        return;
    }
    const economy::RestaurantSection& arriving = restaurants[static_cast<std::size_t>(index)];
    loading.loadingTime = 0.0f;
    loading.titleId.clear();
    loading.subTitleId.clear();
    loading.built = [this] {
        return partCount_ > 0 ? static_cast<float>(builtParts_) / static_cast<float>(partCount_)
                              : 0.0f;
    };
    launch.Hide();
    passage.Show();
    LookArt(options_.paths.ContentDir() / "art", arriving.look).Dress(passage);
    if (!arriving.name.empty()) {
        localization::Caption::On(name, arriving.name);
    }
}

// The parts built behind the loading screen go under it, so it hides them and keeps their
// buttons from the player's taps.
void GameScene::KeepLoadingOnTop() {
    if (loadingScreen_) {
        loadingScreen_->SetIndex(scene_.Root().ChildCount() - 1);
    }
}

void GameScene::StartGame() {
    notification_->Awake();
    auto& tracking = shell::Tracking::Instance();
    tracking.Awake();

    loadReport_ = data_->LoadDatabase();
    if (!loadReport_.problem.empty()) {
        engine::Log::Current().Warning("Save: " + loadReport_.problem);
    }
    ShowRestaurantInView();
    auto& game = state::GameManager::Instance();
    game.database = &data_->database;
    StartRestaurant(game);
    // A restaurant played after another may have been saved under a smaller lasting
    // multiplier: its idle income is worked out again on the figures it plays with now.
    game.recomputeIdleCash = !loadReport_.mends.empty() || data_->database.restaurant.size() > 1;
    inventory_->Start(data_->database.item);
    game.Start();
    managerScreen_->Start();
    shell::SoundManager::Instance().Start(data_->database.soundSetting);
    tracking.Start(*preferences_);
    // The free diamonds, the shop and every screen's captions.
    engine::Lifecycle::BroadcastStart(scene_.Root());
    playing_ = true;
}

// The world stands in the place of the restaurant the save has in view: its look's art, and
// its name on the sign. Floors built from here on are made in that look.
void GameScene::ShowRestaurantInView() {
    const std::vector<economy::RestaurantSection>& restaurants = configuration_->restaurants;
    const auto target = static_cast<std::size_t>(data_->database.targetRestaurant);
    if (target >= restaurants.size()) {
        return;
    }
    screens_->SetLook(LookArt(options_.paths.ContentDir() / "art", restaurants[target].look),
                      scene_.Root());
    if (signName_ && !restaurants[target].name.empty()) {
        localization::Caption::On(*signName_, restaurants[target].name);
    }
}

// The game starts when the loading screen lifts, so none of its time passes under the screen,
// and the notice about the save comes after, where the player sees it.
void GameScene::HandOver() {
    StartGame();
    // The window went down while the game was loading.
    if (loop_.Time().Paused()) {
        PauseGame();
    }
    ShowLoadOutcome();
}

void GameScene::ShowLoadOutcome() {
    if (!storeKeptAside_.empty()) {
        notification_->Warning(Text("storekeptaside") + "\n" + storeKeptAside_.string());
    } else if (!loadReport_.messageId.empty()) {
        notification_->Warning(Text(loadReport_.messageId));
    } else if (openedAtStart_) {
        notification_->Warning(Text(kRestaurantOpened));
    }
}

// The scene plays the restaurant in view on its own figures. A save whose last floor was
// bought before the chain existed opens the next restaurant here.
void GameScene::StartRestaurant(state::GameManager& game) {
    chain_.emplace(data_->database, fileConfiguration_);
    playedFinished_ = chain_->Finished();
    economy::RestaurantConfiguration::Apply(*configuration_, fileConfiguration_,
                                            data_->database.targetRestaurant, playedFinished_);
    openedAtStart_ = chain_->OpenNextIfFinished(clock_.Now());
    game.onKitchenUnlocked.Add([this, &game] {
        if (chain_->OpenNextIfFinished(clock_.Now())) {
            notification_->Warning(Text(kRestaurantOpened));
        }
        FollowFinishedRestaurants(game);
    });
}

// The restaurant just finished earns the lasting multiplier it added at once: its stations
// work their figures out again as an upgrade does, and so does the idle income.
void GameScene::FollowFinishedRestaurants(state::GameManager& game) {
    const int finished = chain_->Finished();
    if (finished == playedFinished_) {
        return;
    }
    const double gained =
        economy::RestaurantConfiguration::LastingMultiplier(fileConfiguration_, finished) /
        economy::RestaurantConfiguration::LastingMultiplier(fileConfiguration_, playedFinished_);
    playedFinished_ = finished;
    economy::RestaurantConfiguration::Apply(*configuration_, fileConfiguration_,
                                            data_->database.targetRestaurant, finished);
    // Every income is multiplied, the restaurants away too: their cards say so at once, and
    // each works its own out exactly when it is played again.
    auto& restaurants = data_->database.restaurant;
    for (std::size_t i = 0; i < restaurants.size(); ++i) {
        if (static_cast<int>(i) != data_->database.targetRestaurant) {
            restaurants[i].idleCash =
                economy::Rounding::RoundEven(restaurants[i].idleCash * gained);
        }
    }
    for (state::KitchenStation* floor : game.kitchenController) {
        if (auto* kitchen = dynamic_cast<production::KitchenController*>(floor)) {
            kitchen->Upgrade();
        }
    }
    elevator_->Upgrade();
    restaurant_->Upgrade();
    game.IdleCashCompute();
}

bool GameScene::SwitchRestaurant(int index) {
    if (!playing_ || restartRequested_ || quitRequested_ || !chain_ ||
        !chain_->CanSwitchTo(index)) {
        return false;
    }
    // The switch is made on the copy the save stores, after the food in the workers' hands
    // and the unpaid lump sums have gone into the restaurant left: one write holds both, so a
    // crash leaves the one or the other.
    const bool stored =
        data_->SaveForRestart([this, index](state::Database& record, engine::WallTime stamp) {
            return state::RestaurantChain(record, fileConfiguration_).Switch(index, stamp);
        });
    if (!stored) {
        engine::Log::Current().Warning(
            fmt::format("GameScene: restaurant {} not opened, the save was not written", index));
        return false;
    }
    restartRequested_ = true;
    switchingTo_ = index;
    return true;
}

// While the game loads only the loading screen's time stands still; the game's own moments
// come when it starts.
void GameScene::SendToBackground() {
    if (!started_ || loop_.Time().Paused()) {
        return;
    }
    if (playing_) {
        PauseGame();
    }
    loop_.Time().SetPaused(true);
}

void GameScene::ReturnToForeground() {
    if (!started_ || !loop_.Time().Paused()) {
        return;
    }
    loop_.Time().SetPaused(false);
    if (playing_) {
        ResumeGame();
    }
}

void GameScene::PauseGame() {
    data_->OnPause();
    engine::Lifecycle::BroadcastBackground(scene_.Root());
}

void GameScene::ResumeGame() {
    data_->OnResume();
    engine::Lifecycle::BroadcastForeground(scene_.Root());
}

// Quitting while the game loads writes nothing: the save has not even been read.
void GameScene::Quit() {
    if (playing_ && !quitRequested_) {
        quitSaveFailed_ = !data_->OnQuit();
    }
    quitRequested_ = true;
}

void GameScene::BackKey() {
    if (!playing_ || AdTakesBackKey()) {
        return;
    }
    if (notification_->confirmPopup && notification_->confirmPopup->IsShown()) {
        notification_->Cancel();
        return;
    }
    if (shell::Popup::BackKey(scene_.Root())) {
        return;
    }
    mainScreen_->OnBackKey();
}

// A full-screen ad keeps the back key from the game, wherever it is presented.
bool GameScene::AdTakesBackKey() {
    // The overlay is asked first; the headless ads matter only when it has not used the key.
    if (adOverlay_->BackKey()) {
        return true;
    }
    for (const std::shared_ptr<AdView>& view : adNetworks_->Headless().OnScreen()) {
        if (view->IsFullScreen() && view->IsOpen()) {
            // A copy keeps the view alive through Close, which may drop it from the list that the
            // loop's reference points into. Returning at once also avoids stepping on through a
            // list that has changed.
            const std::shared_ptr<AdView> open = view;
            open->Close();
            return true;
        }
    }
    return false;
}

}  // namespace app

// The shop, the about panel and the share buttons as the player meets them: opened from the
// bottom bar and the settings screen, driven by clicks on the scene's paths.

#include "Declared.h"
#include "app/ShopView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NoticeScreens.h"
#include "TempFolder.h"
#include "advertisement/NOLTManager.h"
#include "app/AboutView.h"
#include "app/BottomBarView.h"
#include "app/Screens.h"
#include "app/SettingsView.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "localization/LabelStrings.h"
#include "localization/NOLTLocalization.h"
#include "rewards/Inventory.h"
#include "rewards/ShopManager.h"
#include "services/NOLTContext.h"
#include "services/RecordingHost.h"
#include "shell/NoltAbout.h"
#include "shell/Notification.h"
#include "shell/PlayerSettings.h"
#include "shell/SoundManager.h"
#include "state/DataManager.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace {

using engine::Node;
using Nolt::HostArgument;
using testing::ElementsAre;

// Runs the real screens over a fixed clock, a temporary folder and a recording host, so clicks
// change an in-memory save that the tests can read back. The fixture's constructor assembles the
// systems, bottom bar, settings and notices. A test may then edit the database before Build() adds
// the shop and about panel and starts the components, which take up the save as it stands at that
// moment. After that a test clicks paths and compares label texts, visibility, scroll offsets,
// database fields or recorded host calls.
const std::string kSections = Declared("Shop", "Window/List/Content/Sections");

class ShopViewTest : public ::testing::Test {
protected:
    ShopViewTest() {
        auto loaded =
            economy::ConfigurationLoader::LoadFile(KT_DEFAULT_CONTENT_DIR "/balance.json");
        EXPECT_TRUE(loaded.value) << loaded.error;
        // Google Test's ASSERT macros cannot be used in a constructor, so a failed load is
        // reported by the EXPECT above and a default configuration lets the setup run on.
        configuration = loaded.value.value_or(economy::Configuration{});
        database = state::NewDatabase(configuration, clock.Now());
        // The recorder is attached before any screen exists, so share and mail requests end up in
        // host.Calls() for the last test to compare.
        nolt.host = &host;

        // The scene's shape as the game builds it around these screens.
        Node& root = scene.Root();
        Node& systems = root.AddChild("Systems");
        game = &systems.AddChild("GameManager").AddComponent<state::GameManager>();
        game->configuration = &configuration;
        game->process = &process;
        game->database = &database;
        auto& notification = systems.AddChild("Notification").AddComponent<shell::Notification>();
        bar = &screens.Build("BottomBar", root);
        Node& popups = root.AddChild("Popups");
        auto& sound = systems.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        auto& data = systems.AddChild("DataManager").AddComponent<state::DataManager>();
        app::SettingsView::Hooks hooks;
        hooks.save.text = [](std::string_view id) { return Nolt::NOLTLocalization::getString(id); };
        // Reads the about member at the moment of the click. It is still null here and is set in
        // Build(), so capturing its present value would leave the hook with a null pointer.
        hooks.openAbout = [this] { app::AboutView::Open(*about); };
        app::SettingsView::Build(screens, popups, sound, data, settings, std::move(hooks));
        // Held in an optional because it needs nodes and a component that are created in this
        // constructor body, too late for a member initialiser.
        notices.emplace(screens, root, popups, notification);
        EXPECT_EQ(screens.Error(), "");
        auto& inventory = root.AddChild("Inventory").AddComponent<rewards::Inventory>();
        inventory.Start(database.item);
    }

    // Builds both screens and starts the game on the save as the test left it.
    void Build() {
        shop = &app::ShopView::Build(screens, scene, configuration,
                                     {nullptr, nullptr, [this] { ++free; }});
        // Must follow the shop's construction: the bar is handed the pointer, which is null until
        // then.
        app::BottomBarView::Bind(screens, *bar, {.shop = shop});
        EXPECT_EQ(screens.Error(), "");
        // Takes the place of a browser: each address is kept in opened, and the true result tells
        // the panel that opening it worked.
        about = &app::AboutView::Build(scene, [this](std::string url) {
            opened.push_back(url);
            return true;
        });
        game->Start();
        shop->Start();
        // Walks the whole tree, including the screens from the constructor, so it has to come
        // after the last screen is built; captions added later would stay unstarted.
        for (auto* captions : scene.Root().GetComponentsInChildren<localization::LabelStrings>()) {
            captions->Start();
        }
        Frames(1);
    }

    // Advances the loop in steps of a quarter second, so Frames(4) is one second of game time. The
    // count must not be negative, as the unsigned cast would turn -1 into 2^64 - 1 frames.
    void Frames(int count) { loop.RunFixedFrames(static_cast<uint64_t>(count), 0.25); }

    // A missing path marks the test as failed and names the path, then the root stands in so that
    // callers still get a valid reference and the remaining checks can run.
    Node& At(const std::string& path) {
        Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : scene.Root();
    }
    bool Shown(const std::string& path) { return At(path).IsShownInHierarchy(); }
    // A node without a label yields a marker text, so the comparison fails with a readable message
    // and no null pointer is followed.
    std::string TextAt(const std::string& path) {
        const auto* label = At(path).GetComponent<engine::Label>();
        return label ? label->Text() : "(no label)";
    }
    // False when the node has no button, otherwise the button's own answer. True does not prove an
    // effect: the real-money buttons return it too and change nothing, so tests check the outcome
    // separately.
    bool Click(const std::string& path) {
        auto* button = At(path).GetComponent<engine::Button>();
        return button && button->Click();
    }
    engine::ScrollView& List() {
        return *At(Declared("Shop", "Window/List")).GetComponent<engine::ScrollView>();
    }
    // How far below the list's top edge a section's heading sits on screen.
    float BelowListTop(const std::string& section) {
        // A node's position is taken as its centre and y grows downward, so half the height is
        // subtracted to reach the top edge. A list centred at 400 with height 600 starts at 100,
        // and a section at 130 gives 30.
        const Node& list = At(Declared("Shop", "Window/List"));
        return At(kSections + "/" + section).WorldPosition().y -
               (list.WorldPosition().y - list.size.y / 2);
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    TempFolder folder{"kt-shopview"};
    Nolt::NOLTContext nolt{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), nullptr};
    Nolt::RecordingHost host;
    // A fixed instant gives the new save the same starting time on every run.
    engine::FakeClock clock{engine::WallTime(std::chrono::seconds(1'800'000'000))};
    economy::Configuration configuration;
    economy::GameProcess process{configuration};
    state::Database database;
    shell::PlayerSettings settings;
    app::Screens screens = app::Screens::Shipped();
    std::optional<NoticeScreens> notices;
    // Declared after the configuration, process and database that the game manager points to.
    // Members are destroyed in reverse order, so those outlive the scene's components.
    engine::Scene scene;
    engine::RunContext run{quiet, nolt, nolt.localization, scene};
    engine::GameLoop loop{scene};
    // Borrowed pointers into the scene. The constructor sets game and bar, while shop and about
    // stay null until Build() has run.
    state::GameManager* game = nullptr;
    Node* bar = nullptr;
    rewards::ShopManager* shop = nullptr;
    Nolt::NoltAbout* about = nullptr;
    std::vector<std::string> opened;
    int free = 0;
};

TEST_F(ShopViewTest, TheBarButtonOpensTheShopWithItsFourSections) {
    Build();
    EXPECT_FALSE(Shown(Declared("Shop")));
    EXPECT_TRUE(Click(Declared("BottomBar", "Shop")));
    EXPECT_TRUE(Shown(Declared("Shop")));
    // The shop has to precede the confirmation dialog among its siblings, because a purchase
    // raises that dialog while the shop is still open.
    EXPECT_LT(At(Declared("Shop")).IndexInParent(), At(Declared("Confirm")).IndexInParent());

    // The amounts 50 and 20 are what a new save holds under the loaded balance, as this test
    // leaves the database untouched. Editing balance.json can therefore change the expected texts.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {Declared("BottomBar", "Shop/Title"), "Shop"},
        {Declared("Shop", "Window/Title"), "Shop"},
        {Declared("Shop", "Window/Cash/Title"), "Cash"},
        {Declared("Shop", "Window/Cash/Value"), "50"},
        {Declared("Shop", "Window/Diamond/Title"), "Diamonds"},
        {Declared("Shop", "Window/Diamond/Value"), "20"},
        {Declared("Shop", "Window/CoinsTab/Caption"), "Cash"},
        {Declared("Shop", "Window/PacksTab/Caption"), "Packs"},
        {Declared("Shop", "Window/List/Content/Sections/Coins/Heading/Title"), "Cash"},
        {Declared("Shop", "Window/List/Content/Sections/Coins/Coin2/Value"), "10K"},
        {Declared("Shop", "Window/List/Content/Sections/Coins/Coin2/Buy/Price"), "80"},
        {Declared("Shop", "Window/List/Content/Sections/Boosts/Heading/Title"), "Boost"},
        {Declared("Shop", "Window/List/Content/Sections/Boosts/Boost1/Title"), "1 hour"},
        {Declared("Shop", "Window/List/Content/Sections/Boosts/Boost1/Value"), "+1h"},
        {Declared("Shop", "Window/List/Content/Sections/Boosts/Boost6/Title"), "12 hours"},
        {Declared("Shop", "Window/List/Content/Sections/Boosts/Boost6/Value"), "+12h"},
        {Declared("Shop", "Window/List/Content/Sections/Diamonds/Heading/Title"), "Diamonds"},
        {Declared("Shop", "Window/List/Content/Sections/Diamonds/Free/Title"), "Free"},
        {Declared("Shop", "Window/List/Content/Sections/Diamonds/Free/Get/Caption"), "Get"},
        {Declared("Shop", "Window/List/Content/Sections/Diamonds/Diamond1/Value"), "+100"},
        {Declared("Shop", "Window/List/Content/Sections/Diamonds/Diamond1/Buy/Price"), "$0.99"},
        {Declared("Shop", "Window/List/Content/Sections/Packs/Heading/Title"), "Packs"},
        {Declared("Shop", "Window/List/Content/Sections/Packs/Pack1/Name"), "Online Pack"},
        {Declared("Shop", "Window/List/Content/Sections/Packs/Pack1/Multiplier/Value"), "x2"},
        {Declared("Shop", "Window/List/Content/Sections/Packs/Pack1/Buy/Price"), "$4.99"},
        {Declared("Shop", "Window/List/Content/Sections/Packs/Pack2/Name"), "Offline Pack"},
    };
    for (const auto& [path, text] : texts) {
        EXPECT_EQ(TextAt(path), text) << path;
    }

    // The click reaches the counting callback given in Build(), and a count of exactly 1 also
    // rules out a double call.
    EXPECT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Diamonds/Free/Get")));
    EXPECT_EQ(free, 1);
    EXPECT_TRUE(Click(Declared("Shop", "Window/Close")));
    EXPECT_FALSE(Shown(Declared("Shop")));
}

TEST_F(ShopViewTest, CardsBuyThroughTheDialogAndTheBarFollows) {
    // Set before Build() so that the components start on these amounts. 200 diamonds cover both
    // purchases below: 150 for the boost and 10 for the coins leave 40.
    database.diamond = 200;
    database.cash = 0;
    Build();
    Click(Declared("BottomBar", "Shop"));
    EXPECT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Boosts/Boost4/Buy")));
    EXPECT_TRUE(Shown(Declared("Confirm")));
    EXPECT_EQ(TextAt(Declared("Confirm", "Window/Text")), "Buy this for 150 diamonds?");
    // Confirms through the notification component itself instead of clicking the dialog's button;
    // the purchase is checked after this call.
    shell::Notification::Instance().Apply();
    // The list must hold this single entry, whose first number is twelve hours in seconds: 12 *
    // 3600 = 43200.
    EXPECT_THAT(database.item, ElementsAre(state::Item{12 * 3600, 2, 1}));
    EXPECT_EQ(TextAt(Declared("Shop", "Window/Diamond/Value")), "50");

    EXPECT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Coins/Coin1/Buy")));
    shell::Notification::Instance().Apply();
    EXPECT_EQ(TextAt(Declared("Shop", "Window/Diamond/Value")), "40");
    EXPECT_EQ(TextAt(Declared("Shop", "Window/Cash/Value")),
              "1K");  // an instant amount, no coin pool here

    // The real-money buttons are there and do nothing.
    EXPECT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Packs/Pack1/Buy")));
    EXPECT_TRUE(Click(Declared("Shop", "Window/List/Content/Sections/Diamonds/Diamond3/Buy")));
    // Also shows that the second Apply() closed the earlier dialog, since it would otherwise still
    // be visible here.
    EXPECT_FALSE(Shown(Declared("Confirm")));
    EXPECT_EQ(database.diamond, 40);
}

TEST_F(ShopViewTest, SectionButtonsBringTheirSectionUnderTheListTop) {
    Build();
    Click(Declared("BottomBar", "Shop"));
    EXPECT_EQ(List().Offset().y, 0.0f);
    EXPECT_TRUE(Click(Declared("Shop", "Window/BoostsTab")));
    // The offset comes from float sums, hence the tolerant comparison. The same 30 is expected for
    // the next section, so the gap does not depend on which section is chosen.
    EXPECT_FLOAT_EQ(BelowListTop("Boosts"), 30.0f);
    EXPECT_TRUE(Click(Declared("Shop", "Window/DiamondsTab")));
    EXPECT_FLOAT_EQ(BelowListTop("Diamonds"), 30.0f);
    // The last section cannot rise that far: the list stops at its end.
    EXPECT_TRUE(Click(Declared("Shop", "Window/PacksTab")));
    // Here the scroll is clamped to its limit, so the section stays lower than the usual 30 and
    // the next check asks for more than that.
    EXPECT_EQ(List().Offset().y, List().MaxOffset().y);
    EXPECT_GT(BelowListTop("Packs"), 30.0f);
    // The first section belongs at the very start, so the list returns to exactly 0 from its far
    // end.
    EXPECT_TRUE(Click(Declared("Shop", "Window/CoinsTab")));
    EXPECT_EQ(List().Offset().y, 0.0f);
}

TEST_F(ShopViewTest, OwnedPacksAreNotOffered) {
    // Both packs are owned before the start, which leaves their section empty; that is why its
    // heading must vanish as well.
    database.nonConsume = {"onlinepack", "offlinepack"};
    Build();
    Click(Declared("BottomBar", "Shop"));
    EXPECT_FALSE(Shown(Declared("Shop", "Window/List/Content/Sections/Packs/Pack1")));
    EXPECT_FALSE(Shown(Declared("Shop", "Window/List/Content/Sections/Packs/Pack2")));
    EXPECT_FALSE(Shown(Declared("Shop", "Window/List/Content/Sections/Packs/Heading")));
    // A control: the shop is open and another section's card is visible, so the hidden packs above
    // are not just the effect of a closed window.
    EXPECT_TRUE(Shown(Declared("Shop", "Window/List/Content/Sections/Coins/Coin1")));
}

TEST_F(ShopViewTest, SettingsOpenTheAboutPanelAndBothShareButtonsShareTheGame) {
    Build();
    const std::string panel = Declared("About");
    const std::string window = panel + "/Window";
    EXPECT_FALSE(Shown(panel));
    EXPECT_LT(At(Declared("Settings")).IndexInParent(), At(panel).IndexInParent());
    EXPECT_LT(At(panel).IndexInParent(), At(Declared("Confirm")).IndexInParent());

    // Shown directly, as the way into the settings is not under test here.
    At(Declared("Settings")).Show();
    EXPECT_EQ(TextAt(Declared("Settings", "Window/About/Caption")), "About");
    EXPECT_TRUE(Click(Declared("Settings", "Window/About")));
    EXPECT_TRUE(Shown(panel));
    const std::vector<std::pair<std::string, std::string>> texts = {
        {window + "/Title", "About"},
        {window + "/Name", "Kitchen Tower"},
        {window + "/VersionTitle", "Version"},
        {window + "/Version", app::AboutView::Version()},
        {window + "/Privacy/Caption", "Privacy Policy"},
        {window + "/Feedback/Caption", "Feedback"},
        {window + "/Share/Caption", "Share"},
    };
    for (const auto& [path, text] : texts) {
        EXPECT_EQ(TextAt(path), text) << path;
    }

    // The privacy page goes through the opener passed in Build(), whereas feedback and sharing go
    // to the host, so opened holds one address.
    EXPECT_TRUE(Click(window + "/Privacy"));
    EXPECT_THAT(opened, ElementsAre(app::AboutView::kPrivacyUrl));
    EXPECT_TRUE(Click(window + "/Feedback"));
    EXPECT_TRUE(Click(window + "/Share"));
    EXPECT_TRUE(Click(window + "/Close"));
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Click(Declared("Settings", "Window/Share")));

    const std::string cls(Nolt::NOLTManager::javaClassName);
    // One expected text serves both share buttons, which must send identical requests.
    const HostArgument body(
        "I'm running a restaurant tower in Kitchen Tower. Come and build yours!");
    using Call = Nolt::RecordingHost::Call;
    // Matches the full sequence in click order: the mail, the about panel's share, then the
    // settings' share. An extra host call, for example from the privacy button, would fail it. The
    // mail's last argument is an absent string made from an empty optional.
    EXPECT_THAT(
        host.Calls(),
        ElementsAre(Call{cls,
                         "mailString",
                         {HostArgument::Null(), app::AboutView::kFeedbackAddress, "Feedback",
                          HostArgument(std::optional<std::string>())}},
                    Call{cls, "shareString", {HostArgument::Null(), "Kitchen Tower", body}},
                    Call{cls, "shareString", {HostArgument::Null(), "Kitchen Tower", body}}));
}

}  // namespace

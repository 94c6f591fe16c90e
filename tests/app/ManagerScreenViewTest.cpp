/*
 * Drives the manager screen, its sell dialog, the overview and the bottom bar button by building
 * them from the shipped content and clicking their buttons in code. The fixture loads the balance,
 * fills a database with one kitchen record, hangs both on a GameManager, builds three stations
 * with empty seats and only then the popups, which need those stations. Tests add managers through
 * the hire button or straight into the database, show a screen, click nodes by path and compare
 * labels, cards and records. Screens, seats and tests work on the same profile records, so a click
 * can be checked in the database directly.
 */
#include "Declared.h"
#include "app/ManagerScreenView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/BottomBarView.h"
#include "app/ManagerSlotView.h"
#include "app/OverviewView.h"
#include "app/Screens.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/Random.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "localization/LabelStrings.h"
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
#include "services/NOLTContext.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;
using economy::Experience;
using economy::Location;
using economy::ManagerSkill;
using economy::ManagerState;

// The screens as the game scene holds them: under /Popups and /BottomBar, over one floor, the
// elevator and the restaurant whose records and seats are wired by hand.
class ManagerScreenViewTest : public ::testing::Test {
protected:
    static constexpr const char* kContent = KT_DEFAULT_CONTENT_DIR;

    ManagerScreenViewTest() {
        Nolt::NOLTLocalization::setLanguage("en");
        // A failed load is reported, but the constructor carries on with a default configuration,
        // because the ASSERT macros return from the function and cannot be used in a constructor.
        auto loaded = economy::ConfigurationLoader::LoadFile(fs::path(kContent) / "balance.json");
        EXPECT_TRUE(loaded.value) << loaded.error;
        configuration = loaded.value.value_or(economy::Configuration{});
        process.emplace(configuration);
        // The generator has a fixed seed, so whatever the process draws from it repeats from run
        // to run.
        process->random = &random;
        database = state::NewDatabase(configuration, clock.Now());
        // Far more than the tests spend: a hire costs 500 here, so no tap on a hire button fails
        // for lack of cash.
        database.cash = 1e9;
        // The kitchen record has to exist before BuildStations, which takes the address of
        // kitchen[0].
        database.restaurant[0].kitchen.push_back(state::KitchenData{});

        hub = &scene.Root().AddChild("GameManager").AddComponent<state::GameManager>();
        hub->configuration = &configuration;
        hub->process = &*process;
        hub->database = &database;
        // Must run before the overview is wired below, since elevator and restaurant are null
        // until the stations exist.
        BuildStations();

        engine::Node& popups = scene.Root().AddChild("Popups");
        // The confirmation is built first and the others are put in front of it by index: the
        // manager screen at 0 with its sell dialog at 1, then the overview at 2. That pushes the
        // confirmation to 3, the last place, where it draws over the rest. Changing an index
        // changes which popup covers which.
        screens.Build("Confirm", popups);
        const app::ManagerScreenView::Parts parts =
            app::ManagerScreenView::Build(screens, popups, 0, *hub);
        screen = parts.screen;
        sale = parts.sale;
        overview = &app::OverviewView::Build(screens, popups, 2, *hub);
        overview->elevator = elevator;
        overview->restaurant = restaurant;
        // The callback captures the fixture and reads overview when the button is clicked, so it
        // opens whatever the field points to at that moment.
        app::BottomBarView::Bind(screens, screens.Build("BottomBar", scene.Root()),
                                 {.openOverview = [this] { overview->Show(); }});
        EXPECT_EQ(screens.Error(), "");

        // Start is called by hand on the captions and then on the screen, because several tests
        // read texts and click buttons without ever running a frame.
        for (auto* captions : scene.Root().GetComponentsInChildren<localization::LabelStrings>()) {
            captions->Start();
        }
        screen->Start();
    }

    // The hub, the stations and the bar's callback hold addresses of this object's members, so a
    // copy would have nodes that still point into the original.
    ManagerScreenViewTest(const ManagerScreenViewTest&) = delete;

    // Wires each station the same way: a node, its controller, its database record, a seat built
    // beneath it, and its place in the hub. Records are shared by address, so a change made
    // through a controller shows up in database.
    void BuildStations() {
        engine::Node& floorNode = scene.Root().AddChild("Kitchen");
        floor = &floorNode.AddComponent<production::KitchenController>();
        floor->kitchenData = &database.restaurant[0].kitchen[0];
        // The only production figure set by hand; the overview test expects to read it back as
        // "12/s".
        floor->kitchenProperties.totalExtraction = 12.0;
        floor->managerController = &Seat(floorNode, floor->boostController);
        // With one floor in the list, the overview has three rows: this floor, the elevator and
        // the restaurant.
        hub->kitchenController = {floor};

        engine::Node& shaft = scene.Root().AddChild("Elevator");
        elevator = &shaft.AddComponent<production::ElevatorController>(loop.Tasks());
        elevator->elevatorData = &database.restaurant[0].elevator;
        elevator->managerController = &Seat(shaft, elevator->boostController);
        hub->elevator = elevator;

        engine::Node& counter = scene.Root().AddChild("Restaurant");
        restaurant = &counter.AddComponent<production::RestaurantController>();
        restaurant->restaurantData = &database.restaurant[0].restaurant;
        restaurant->managerController = &Seat(counter, restaurant->boostController);
        hub->restaurant = restaurant;
    }

    // Builds an empty manager seat under the station and ties it to the boost holder of that
    // station's own controller. No callback for opening the manager screen is passed, so tests
    // call Show on the screen themselves.
    managers::ManagerController& Seat(engine::Node& station, managers::BoostController& holder) {
        return app::ManagerSlotView::Build(station, "Manager", {}, {loop.Tasks(), clock, holder});
    }

    // A missing path fails the test but still yields a usable node, the root, so the caller can go
    // on without a null reference and the message names the path.
    engine::Node& At(const std::string& path) {
        engine::Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : scene.Root();
    }
    // An empty path means the node itself; otherwise the path is relative to it. The result is
    // false when the node or its button is missing as well as when the button refuses the click,
    // so an expected false does not tell these cases apart.
    bool Click(engine::Node& node, const std::string& path = "") {
        engine::Node* target = path.empty() ? &node : node.Find(path);
        auto* button = target ? target->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }
    bool Click(const std::string& path) { return Click(At(path)); }
    // The placeholder makes a node without a label show up in the failed comparison as something
    // other than an empty text.
    std::string TextAt(const std::string& path) {
        auto* label = At(path).GetComponent<engine::Label>();
        return label ? label->Text() : "(no label)";
    }

    // The shown cards of a list, top first.
    static std::vector<managers::ManagerItem*> Cards(const engine::Node* list) {
        // Children that are hidden or carry no ManagerItem are skipped, so an index here is a
        // position among visible cards, not a child index. The list must not be null. The result
        // is a snapshot: call again after a hire, a seating or a sale.
        std::vector<managers::ManagerItem*> cards;
        for (int i = 0; i < list->ChildCount(); ++i) {
            auto* card = list->Child(i)->GetComponent<managers::ManagerItem>();
            if (card && list->Child(i)->IsShown()) {
                cards.push_back(card);
            }
        }
        return cards;
    }

    // Puts a manager into the database without paying or going through the hire button. The seated
    // flag only marks the record; the station's controller learns of it through a separate Assign
    // call, which the tests make right after.
    state::ManagerProfile& Own(Location location, bool seated = false) {
        state::ManagerProfile profile;
        profile.location = location;
        profile.experience = Experience::Senior;
        profile.skill = ManagerSkill::UpgradeCost;
        profile.assign = seated;
        profile.price = 800;
        return database.restaurant[0].profile.push_back(profile);
    }

    void Frame() { loop.RunFixedFrames(1, 1.0 / 60.0); }

    engine::Log log{engine::Log::Echo::Quiet};
    TempFolder folder{"managerviews"};
    Nolt::NOLTContext nolt{engine::Paths(kContent, folder.Path()), nullptr};
    engine::GameLoop loop{scene};
    app::Screens screens{fs::path(kContent) / "screens"};
    engine::Scene scene;
    // Members are initialised in declaration order, so this has to stay below log, nolt and scene,
    // which it is made from.
    engine::RunContext run{log, nolt, nolt.localization, scene};
    engine::FakeClock clock{std::chrono::system_clock::now()};
    // A button of the bar stands where its file puts it: in the middle of its share of the
    // bar's width among the buttons the file shows, taken in the order of their declared x.
    void ExpectStandsAsDeclared(const std::string& name) {
        // Kept as a local copy because shown holds pointers into its children, which must live
        // until the last check.
        const app::ScreenFile::Node bar = DeclaredFile("BottomBar").root;
        ASSERT_EQ(bar.layout, app::ScreenFile::Layout::Row);
        std::vector<const app::ScreenFile::Node*> shown;
        for (const app::ScreenFile::Node& button : bar.children) {
            if (!button.hidden) {
                shown.push_back(&button);
            }
        }
        // Buttons declared at the same x keep the order they have in the file, so the expected
        // index is well defined.
        std::stable_sort(shown.begin(), shown.end(), [](const auto* a, const auto* b) {
            return a->position.x < b->position.x;
        });
        const auto at = std::find_if(shown.begin(), shown.end(),
                                     [&](const auto* button) { return button->name == name; });
        ASSERT_NE(at, shown.end()) << name << " is no button the bar's file shows";
        // Hidden buttons take no share. With a bar 600 wide and three shown buttons each share is
        // 200, and the centres come out at -300 + 200 * 0.5 = -200, then 0 and 200, measured from
        // the middle of the bar.
        const float share = bar.size.x / static_cast<float>(shown.size());
        const auto index = static_cast<float>(at - shown.begin());
        EXPECT_FLOAT_EQ(At(Declared("BottomBar", name)).position.x,
                        -bar.size.x / 2.0f + share * (index + 0.5f));
    }

    engine::Random random{7};
    economy::Configuration configuration;
    std::optional<economy::GameProcess> process;
    state::Database database;
    // Plain pointers into components that belong to nodes of the scene; the fixture never deletes
    // them.
    state::GameManager* hub = nullptr;
    production::KitchenController* floor = nullptr;
    production::ElevatorController* elevator = nullptr;
    production::RestaurantController* restaurant = nullptr;
    managers::ManagerPopup* screen = nullptr;
    managers::SellManagerPopup* sale = nullptr;
    managers::OverviewPopup* overview = nullptr;
};

TEST_F(ManagerScreenViewTest, EveryReferenceIsWiredAndEverySpriteIsShipped) {
    // These are assertions rather than expectations because the lines below dereference the same
    // pointers.
    ASSERT_TRUE(screen->targetPopup && screen->managerPriceText && screen->hireManagerButton &&
                screen->hireSpecialButton && screen->assignContent && screen->unassignContent &&
                screen->unassignScroll && screen->tutorial_6);
    EXPECT_EQ(screen->sellManager, sale);
    EXPECT_TRUE(screen->managerItem.HasBuilder());
    ASSERT_TRUE(sale->popup && sale->price && sale->duration && sale->effective &&
                sale->experience && sale->skillIamge && sale->avatarImage);
    ASSERT_TRUE(overview->overviewPopup && overview->overviewContent && overview->activateButton &&
                overview->totalExtractionText);
    EXPECT_TRUE(overview->overviewItemPrefab.HasBuilder());
    EXPECT_EQ(screen->unassignScroll->content, screen->unassignContent);
    EXPECT_EQ(At(Declared("Popups")).Child(0), screen->targetPopup);
    EXPECT_EQ(At(Declared("Popups")).Child(1), sale->popup) << "the dialog draws over the screen";
    EXPECT_EQ(At(Declared("Popups")).Child(2), overview->overviewPopup);
    EXPECT_EQ(At(Declared("Popups")).Child(3)->Name(), "Confirm")
        << "the confirmation stays on top";
    ExpectStandsAsDeclared("Overview");

    // Cards and rows are made from their templates: open both screens to have some.
    Own(Location::Kitchen, true);
    // The first kitchen manager takes the seat and the second stays waiting, so each of the two
    // lists on the screen holds one card, which gives the two cards counted below.
    floor->managerController->Assign(database.restaurant[0].profile[0]);
    Own(Location::Kitchen);
    screen->Show(*floor);
    overview->Show();
    const auto cards = scene.Root().GetComponentsInChildren<managers::ManagerItem>();
    ASSERT_EQ(cards.size(), 2u);
    for (const managers::ManagerItem* card : cards) {
        EXPECT_TRUE(card->assignedLayout && card->unassignLayout && card->skillImage &&
                    card->avatarImage && card->durationText && card->effectiveText &&
                    card->experienceText && card->managerPopup == screen);
    }
    const auto rows = scene.Root().GetComponentsInChildren<managers::OverviewItem>();
    ASSERT_EQ(rows.size(), 3u);
    for (const managers::OverviewItem* row : rows) {
        EXPECT_TRUE(row->title && row->duration && row->effective && row->experience &&
                    row->performance && row->skillImage && row->avatarImage && row->assignLayout &&
                    row->unassignLayout && row->game == hub);
    }

    // The enabled and disabled looks are stored as names and swapped in by state, so walking the
    // pictures alone would miss the one not in use. A name such as "ui/button_green" is looked up
    // as art/ui/button_green.svg under the content folder.
    std::vector<std::string> sprites = {screen->enableSprite.name, screen->disableSprite.name,
                                        overview->enableSprite.name, overview->disableSprite.name};
    for (auto* picture : scene.Root().GetComponentsInChildren<engine::Picture>()) {
        sprites.push_back(picture->Sprite());
    }
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(kContent) / "art" / (sprite + ".svg"))) << sprite;
    }
}

TEST_F(ManagerScreenViewTest, CaptionsAndPricesReadInThePlayersLanguage) {
    screen->Show(*floor);
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Title")), "Managers: Kitchen 1");
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Hire/Caption")), "Hire manager");
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Hire/Price")), "500");
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/HireSpecial/Caption")),
              "Hire Senior or better");
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/OnDuty")), "On duty");
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Vacant/Text")), "No manager");
    EXPECT_EQ(TextAt(Declared("ManagerPopup", "Window/Available")), "Available");
    EXPECT_EQ(At(Declared("ManagerPopup", "Window/Hire")).GetComponent<engine::Picture>()->Sprite(),
              "ui/button_green");

    // The floor's seat is empty, so the hired manager goes straight into it and the card appears
    // in the assigned list. That one card carries both layouts, which is why the Waiting captions
    // can be read from it too.
    Click(Declared("ManagerPopup", "Window/Hire"));
    const managers::ManagerItem& card = *Cards(screen->assignContent).at(0);
    // The card's own caption component indents these two, past the icon on the button.
    EXPECT_EQ(TextAt(card.GetNode().Path() + "/Seated/Unassign/Caption"), "   Unassign");
    EXPECT_EQ(TextAt(card.GetNode().Path() + "/Seated/Activate/Caption"), "Activate");
    EXPECT_EQ(TextAt(card.GetNode().Path() + "/Waiting/Assign/Caption"), "   Assign");
    EXPECT_EQ(TextAt(card.GetNode().Path() + "/Waiting/Sell/Caption"), "Sell");

    screen->Close();
    overview->Show();
    EXPECT_EQ(TextAt(Declared("OverviewPopup", "Window/Title")), "Overview");
    EXPECT_EQ(TextAt(Declared("OverviewPopup", "Window/Total/Caption")),
              "   Total kitchen production");
    EXPECT_EQ(TextAt(Declared("OverviewPopup", "Window/Total/Value")), "12/s");
    EXPECT_EQ(TextAt(Declared("OverviewPopup", "Window/ActivateAll/Caption")),
              "Activate all managers");
}

TEST_F(ManagerScreenViewTest, TapsHireSeatSellAndCloseAsTheButtonsSay) {
    screen->Show(*floor);
    // The first hire fills the empty seat and the second has to wait, which sets up the swap
    // below.
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Hire")));
    ASSERT_EQ(database.restaurant[0].profile.size(), 2u);
    // Seats compare by the address of the record, and second is still read after first has been
    // sold, so the test relies on a sale leaving the remaining record where it is.
    state::ManagerProfile& first = database.restaurant[0].profile[0];
    state::ManagerProfile& second = database.restaurant[0].profile[1];
    EXPECT_EQ(floor->managerController->managerProfile, &first);

    managers::ManagerItem& waiting = *Cards(screen->unassignContent).at(0);
    EXPECT_FALSE(Click(waiting.GetNode(), "Seated/Unassign")) << "the other layout's buttons";
    ASSERT_TRUE(Click(waiting.GetNode(), "Waiting/Assign"));
    EXPECT_EQ(floor->managerController->managerProfile, &second);
    EXPECT_FALSE(first.assign);

    // Seating the waiting manager sent the former one to the waiting list, so the cards are
    // collected afresh instead of reusing the earlier reference.
    managers::ManagerItem& moved = *Cards(screen->unassignContent).at(0);
    ASSERT_EQ(moved.profile, &first);
    ASSERT_TRUE(Click(moved.GetNode(), "Waiting/Sell"));
    EXPECT_TRUE(sale->popup->IsShown());
    EXPECT_EQ(TextAt(Declared("SellManagerPopup", "Window/Price")), "500");
    EXPECT_EQ(TextAt(Declared("SellManagerPopup", "Window/SellHalf/Caption")), "Sell for 50%");
    // Taken after both hires, so the difference is the sale alone: half of the 500 price shown in
    // the dialog is 250.
    const double cash = database.cash;
    ASSERT_TRUE(Click(Declared("SellManagerPopup", "Window/SellHalf")));
    EXPECT_EQ(database.cash, cash + 250);
    EXPECT_EQ(database.restaurant[0].profile.size(), 1u);
    EXPECT_FALSE(sale->popup->IsShown());

    managers::ManagerItem& seated = *Cards(screen->assignContent).at(0);
    ASSERT_TRUE(Click(seated.GetNode(), "Seated/Activate"));
    EXPECT_EQ(second.state, ManagerState::Boosting);

    ASSERT_TRUE(Click(Declared("ManagerPopup", "Window/Close")));
    EXPECT_FALSE(screen->targetPopup->IsShown());
}

TEST_F(ManagerScreenViewTest, WaitingCardsStackFromTheTopAndTheListScrollsBackForANewOne) {
    for (int i = 0; i < 8; ++i) {
        Own(Location::Elevator);
    }
    screen->Show(*elevator);
    Frame();
    const auto cards = Cards(screen->unassignContent);
    ASSERT_EQ(cards.size(), 8u);
    const engine::Node& list = *screen->unassignContent;
    // Positions are measured from the list's centre and grow downwards. With a list 800 high and a
    // pitch of 100, the first card would sit at -400 + 50 = -350 and the next at -250.
    EXPECT_FLOAT_EQ(cards[0]->GetNode().position.y,
                    -list.size.y / 2 + app::ManagerScreenView::kCardPitch / 2);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        EXPECT_FLOAT_EQ(cards[i]->GetNode().position.y - cards[i - 1]->GetNode().position.y,
                        app::ManagerScreenView::kCardPitch);
    }
    Frame();
    engine::ScrollView& scroll = *screen->unassignScroll;
    // Without room to scroll the offset would be 0 from the start, and the check after the hires
    // would prove nothing.
    ASSERT_GT(scroll.MaxOffset().y, 0.0f) << "eight cards are more than the list shows";
    scroll.ScrollTo({0.0f, scroll.MaxOffset().y});

    Click(Declared("ManagerPopup", "Window/Hire"));  // the seat is empty: this one takes it
    Click(Declared("ManagerPopup", "Window/Hire"));  // this one waits, on top
    EXPECT_EQ(scroll.Offset().y, 0.0f);
    // A new manager is appended to the records but shown first, so the top card has to match the
    // last profile.
    EXPECT_EQ(Cards(screen->unassignContent).at(0)->profile,
              &database.restaurant[0].profile.back());
}

TEST_F(ManagerScreenViewTest, TheBottomBarButtonOpensTheOverviewWhoseButtonActivatesAll) {
    Own(Location::Elevator, true);
    Own(Location::Restaurant, true);
    elevator->managerController->Assign(database.restaurant[0].profile[0]);
    restaurant->managerController->Assign(database.restaurant[0].profile[1]);
    ASSERT_TRUE(Click(Declared("BottomBar", "Overview")));
    EXPECT_TRUE(overview->overviewPopup->IsShown());
    // The kitchen's seat is empty here, yet its row is still listed next to the two managed
    // stations.
    ASSERT_EQ(overview->overviewItem.size(), 3u);
    EXPECT_EQ(overview->activateButton->Sprite(), "ui/button_green");

    ASSERT_TRUE(Click(Declared("OverviewPopup", "Window/ActivateAll")));
    EXPECT_EQ(database.restaurant[0].profile[0].state, ManagerState::Boosting);
    EXPECT_EQ(database.restaurant[0].profile[1].state, ManagerState::Boosting);
    // Both seated managers are boosting by now, so nothing is left to activate and the button
    // changes to its disabled look.
    EXPECT_EQ(overview->activateButton->Sprite(), "ui/button_grey");

    ASSERT_TRUE(Click(Declared("OverviewPopup", "Window/Close")));
    EXPECT_FALSE(overview->overviewPopup->IsShown());
}

}  // namespace

// The barrier's view as the world holds it: under the lowest floor and above the street, every
// element the controller reads wired, art that exists, and buttons that lead the player from
// a floor purchase through a barrier and back.

#include "Declared.h"
#include "app/BarrierView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "barrier/BarrierController.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "localization/BarrierString.h"
#include "services/NOLTContext.h"
#include "shell/Notification.h"
#include "state/GameManager.h"

namespace {

using economy::BarrierState;

// A floor with no view of its own, enough for the game to create floors when they are bought. It
// extracts nothing and has no manager, so money changes only through what a test does.
class StandInFloor : public state::KitchenStation {
public:
    struct NoManager : state::ManagerSlot {
        bool HasManager() const override { return false; }
        state::ManagerProfile* Seated() const override { return nullptr; }
        void Assign(state::ManagerProfile&) override {}
    };
    // Keeps a pointer to the caller's record, not a copy, so Level and Stock follow later changes
    // to it. Stock and SetCash need this call first; only Level copes without it and answers 0.
    void Initialize(state::KitchenData& data) override { kitchenData = &data; }
    double TotalExtraction() const override { return 0.0; }
    int32_t Level() const override { return kitchenData ? kitchenData->level : 0; }
    state::ManagerSlot& Manager() override { return slot; }
    double Stock() const override { return kitchenData->cash; }
    // Adds the amount to the stock; it does not replace it.
    void SetCash(double cash) override { kitchenData->cash += cash; }
    void Tutorial_5() override {}

    state::KitchenData* kitchenData = nullptr;
    NoManager slot;
};

// Builds the tower and the barrier's view in a scene without starting the game. A test first edits
// the database to the situation it needs and then calls Start, so the controller begins from that
// state.
class BarrierViewTest : public ::testing::Test {
protected:
    BarrierViewTest() {
        // Answers each lookup with nothing, so variables set on the machine that runs the tests
        // cannot change the outcome.
        nolt.environment = [](const char*) { return std::optional<std::string>(); };
        auto loaded = economy::ConfigurationLoader::LoadFile(std::string(KT_DEFAULT_CONTENT_DIR) +
                                                             "/balance.json");
        // A constructor cannot use the fatal assertions, so a failed load is recorded here and the
        // setup goes on with a default configuration.
        EXPECT_TRUE(loaded.value) << loaded.error;
        configuration = loaded.value.value_or(economy::Configuration{});
        // The process is optional only because it needs the loaded configuration, which does not
        // exist yet when the members are constructed.
        process.emplace(configuration);
        database = state::NewDatabase(configuration, clock.Now());

        // The world as the game scene builds it: floors after the street in the container.
        layout = &app::TowerLayout::Build(screens, scene.Root());
        kitchens = layout->kitchens;
        street = scene.Find(Declared("World", "Stack/Tower/Kitchens/Street"));
        // The barrier is built into the finished layout, so the tower has to come first. The error
        // check after it covers both builds.
        barrier = &app::BarrierView::Build(screens, *layout, loop.Tasks(), clock);
        EXPECT_EQ(screens.Error(), "");
        layout->Arrange();
    }

    // Starts the game on `database` with the view as its barrier.
    void Start() {
        // All the references are filled in before game.Start(), and the database already holds the
        // test's own floors and money by then.
        auto& game = scene.Root().AddChild("GameManager").AddComponent<state::GameManager>();
        game.configuration = &configuration;
        game.process = &*process;
        game.database = &database;
        game.kitchenContent = kitchens;
        game.kitchenPrefab = engine::Template(
            "Floor", [](engine::Node& view) { view.AddComponent<StandInFloor>(); });
        game.barrier = barrier;
        game.Start();
        barrier->GetNode().GetComponent<localization::BarrierString>()->Start();
        // One frame lets the started components update before a test looks at them.
        loop.RunFixedFrames(1);
    }

    // Takes a path inside the Barrier screen. A missing node is recorded as a failure; a node
    // without a button, or a button that refuses the click, gives false, which tests also use to
    // show that a hidden button is dead.
    bool Click(const std::string& path) {
        engine::Node* node = scene.Find(Declared("Barrier", path));
        EXPECT_NE(node, nullptr) << path;
        auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }
    // Asks about the whole chain of parents, so an element inside a hidden group counts as hidden.
    // A null node counts as hidden too.
    bool Shown(const engine::Node* node) const { return node && node->IsShownInHierarchy(); }

    // The order of these members matters: the run context takes the log, the services and the
    // scene, and the loop takes the scene, so those must be declared before them.
    engine::Log log{engine::Log::Echo::Quiet};
    TempFolder data{"kt-barrierview"};
    Nolt::NOLTContext nolt{engine::Paths(KT_DEFAULT_CONTENT_DIR, data.Path()), nullptr};
    // Time starts at a fixed instant, so nothing depends on the day the tests are run.
    engine::FakeClock clock{engine::WallTime(std::chrono::seconds(1'800'000'000))};
    app::Screens screens = app::Screens::Shipped();
    engine::Scene scene;
    engine::RunContext run{log, nolt, nolt.localization, scene};
    engine::GameLoop loop{scene};
    economy::Configuration configuration;
    std::optional<economy::GameProcess> process;
    state::Database database;
    // These pointers are null until the constructor body has built the screens, and they point at
    // objects that live in the scene.
    engine::Node* kitchens = nullptr;
    engine::Node* street = nullptr;
    app::TowerLayout* layout = nullptr;
    barrier::BarrierController* barrier = nullptr;
};

TEST_F(BarrierViewTest, EveryElementIsWiredAndEveryPictureHasItsArt) {
    const barrier::BarrierController& b = *barrier;
    // Plain void pointers let elements of different types share one list. A failure reports the
    // position counted from 0, so "element 5" is unlockButtonDiamond; keep that in mind when
    // inserting entries.
    const std::vector<const void*> wired = {
        b.general.barrierEnabled,
        b.general.barrierDisable,
        b.enable.unlockCashButton,
        b.enable.kitchenPriceCashText,
        b.enable.kitchenPriceDiamondText,
        b.enable.unlockButtonDiamond,
        b.locked.processTimeText,
        b.locked.barrierPriceText,
        b.locked.unlockButtonImage,
        b.locked.lockedContent,
        b.process.diamondText,
        b.process.remainingText,
        b.process.reduceTimeText,
        b.process.processFillBar,
        b.process.processContent,
        b.unlocked,
        b.tutorial_1,
    };
    for (std::size_t i = 0; i < wired.size(); ++i) {
        EXPECT_NE(wired[i], nullptr) << "element " << i;
    }
    // The two button faces are held by name in the controller and need not be on any picture at
    // this moment, so they are added to the list by hand.
    std::vector<std::string> faces = {b.general.buttonEnableSprite.name,
                                      b.general.buttonDisableSprite.name};
    for (const engine::Picture* picture :
         barrier->GetNode().GetComponentsInChildren<engine::Picture>()) {
        faces.push_back(picture->Sprite());
    }
    for (const std::string& sprite : faces) {
        EXPECT_TRUE(std::filesystem::exists(std::string(KT_DEFAULT_CONTENT_DIR) + "/art/" + sprite +
                                            ".svg"))
            << sprite;
    }
    // Addresses are compared, so this has to be the very same node and not just another one with
    // that name.
    EXPECT_EQ(&barrier->GetNode(), street->Find("Barrier")) << "hangs from the street";
    EXPECT_EQ(layout->barrier, &barrier->GetNode());
}

TEST_F(BarrierViewTest, TheBarrierSitsUnderTheLowestFloorAsFloorsAreAdded) {
    // Set before Start, and enough for the two purchases below.
    database.cash = 1000;
    Start();
    ASSERT_TRUE(Click("Purchase/Cash"));
    ASSERT_TRUE(Click("Purchase/Cash"));
    loop.RunFixedFrames(1);
    // Two floors and the street itself.
    ASSERT_EQ(kitchens->ChildCount(), 3);
    ASSERT_EQ(street->IndexInParent(), 0) << "floors still go in after the street";

    // Two floors of 150 from the container's top, then the barrier's storey, then the street.
    const engine::Node& lowest = *kitchens->Child(1);
    // The barrier hangs from the street while floors are children of the container, so its
    // position is converted to the container's coordinates before comparing.
    const float barrierY = kitchens->PointToLocal(barrier->GetNode().WorldPosition()).y;
    // Positions are centres measured down from the top. The lowest floor spans 150 to 300, centre
    // 225; the barrier's storey spans 300 to 450, centre 375; the street starts from 450.
    EXPECT_FLOAT_EQ(lowest.position.y, 225.0f);
    EXPECT_FLOAT_EQ(barrierY, 375.0f);
    EXPECT_FLOAT_EQ(street->position.y, 450.0f + 80.0f);
}

TEST_F(BarrierViewTest, TheButtonsLeadFromThePurchaseThroughABarrierAndBack) {
    // Five floors are already owned when the game starts, which brings the player straight to a
    // barrier without buying them one by one.
    for (int floor = 0; floor < 5; ++floor) {
        state::KitchenData data;
        data.floor = floor;
        database.restaurant[0].kitchen.push_back(data);
    }
    // Plenty of both currencies, so no step below can fail for lack of money.
    database.cash = 1e6;
    database.diamond = 100;
    database.tutorialCompleted = {1};
    Start();
    EXPECT_FALSE(Shown(barrier->general.barrierEnabled));
    EXPECT_TRUE(Shown(barrier->locked.lockedContent));
    EXPECT_FALSE(Click("Purchase/Cash")) << "the hidden purchase does not take taps";

    ASSERT_TRUE(Click("Blocked/Locked/Pay"));
    EXPECT_TRUE(Shown(barrier->process.processContent));
    EXPECT_FALSE(Shown(barrier->locked.lockedContent));
    // The stored state is checked besides the view, because the panels alone would not show that
    // the step reached the database.
    EXPECT_EQ(database.restaurant[0].barrier.state, BarrierState::Process);

    ASSERT_TRUE(Click("Blocked/Clearing/Finish"));
    // The click on Finish is followed by applying the shared notification, and only then is the
    // barrier expected to be cleared.
    shell::Notification::Instance().Apply();
    EXPECT_TRUE(Shown(barrier->unlocked));
    // With five floors built, the next barrier waits at floor 10, which leaves room for the
    // purchase at the end.
    EXPECT_EQ(database.restaurant[0].barrier.nextBarrierFloor, 10);

    ASSERT_TRUE(Click("Blocked/Cleared/Continue"));
    EXPECT_TRUE(Shown(barrier->general.barrierEnabled));
    EXPECT_FALSE(Shown(barrier->general.barrierDisable));
    ASSERT_TRUE(Click("Purchase/Cash"));
    // The sixth floor shows that the purchase works again and is not just visible.
    EXPECT_EQ(database.restaurant[0].kitchen.size(), 6u);
}

TEST_F(BarrierViewTest, CaptionsComeFromTheStringTable) {
    Start();
    const engine::Node& view = barrier->GetNode();
    // A missing node or label gives "(missing)", so the comparison fails with readable text
    // instead of a null access.
    auto caption = [&view](const char* path) {
        const engine::Node* node = const_cast<engine::Node&>(view).Find(path);
        const auto* label = node ? node->GetComponent<engine::Label>() : nullptr;
        return label ? label->Text() : std::string("(missing)");
    };
    EXPECT_EQ(caption("Purchase/Cash/Caption"), "Unlock");
    EXPECT_EQ(caption("Purchase/Diamond/Caption"), "Unlock");
    EXPECT_EQ(caption("Blocked/Locked/Title/Caption"), "Remove barrier");
    EXPECT_EQ(caption("Blocked/Cleared/Title/Caption"), "Barrier removed!");
    EXPECT_EQ(caption("Blocked/Cleared/Continue/Caption"), "Continue");
}

}  // namespace

/*
 * Checks the manager seat shown at a station: its wiring, its artwork, and what taps and the skill
 * button do. The fixture loads the shipped balance, connects it to a GameManager and builds one
 * slot under a plain floor node, with a callback that counts requests to open the manager screen.
 * The first test looks at the slot while it is empty; the second assigns a profile and follows it
 * through a tap and an activation, reading the effects from the profile, the boost holder and the
 * shown nodes.
 */
#include "app/ManagerSlotView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "localization/NOLTLocalization.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;
using economy::ManagerState;

class ManagerSlotViewTest : public ::testing::Test {
protected:
    ManagerSlotViewTest() {
        auto loaded = economy::ConfigurationLoader::LoadFile(fs::path(kContent) / "balance.json");
        EXPECT_TRUE(loaded.value) << loaded.error;
        configuration = loaded.value.value_or(economy::Configuration{});
        process.emplace(configuration);
        // The hub is given its configuration, process and database before the slot is built, so
        // the slot never meets a half-wired one.
        auto& hub = scene.Root().AddChild("GameManager").AddComponent<state::GameManager>();
        hub.configuration = &configuration;
        hub.process = &*process;
        hub.database = &database;

        engine::Node& floor = scene.Root().AddChild("Floor");
        slot = &app::ManagerSlotView::Build(floor, "ManagerSlot", {60.0f, 70.0f, 0.0f},
                                            {loop.Tasks(), clock, holder, [this] { ++opened; }});
    }

    // A missing node or button fails the test with its path and gives back a stand-alone button,
    // so the chained Click in the tests has an object to act on.
    engine::Button& ButtonAt(const char* path) {
        engine::Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        engine::Button* button = node ? node->GetComponent<engine::Button>() : nullptr;
        EXPECT_NE(button, nullptr) << path;
        return button ? *button : fallback;
    }

    static constexpr const char* kContent = KT_DEFAULT_CONTENT_DIR;
    engine::Log log{engine::Log::Echo::Quiet};
    engine::GameLoop loop{scene};
    engine::Scene scene;
    // The skill timer writes its duration in the player's language.
    engine::Paths contentOnly{kContent, fs::temp_directory_path()};
    // Reports each variable as unset, so the language settings of the machine running the test
    // cannot change the texts.
    engine::Paths::Environment english = [](const char*) { return std::optional<std::string>(); };
    Nolt::NOLTLocalization strings{contentOnly, english};
    // Has to follow log, scene and strings, because members are initialised in declaration order
    // and this one is built from them.
    engine::RunContext run{log, scene, strings};
    // A fixed time instead of the machine's own, so runs start from the same moment.
    engine::FakeClock clock{engine::WallTime{std::chrono::hours(24 * 20000)}};
    economy::Configuration configuration;
    std::optional<economy::GameProcess> process;
    state::Database database;
    managers::BoostController holder;
    managers::ManagerController* slot = nullptr;
    engine::Button fallback;
    // Raised by the slot's callback, once for each tap that asks for the manager screen.
    int opened = 0;
};

TEST_F(ManagerSlotViewTest, EveryDisplayElementIsWiredAndDrawsShippedArt) {
    EXPECT_EQ(slot->boostController, &holder);
    // Stops the test on a null pointer, since the lines below dereference several of these.
    ASSERT_TRUE(slot->timeText && slot->skillSprite && slot->activeButton && slot->emptyManager &&
                slot->targetManager && slot->boostEffect && slot->skeletonGraphic);
    ASSERT_NE(slot->skeletonGraphic->GetSkeleton(), nullptr);
    EXPECT_EQ(slot->skeletonGraphic->GetSkeleton()->name, "manager");
    for (const char* skin : {"Manager01", "Manager02", "Manager03", "Manager04"}) {
        EXPECT_NE(slot->skeletonGraphic->GetSkeleton()->FindSkin(skin), nullptr) << skin;
    }
    for (auto* picture : scene.Root().GetComponentsInChildren<engine::Picture>()) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(kContent) / "art" / (picture->Sprite() + ".svg")))
            << picture->GetNode().Path() << ": " << picture->Sprite();
    }
    // Empty at first: the seat shows the hire look only.
    EXPECT_TRUE(slot->emptyManager->IsShownInHierarchy());
    EXPECT_FALSE(slot->targetManager->IsShownInHierarchy());
    EXPECT_FALSE(slot->boostEffect->IsShownInHierarchy());
}

TEST_F(ManagerSlotViewTest, TapsOpenTheManagerScreenAndTheButtonActivatesTheSkill) {
    EXPECT_TRUE(ButtonAt("/Floor/ManagerSlot/Empty").Click());
    EXPECT_EQ(opened, 1);

    state::ManagerProfile profile;
    profile.experience = economy::Experience::Expert;
    profile.skill = economy::ManagerSkill::CookingSpeed;
    // The slot works on this very object, not a copy: the state set by the later activation is
    // read back from profile.
    slot->Assign(profile);
    EXPECT_FALSE(ButtonAt("/Floor/ManagerSlot/Empty").Click());  // hidden now
    // The empty seat and the seated manager have separate tap areas leading to the same callback,
    // so the count goes from 1 to 2. The refused click on the hidden one in between adds nothing.
    EXPECT_TRUE(ButtonAt("/Floor/ManagerSlot/Manager/Tap").Click());
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(slot->skeletonGraphic->SkinName(), "Manager03");
    EXPECT_EQ(slot->skillSprite->Sprite(), "skill_cooking_on");

    EXPECT_TRUE(ButtonAt("/Floor/ManagerSlot/Manager/Activate").Click());
    EXPECT_EQ(profile.state, ManagerState::Boosting);
    // The skill is CookingSpeed, so activating it raises that boost above 1 in the holder passed
    // to Build, which is how a station would notice it.
    EXPECT_GT(holder.cookingSpeedBoost, 1.0f);
    EXPECT_TRUE(slot->boostEffect->IsShownInHierarchy());
    // The manager is already boosting, so the button refuses a second activation.
    EXPECT_FALSE(ButtonAt("/Floor/ManagerSlot/Manager/Activate").Click());
    EXPECT_FALSE(slot->timeText->Text().empty());
}

}  // namespace

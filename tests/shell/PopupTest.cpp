// The popup base: opening plays the popup sound and shows the window, and the back key closes
// the top-most shown window with its owner's close, leaving hidden ones alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"

namespace {

using shell::Popup;

class PopupTest : public testing::Test {
protected:
    PopupTest() {
        auto& sound = scene.Root().AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        sound.soundtrack.push_back(
            {0.6f, std::make_shared<engine::AudioClip>(engine::AudioClip{"Popup", 44100, {0, 9}})});
    }

    // A hidden window whose back-key close hides it and notes its name.
    engine::Node& Window(engine::Node& parent, const std::string& name) {
        engine::Node& window = parent.AddChild(name);
        window.Hide();
        Popup::CloseOnBack(&window, [this, &window, name] {
            closed.push_back(name);
            window.Hide();
        });
        return window;
    }

    engine::Scene scene;
    engine::RunContext run{scene};
    engine::RecordingAudio audio;
    std::vector<std::string> closed;
};

TEST_F(PopupTest, OpeningPlaysThePopupSoundAndShowsTheWindow) {
    engine::Node& window = Window(scene.Root(), "Shop");
    Popup::Open(&window);
    EXPECT_TRUE(window.IsShown());
    EXPECT_THAT(audio.Effects(),
                testing::ElementsAre(engine::RecordingAudio::Played{"Popup", 0.6f, false}));
}

// The inventory lies inside the boost window and the shop after both: each back key closes
// the top-most shown window only, and a window under a hidden parent does not count.
TEST_F(PopupTest, TheBackKeyClosesTheTopMostShownWindowFirst) {
    engine::Node& boosts = Window(scene.Root(), "Boosts");
    engine::Node& inventory = Window(boosts, "Inventory");
    engine::Node& shop = Window(scene.Root(), "Shop");
    Window(scene.Root(), "Rating");
    inventory.Show();
    EXPECT_FALSE(Popup::BackKey(scene.Root())) << "the inventory's parent is hidden";

    boosts.Show();
    shop.Show();
    for (int press = 0; press < 3; ++press) {
        EXPECT_TRUE(Popup::BackKey(scene.Root()));
    }
    EXPECT_THAT(closed, testing::ElementsAre("Shop", "Inventory", "Boosts"));
    EXPECT_FALSE(Popup::BackKey(scene.Root())) << "nothing is left to close";
}

// Opening with a close replaces the one set before; a window whose owner gave none is hidden.
TEST_F(PopupTest, TheCloseGivenAtOpeningWinsAndWithoutOneTheWindowHides) {
    engine::Node& offline = Window(scene.Root(), "Offline");
    bool collected = false;
    Popup::Show(&offline, [&] {
        collected = true;
        offline.Hide();
    });
    EXPECT_TRUE(Popup::BackKey(scene.Root()));
    EXPECT_TRUE(collected);
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(offline.GetComponentsInChildren<Popup>().size(), 1u);
    EXPECT_TRUE(audio.Effects().empty()) << "showing quietly plays no sound";

    EXPECT_FALSE(Popup::BackKey(scene.Root())) << "no window shows";

    engine::Node& about = scene.Root().AddChild("About");
    about.AddComponent<Popup>();
    EXPECT_TRUE(Popup::BackKey(scene.Root()));
    EXPECT_FALSE(about.IsShown());
}

}  // namespace

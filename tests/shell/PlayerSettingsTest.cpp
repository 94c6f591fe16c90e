/*
 * Checks that choices made through one settings object are read back by another over the same
 * preference store, and that stored values which are out of range, of the wrong type or unknown
 * load as defaults. The fixture opens the store in a temporary folder. Each settings object
 * borrows it by raw pointer and calls Load before its values are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "economy/AmountNotation.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/PreferenceStore.h"
#include "shell/PlayerSettings.h"

namespace {

using Style = economy::AmountNotation::Style;
using shell::PlayerSettings;

class PlayerSettingsTest : public testing::Test {
protected:
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    TempFolder folder{"kt-player-settings"};
    std::unique_ptr<engine::PreferenceStore> store =
        engine::PreferenceStore::Open(folder / "preferences.db");
};

TEST_F(PlayerSettingsTest, ChoicesOutliveTheRunAndEditedValuesReadAsDefaults) {
    ASSERT_TRUE(store);
    PlayerSettings fresh(store.get());
    fresh.Load();
    EXPECT_EQ(fresh.MusicVolume(), 100);
    EXPECT_EQ(fresh.Notation(), Style::Letters);

    // Out-of-range volumes are clamped: 130 becomes 100 and -20 becomes 0.
    fresh.SetMusicVolume(130);
    fresh.SetSoundVolume(-20);
    fresh.SetNotation(Style::Engineering);
    EXPECT_EQ(fresh.Language(), "") << "the system's until the player chooses";
    fresh.SetLanguage("zh");
    EXPECT_EQ(fresh.MusicVolume(), 100);
    EXPECT_EQ(fresh.SoundVolume(), 0);
    // The second object shares only the store with the first, so its sound volume of 0 must come
    // from there: the default is 100.
    PlayerSettings next(store.get());
    next.Load();
    EXPECT_EQ(next.SoundVolume(), 0);
    EXPECT_EQ(next.Notation(), Style::Engineering);
    EXPECT_EQ(next.Language(), "zh");

    // What this build never writes: the defaults, not a guess.
    ASSERT_TRUE(store->SetInt("setting_music_volume", 250));
    // As a number 50 would be a valid volume; as text it is passed over for the default 100.
    ASSERT_TRUE(store->SetText("setting_sound_volume", "50"));
    ASSERT_TRUE(store->SetText("setting_notation", "roman"));
    ASSERT_TRUE(store->SetText("setting_language", "fr"));
    PlayerSettings edited(store.get());
    edited.Load();
    EXPECT_EQ(edited.MusicVolume(), 100);
    EXPECT_EQ(edited.SoundVolume(), 100);
    EXPECT_EQ(edited.Notation(), Style::Letters);
    EXPECT_EQ(edited.Language(), "");
}

}  // namespace

// The save the player keeps, played: the settings copy the save as a line to the clipboard,
// a pasted line becomes the game after a fresh start and says so, the save it replaced comes
// back with one tap, a damaged line changes nothing, and the settings say when the game last
// saved.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Declared.h"
#include "PlayerFixture.h"
#include "ProgramRun.h"
#include "engine/RunContext.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTContext.h"
#include "state/DataManager.h"

namespace {

const std::string kOpen = Declared("BottomBar", "Settings");
const std::string kRows = Declared("Settings", "Window/Save");
const std::string kToast = Declared("Toast", "Text");

// Expected wording is looked up by id in the game's own strings, so a reworded message does not
// break these tests.
std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class SaveTransferPlayTest : public PlayerFixture {
protected:
    SaveTransferPlayTest() : PlayerFixture("kt-savetransfer") {}

    // The hub call takes a change and not a balance, so the difference from the record is passed:
    // Pay(99999) on a balance of 1234 sends 98765 and leaves 99999.
    void Pay(double cash) { Hub().SetCash(cash - Record().cash); }
    // The scene asked to start again on the pasted save: the player's program does so.
    void RestartAsAsked() {
        ASSERT_TRUE(game->RestartRequested());
        Restart();
        // The first test reads the toast right after this, so the new game gets two frames before
        // control returns.
        Frames(2);
    }
};

TEST_F(SaveTransferPlayTest, APastedSavePlaysAndTheSaveItReplacedComesBack) {
    Launch();
    Pay(1234);
    ASSERT_TRUE(Click(kOpen));
    EXPECT_FALSE(Shown(Declared("Settings", "Window/Save/Undo"))) << "nothing to undo yet";
    ASSERT_TRUE(Click(Declared("Settings", "Window/Save/Export")));
    ASSERT_TRUE(clipboard);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix without scanning the line.
    EXPECT_EQ(clipboard->rfind("KTSAVE-1-", 0), 0u);
    EXPECT_EQ(TextAt(kToast), Text("saveexported"));

    // The balance moves away from the exported 1234, so finding 1234 later proves the paste was
    // loaded, and 99999 is what the undo must bring back.
    Pay(99999);
    ASSERT_TRUE(Click(Declared("Settings", "Window/Save/Import")));
    RestartAsAsked();
    EXPECT_EQ(Record().cash, 1234);
    EXPECT_EQ(TextAt(kToast), Text(state::DataManager::kImportedMessage));
    ASSERT_TRUE(Click(kOpen));
    Frames(1);
    EXPECT_TRUE(Shown(Declared("Settings", "Window/Save/Undo")));

    ASSERT_TRUE(Click(Declared("Settings", "Window/Save/Undo")));
    RestartAsAsked();
    EXPECT_EQ(Record().cash, 99999) << "the save the paste replaced";
}

TEST_F(SaveTransferPlayTest, ADamagedLineChangesNothing) {
    Launch();
    Pay(500);
    ASSERT_TRUE(Click(kOpen));
    ASSERT_TRUE(Click(Declared("Settings", "Window/Save/Export")));
    std::string line = *clipboard;
    // Only the end is cut off, so the line refused here is a real export that lost its last ten
    // characters, not foreign text.
    clipboard = line.substr(0, line.size() - 10);
    // 700 differs from the exported 500, so the last check can tell the game that went on from one
    // that took the pasted save.
    Pay(700);
    ASSERT_TRUE(Click(Declared("Settings", "Window/Save/Import")));
    EXPECT_FALSE(game->RestartRequested());
    EXPECT_EQ(TextAt(kToast), Text("saveimportbad"));
    // A clipboard holding nothing is refused too, but with a message of its own.
    clipboard.reset();
    ASSERT_TRUE(Click(Declared("Settings", "Window/Save/Import")));
    EXPECT_EQ(TextAt(kToast), Text("saveimportempty"));

    Restart();
    EXPECT_EQ(Record().cash, 700) << "the game saved on as before";
}

TEST_F(SaveTransferPlayTest, TheSettingsSayWhenTheGameLastSaved) {
    Launch();
    ASSERT_TRUE(Click(kOpen));
    Frames(1);
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Save/LastSaved")), Text("notsavedyet"));
    clock.Advance(std::chrono::seconds(5));
    // The extra second carries the play past the autosave interval. The expected text is built
    // from the clock as it stands afterwards.
    Play(autosaveSeconds + 1);
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Save/LastSaved")),
              Text("lastsaved") + " " + engine::TimeText::Format(clock.Now()));
}

}  // namespace

namespace {

// The command line moves a save from one data folder to another, and refuses a damaged file.
TEST_F(SaveTransferPlayTest, TheCommandLineExportsAndImportsASave) {
    Launch();
    Pay(4321);
    // The game quits and is destroyed before the program starts, because that separate process
    // works on the same data folder.
    game->Quit();
    game.reset();
    const std::filesystem::path file = folder / "save.txt";
    {
        ProgramRun run(KT_GAME_PATH, {"--data-dir", folder.Path().string(), "--lang", "en",
                                      "--export-save", file.string()});
        ASSERT_TRUE(run.Wait(std::chrono::seconds(60))) << run.Describe();
        ASSERT_EQ(run.ExitStatus(), 0) << run.Errors();
    }
    // A second, fresh folder means that the 4321 read from it below can only have come through the
    // exported file.
    TempFolder other("kt-savetransfer-other");
    {
        ProgramRun run(KT_GAME_PATH, {"--data-dir", other.Path().string(), "--lang", "en",
                                      "--import-save", file.string()});
        ASSERT_TRUE(run.Wait(std::chrono::seconds(60))) << run.Describe();
        ASSERT_EQ(run.ExitStatus(), 0) << run.Errors();
    }
    auto store = engine::PreferenceStore::Open(other / "preferences.db");
    ASSERT_TRUE(store);
    const auto text = store->GetText(configuration.general.dataName);
    ASSERT_TRUE(text);
    auto read = state::DatabaseJson::FromText(*text, NewSave());
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->cash, 4321);
    // The store is closed before the program is run on this folder again.
    store.reset();

    {
        // The good export is overwritten by a line with the same opening as a real one, so the
        // refusal has to come from what follows it. Leaving the block closes the stream, which
        // writes the text out before the program reads it.
        std::ofstream damaged(file, std::ios::trunc);
        damaged << "KTSAVE-1-00000000-e30=\n";
    }
    ProgramRun run(KT_GAME_PATH, {"--data-dir", other.Path().string(), "--lang", "en",
                                  "--import-save", file.string()});
    ASSERT_TRUE(run.Wait(std::chrono::seconds(60))) << run.Describe();
    EXPECT_NE(run.ExitStatus(), 0);
    // The program's texts, read with no game running.
    Nolt::NOLTContext shipped(engine::Paths(KT_DEFAULT_CONTENT_DIR, other.Path()), nullptr);
    engine::RunContext strings{shipped, shipped.localization};
    // The program ran with "--lang en", so the text it is compared with must be looked up in
    // English as well.
    Nolt::NOLTLocalization::setLanguage("en");
    EXPECT_NE(run.Errors().find(Text("saveimportbad")), std::string::npos) << run.Errors();
}

}  // namespace

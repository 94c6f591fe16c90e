/*
 * Checks how the game's record is saved, loaded and rescued through a preference store on disk. A
 * session wires a data manager to the fixture's configuration, store and fake clock; the tests
 * then call LoadDatabase first, change the live record and save it directly, by a pause or quit,
 * or by game time passing. Further sessions on the same store act as later starts of the game. The
 * fixture reads the stored text itself, so the tests compare what was written and not just what
 * the manager reports.
 */
#include "TempFolder.h"
#include "engine/RunContext.h"
#include "state/DataManager.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TimeText.h"
#include "state/DatabaseJson.h"

namespace state {
namespace {

using LoadOutcome = DataManager::LoadOutcome;
using ::testing::HasSubstr;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Nine in the morning UTC on 10 March 2024. The fake clock starts here and moves only when a test
// advances it, so stamps can be compared exactly.
const engine::WallTime kStart = std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + 9h;

// The data name is the store key of the save, and the keys for the previous, damaged and mended
// texts begin with it. A record with 50 cash and 5 diamonds is therefore a new one.
economy::Configuration SmallConfiguration() {
    economy::Configuration configuration;
    configuration.general.dataName = "save";
    configuration.general.startCash = 50;
    configuration.general.startDiamond = 5;
    configuration.kitchen.barrierStep = 5;
    return configuration;
}

// One game session: a scene with its DataManager wired to the test's store and clock.
struct Session {
    // The order of the members matters: the context, the loop and the data manager's node are all
    // built from the scene, which is declared first and destroyed last.
    engine::Scene scene;
    engine::RunContext run{scene};
    engine::GameLoop loop{scene};
    DataManager& data = scene.Root().AddChild("DataManager").AddComponent<DataManager>();
};

class DataManagerTest : public testing::Test {
protected:
    // The body runs after all members are built, so the path is ready although it is declared
    // further down. The destructor closes the store while the temporary folder still exists.
    DataManagerTest() { store_ = engine::PreferenceStore::Open(file_); }
    ~DataManagerTest() override { store_.reset(); }

    // Gives the manager its configuration, store and clock before a test calls LoadDatabase. These
    // are pointers into the fixture, and a session does not load by itself, so a test can prepare
    // the store before or after this call. With a step of 0.5, two frames make one second of game
    // time.
    std::unique_ptr<Session> Start() {
        auto session = std::make_unique<Session>();
        session->data.configuration = &configuration_;
        session->data.preferences = store_.get();
        session->data.clock = &clock_;
        session->loop.Time().SetFixedStep(0.5);
        return session;
    }

    // A key without a text gives "<absent>", which keeps it apart from a key that holds an empty
    // text.
    std::string Stored(const std::string& key = "save") {
        return store_->GetText(key).value_or("<absent>");
    }

    // Reads the stamp through the real reader, so a stored text that would not load shows up as
    // "<unreadable>" and fails the comparison.
    std::string StoredDateTime() {
        DatabaseJson::ReadResult read = DatabaseJson::FromText(Stored(), Database{});
        return read.value ? read.value->restaurant[0].dateTime : "<unreadable>";
    }

    // Every key in the store, to prove that nothing was written.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        sqlite3* db = nullptr;
        // Lists the keys over a connection of its own, past the store object, so keys that a test
        // does not know by name are found too.
        if (sqlite3_open(file_.c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT key FROM preference ORDER BY key", -1, &statement,
                               nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
            sqlite3_finalize(statement);
        }
        // Runs on the failed path as well: sqlite3_open can hand out a connection even when it
        // reports an error, and closing a null one does nothing.
        sqlite3_close(db);
        return keys;
    }

    // A store that has seen two saves: the newest with 5678 cash, the one before with 1234.
    void PlayTwoSaves() {
        auto session = Start();
        // Loading already stores a new save with 50 cash. The save with 1234 moves that one to the
        // previous generation, and the save with 5678 moves 1234 there, so the one with 50 is gone
        // at the end. The store must hold no save beforehand, or the outcome would not be NewSave.
        ASSERT_EQ(session->data.LoadDatabase().outcome, LoadOutcome::NewSave);
        session->data.database.cash = 1234;
        ASSERT_TRUE(session->data.SaveDatabase());
        session->data.database.cash = 5678;
        ASSERT_TRUE(session->data.SaveDatabase());
    }

    economy::Configuration configuration_ = SmallConfiguration();
    engine::FakeClock clock_{kStart};
    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
    TempFolder folder_{"kt-save"};
    fs::path file_ = folder_ / "prefs.sqlite";
    std::unique_ptr<engine::PreferenceStore> store_;
};

TEST_F(DataManagerTest, FirstStartStoresANewSaveAndPlaysOnWhatWasStored) {
    auto session = Start();
    const DataManager::LoadReport report = session->data.LoadDatabase();
    EXPECT_EQ(report.outcome, LoadOutcome::NewSave);
    EXPECT_EQ(report.messageId, "");

    // A new record depends on the configuration and the time alone, so building it again here
    // gives the exact text and record to expect.
    const Database fresh = NewDatabase(configuration_, kStart);
    EXPECT_EQ(Stored(), DatabaseJson::ToText(fresh));
    EXPECT_EQ(session->data.database, fresh);
    EXPECT_EQ(session->data.database.cash, 50.0);
    EXPECT_EQ(session->data.database.diamond, 5);
    EXPECT_EQ(Keys(), std::vector<std::string>{"save"}) << "no previous generation yet";
}

TEST_F(DataManagerTest, ASaveLoadsBackAtTheNextStartAndKeepsThePreviousGeneration) {
    PlayTwoSaves();
    auto session = Start();
    EXPECT_EQ(session->data.LoadDatabase().outcome, LoadOutcome::Loaded);
    EXPECT_EQ(session->data.database.cash, 5678);
    // The previous generation is a complete save text of its own, readable in the same way as the
    // current one.
    DatabaseJson::ReadResult previous = DatabaseJson::FromText(Stored("save.previous"), {});
    ASSERT_TRUE(previous.value) << previous.error;
    EXPECT_EQ(previous.value->cash, 1234);
}

TEST_F(DataManagerTest, GoingToTheBackgroundStampsTheSwitchAndComingBackWritesNothing) {
    auto session = Start();
    session->data.LoadDatabase();
    // Ten frames of 0.5 make 5 seconds of game time, too few for an autosave, so the write checked
    // below comes from OnPause.
    session->loop.RunFixedFrames(10, 0.5);

    clock_.Advance(1h);
    session->data.database.cash = 99;
    session->data.OnPause();
    session->loop.Time().SetPaused(true);
    const std::string atSwitch = Stored();
    EXPECT_EQ(StoredDateTime(), engine::TimeText::Format(clock_.Now()));
    EXPECT_THAT(atSwitch, HasSubstr("\"cash\":99.0"));

    clock_.Advance(5h);  // a long time away, many frames without game time
    // Unpaused, these 500 frames would be 250 seconds and bring autosaves. Paused they count for
    // nothing, and the ten frames after them add just 5 seconds.
    session->loop.RunFixedFrames(500, 0.5);
    session->loop.Time().SetPaused(false);
    session->loop.RunFixedFrames(10, 0.5);
    EXPECT_EQ(Stored(), atSwitch);
}

// A save for a restart (a switch of restaurants) stores the change on what is written, and
// no save of the record as it plays on may undo it before the game starts again.
TEST_F(DataManagerTest, ASaveForARestartStoresTheChangeAndNothingAfterIt) {
    auto session = Start();
    ASSERT_EQ(session->data.LoadDatabase().outcome, LoadOutcome::NewSave);
    session->data.database.cash = 700;
    clock_.Advance(10s);
    EXPECT_FALSE(session->data.SaveForRestart([](Database&, engine::WallTime) { return false; }))
        << "a refused change writes nothing";
    // The stored record still has 50 cash, although the live one has 700: the refused call did not
    // write the live record either.
    EXPECT_EQ(DatabaseJson::FromText(Stored(), Database{}).value->cash, 50);
    EXPECT_TRUE(session->data.CanSave());

    engine::WallTime stamped;
    // The change works on the record read from the store, not on the live one, and is given the
    // time with which the save is stamped. Returning true lets it be written.
    ASSERT_TRUE(session->data.SaveForRestart([&](Database& stored, engine::WallTime stamp) {
        stored.cash = 1.0;
        stamped = stamp;
        return true;
    }));
    EXPECT_EQ(stamped, kStart + 10s);
    EXPECT_EQ(DatabaseJson::FromText(Stored(), Database{}).value->cash, 1.0);
    EXPECT_EQ(session->data.database.cash, 700) << "the live record is left alone";
    EXPECT_EQ(StoredDateTime(), engine::TimeText::Format(kStart + 10s));

    const std::string written = Stored();
    // After a save for a restart the manager holds back its later writes. SaveDatabase answers
    // false, while OnQuit answers true.
    EXPECT_FALSE(session->data.SaveDatabase());
    EXPECT_TRUE(session->data.OnQuit()) << "a quit that has nothing to write did not fail";
    session->data.OnPause();
    EXPECT_EQ(Stored(), written);

    // The block ends with the session: a new one loads the changed record, with 1 cash and not the
    // 700 that was live.
    auto next = Start();
    EXPECT_EQ(next->data.LoadDatabase().outcome, LoadOutcome::Loaded);
    EXPECT_EQ(next->data.database.cash, 1.0);
}

TEST_F(DataManagerTest, AutosavesAfterThirtySecondsOfGameTimeAndNotBefore) {
    auto session = Start();
    session->data.LoadDatabase();
    const std::string firstSave = Stored();

    // The clock moves on so that an autosave would carry another stamp and change the stored text.
    // The autosave itself waits for game time, which this does not advance.
    clock_.Advance(10min);
    session->loop.RunFixedFrames(59, 0.5);  // 29.5 s
    EXPECT_EQ(Stored(), firstSave);
    session->loop.Time().SetPaused(true);
    session->loop.RunFixedFrames(100, 0.5);  // paused: no game time passes
    EXPECT_EQ(Stored(), firstSave);
    session->loop.Time().SetPaused(false);
    // The 59 frames before the pause and this one make 60 times 0.5, or 30 seconds. The 100 paused
    // frames in between would have added 50 more if they counted.
    session->loop.RunFixedFrames(1, 0.5);  // 30 s
    EXPECT_EQ(StoredDateTime(), engine::TimeText::Format(clock_.Now()));

    const std::string autosaved = Stored();
    clock_.Advance(10min);
    session->data.OnQuit();  // a save moment starts the interval again
    const std::string atQuit = Stored();
    // The record is unchanged since the autosave; the text differs because the stamp is ten
    // minutes later.
    EXPECT_NE(atQuit, autosaved);
    session->loop.RunFixedFrames(59, 0.5);
    EXPECT_EQ(Stored(), atQuit);
}

TEST_F(DataManagerTest, ADamagedSaveIsKeptAsideAndThePreviousOrANewSaveTakesItsPlace) {
    std::string good;
    {
        Database d = NewDatabase(configuration_, kStart);
        good = DatabaseJson::ToText(d);
    }
    struct Case {
        const char* name;
        std::string text;
    };
    // The texts reach different stages of reading: some are not valid JSON, some hold a wrong type
    // or a number too large, and the last ones parse but lack what a save must have. The truncated
    // case drops the last 7 characters of a good text, and the zero bytes are built with an
    // explicit length, since a plain C string would end at the first one.
    const std::vector<Case> damaged = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 7)},
        {"zero bytes", std::string(20 * 1024, '\0')},
        {"wrong type", R"({"restaurant":"one"})"},
        {"null for a number", R"({"cash":null})"},
        {"number overflow", R"({"cash":1e400})"},
        {"deep nesting", std::string(100'000, '[')},
        {"invalid UTF-8", "{\"nonConsume\":[\"\xF0\x28\x8C\xBC\"]}"},
        // Texts that parse but are not a save the game wrote.
        {"empty object", "{}"},
        {"cash alone", R"({"cash":5})"},
        {"a key misspelt", R"({"cash":5,"restaurabt":[]})"},
    };
    for (const bool withPrevious : {true, false}) {
        for (const Case& c : damaged) {
            SCOPED_TRACE(std::string(c.name) + (withPrevious ? ", with" : ", without") +
                         " a previous generation");
            // Every case starts without a save or a previous generation; otherwise PlayTwoSaves
            // would load what the case before left behind instead of starting new.
            store_->Delete("save");
            store_->Delete("save.previous");
            if (withPrevious) {
                PlayTwoSaves();
            }
            // Replaces the newest save, the one with 5678 cash, so the best record left is the
            // previous one with 1234.
            ASSERT_TRUE(store_->SetText("save", c.text));
            const std::string previousBefore = Stored("save.previous");

            auto session = Start();
            const DataManager::LoadReport report = session->data.LoadDatabase();
            EXPECT_FALSE(report.problem.empty());
            // An assertion that stops the test, because the key is used for reading and deleting
            // below.
            ASSERT_FALSE(report.keptAsideKey.empty());
            EXPECT_EQ(Stored(report.keptAsideKey), c.text) << "kept byte for byte";
            EXPECT_THAT(report.keptAsideKey, HasSubstr("save.damaged."));
            EXPECT_EQ(Stored("save.previous"), previousBefore) << "good data is not touched";
            if (withPrevious) {
                EXPECT_EQ(report.outcome, LoadOutcome::RestoredPrevious);
                EXPECT_EQ(report.messageId, DataManager::kRestoredMessage);
                EXPECT_EQ(session->data.database.cash, 1234);
                // The restored text is also written back as the current save, so both keys now
                // hold the same generation.
                EXPECT_EQ(Stored(), previousBefore);
            } else {
                EXPECT_EQ(report.outcome, LoadOutcome::StartedOverDamaged);
                EXPECT_EQ(report.messageId, DataManager::kStartedOverMessage);
                // The clock has not moved since the load, so a new record built here carries the
                // same stamp.
                EXPECT_EQ(session->data.database, NewDatabase(configuration_, clock_.Now()));
                EXPECT_EQ(Stored(), DatabaseJson::ToText(session->data.database));
            }
            EXPECT_TRUE(session->data.SaveDatabase());
            if (withPrevious) {
                // The save just replaced was the restored copy of this same generation, so the
                // previous key reads the same as before.
                EXPECT_EQ(Stored("save.previous"), previousBefore)
                    << "a save played on from a damaged load keeps the last good generation";
            }
            // Removes the one key whose name is not fixed, so no damaged text from this case stays
            // for the next.
            store_->Delete(report.keptAsideKey);
        }
    }
}

TEST_F(DataManagerTest, DamageInTheSameSecondIsKeptUnderANewKeyEachTime) {
    ASSERT_TRUE(store_->SetText("save", "broken once"));
    // The key is copied before the temporary session ends with this statement. The load has also
    // put a new save under the main key, which the next line damages again.
    const std::string first = Start()->data.LoadDatabase().keptAsideKey;
    ASSERT_TRUE(store_->SetText("save", "broken twice"));
    const std::string second = Start()->data.LoadDatabase().keptAsideKey;
    // The clock stands still between the two loads, so the time alone could not tell the keys
    // apart; with equal keys the second text would replace the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(Stored(first), "broken once");
    EXPECT_EQ(Stored(second), "broken twice");
}

TEST_F(DataManagerTest, WhenThePreviousIsDamagedTooANewSaveStartsAndBothStay) {
    PlayTwoSaves();
    ASSERT_TRUE(store_->SetText("save", "{"));
    ASSERT_TRUE(store_->SetText("save.previous", "}"));
    auto session = Start();
    const DataManager::LoadReport report = session->data.LoadDatabase();
    EXPECT_EQ(report.outcome, LoadOutcome::StartedOverDamaged);
    EXPECT_EQ(session->data.database.cash, 50.0);
    EXPECT_EQ(Stored(report.keptAsideKey), "{");
    // The damaged previous text is kept under the same new key with ".previous" added, so the two
    // texts that belong together can be found from one report.
    EXPECT_EQ(Stored(report.keptAsideKey + ".previous"), "}");

    // Saving the new game takes the previous generation's place; the damaged one stays aside.
    ASSERT_TRUE(session->data.SaveDatabase());
    ASSERT_TRUE(session->data.SaveDatabase());
    EXPECT_EQ(Stored(report.keptAsideKey + ".previous"), "}");
}

// A save that reads but needs mending plays on mended, and the text as it was stays in the
// store, also once two saves have replaced it and the generation before.
TEST_F(DataManagerTest, AMendedSaveIsPlayedMendedAndKeptAsItWas) {
    Database stored = NewDatabase(configuration_, kStart);
    // A negative amount is valid JSON and a complete record, so it is mended to 0 instead of being
    // treated as damage. The outcome stays Loaded and the player gets no message.
    stored.cash = -1;
    const std::string text = DatabaseJson::ToText(stored);
    ASSERT_TRUE(store_->SetText("save", text));

    auto session = Start();
    const DataManager::LoadReport report = session->data.LoadDatabase();
    EXPECT_EQ(report.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(report.messageId, "");
    EXPECT_THAT(report.mends, testing::ElementsAre("cash -1 set to 0"));
    EXPECT_EQ(session->data.database.cash, 0.0);
    EXPECT_THAT(report.unmendedKey, HasSubstr("save.mended."));
    ASSERT_TRUE(session->data.SaveDatabase());
    ASSERT_TRUE(session->data.SaveDatabase());
    EXPECT_EQ(Stored(report.unmendedKey), text);

    bool logged = false;
    // Searches all recent lines and not just the last one, since the two saves come after the load
    // and may log too.
    for (const engine::Log::Line& line : log_.Recent()) {
        logged = logged || line.text.find("mended on load: cash -1 set to 0") != std::string::npos;
    }
    EXPECT_TRUE(logged);

    auto next = Start();
    const DataManager::LoadReport again = next->data.LoadDatabase();
    EXPECT_TRUE(again.mends.empty()) << "mended once, stored mended";
    EXPECT_EQ(again.unmendedKey, "");
}

TEST_F(DataManagerTest, ANumberUnderTheSaveKeyIsKeptAsideAsANumber) {
    ASSERT_TRUE(store_->SetInt("save", 42));
    auto session = Start();
    const DataManager::LoadReport report = session->data.LoadDatabase();
    EXPECT_EQ(report.outcome, LoadOutcome::StartedOverDamaged);
    // The value keeps its type: it is read back as the integer 42, not as a text "42".
    EXPECT_EQ(store_->GetInt(report.keptAsideKey), 42);
    EXPECT_EQ(Stored(), DatabaseJson::ToText(session->data.database));
}

// The store answers with an error (here: a number too big to be read back under the save
// key). Whatever is there may be good data, so the game plays on and writes nothing at all.
TEST_F(DataManagerTest, AStoreThatCannotBeReadIsNeverWrittenOver) {
    {
        // Writes the row straight into the database file, past the store's own methods. The number
        // is 2 to the power of 33, more than a 32-bit integer can hold. The connection is closed
        // before the session starts.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO preference (key, number) VALUES ('save', "
                               "8589934592)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto session = Start();
    const DataManager::LoadReport report = session->data.LoadDatabase();
    // An unreadable store differs from a damaged save: a damaged text is moved aside and replaced,
    // while here even that would be a write, so nothing is moved and saving stays off.
    EXPECT_EQ(report.outcome, LoadOutcome::StoreUnreadable);
    EXPECT_EQ(report.messageId, DataManager::kUnreadableMessage);
    EXPECT_EQ(session->data.database.cash, 50.0) << "plays on a new save in memory";
    EXPECT_FALSE(session->data.CanSave());

    EXPECT_FALSE(session->data.SaveDatabase());
    session->data.OnPause();
    session->data.OnQuit();
    // 200 frames of 0.5 make 100 seconds, more than three autosave intervals, so the autosave is
    // shown to stay off as well.
    session->loop.RunFixedFrames(200, 0.5);
    // No key for a damaged or previous save was added, and the main key still has no text, so the
    // row was not replaced by a new save.
    EXPECT_EQ(Keys(), std::vector<std::string>{"save"});
    EXPECT_FALSE(store_->GetText("save"));
}

TEST_F(DataManagerTest, ARecordThatWouldNotLoadAgainIsNotSaved) {
    auto session = Start();
    session->data.LoadDatabase();
    const std::string stored = Stored();
    session->data.database.restaurant[0].kitchen.push_back({1, 3, 0.0});  // floor 3 at 0
    // The record is checked before it replaces anything, so the stored text stays as it was. The
    // log names the exact field at fault.
    EXPECT_FALSE(session->data.SaveDatabase());
    EXPECT_EQ(Stored(), stored);
    ASSERT_FALSE(log_.Recent().empty());
    EXPECT_THAT(log_.Recent().back().text, HasSubstr("restaurant[0].kitchen[0].floor"));

    // With floor 0 at index 0 the same entry is accepted, so the wrong floor alone caused the
    // refusal.
    session->data.database.restaurant[0].kitchen[0].floor = 0;
    // Not every bad value blocks a save: a NaN has a harmless replacement and is written as 0,
    // while a misplaced floor is refused.
    session->data.database.cash = std::nan("");
    EXPECT_TRUE(session->data.SaveDatabase()) << "a NaN is written as 0, with a warning";
    auto next = Start();
    EXPECT_EQ(next->data.LoadDatabase().outcome, LoadOutcome::Loaded);
    EXPECT_EQ(next->data.database.cash, 0.0);
    // The kitchen entry came through the save and the load along with the replaced cash.
    EXPECT_EQ(next->data.database.restaurant[0].kitchen.size(), 1u);
}

}  // namespace
}  // namespace state

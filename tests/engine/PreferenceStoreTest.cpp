/*
 * Runs the preference store against real SQLite files in a temporary folder. Tests open the store
 * through the fixture, set values and read them back through the same connection, a second one or
 * a reopened one. Raw helpers go round the store to plant content it would not write itself and to
 * look at what it left in the file. Failures are judged by return values, by LastCallFailed() and
 * by the lines in the log that the run context supplies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RunContext.h"

namespace {

using engine::Log;
using engine::PreferenceStore;
using testing::HasSubstr;
namespace fs = std::filesystem;

class PreferenceStoreTest : public testing::Test {
protected:
    // Uses file_ as it is at the time of the call and gives a new connection each time, so two
    // stores can be open on one file. Null means the file was refused or could not be opened.
    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(file_); }

    // Raw access for what the store itself must never do: foreign files, tampered headers.
    void RawExecute(const std::string& sql) {
        // sqlite3_open creates a missing file, so this also serves to make databases the store has
        // never seen.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Gives the first column of the first row as text, or an empty string when the file does not
    // open or the query yields no row.
    std::string RawText(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open(file_.c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                // Copied at once, because SQLite's pointer is no longer valid after the statement
                // is finalized.
                text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            sqlite3_finalize(statement);
        }
        // SQLite wants the handle closed even when opening failed; closing a null handle does
        // nothing.
        sqlite3_close(db);
        return text;
    }

    // Read in binary, so that a comparison before and after a call notices a change of even one
    // byte.
    std::string FileBytes() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Only the newest line, or an empty string when nothing was logged.
    std::string LastError() const {
        auto lines = log_.Recent();
        return lines.empty() ? "" : lines.back().text;
    }

    TempFolder folder_{"kt-prefs"};
    // Built from folder_, which must therefore be declared first. It is not const: one test points
    // it at a path that cannot be created.
    fs::path file_ = folder_ / "prefs.sqlite";
    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
};

// Since 131 is odd, each run of 256 positions goes through all 256 byte values, and i / 256 shifts
// the next run by one. Positions 0, 1 and 2 give 0, 131 and 6, and position 256 gives 1. A size
// below 256 does not reach all values.
std::string EveryByteValue(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 256) % 256);
    }
    return bytes;
}

TEST_F(PreferenceStoreTest, TextAndIntValuesRoundTrip) {
    auto store = Open();
    ASSERT_TRUE(store);
    // Empty text, quotes, a NUL in the middle (6 + 1 + 5 = 12 bytes), invalid UTF-8 and 64 KiB of
    // mixed bytes: text has to come back byte for byte, with nothing cut at a NUL.
    const std::string texts[] = {
        "",
        "{\"cash\":50}",
        std::string("before\0after", 12),
        "\xff\xfe invalid \xc3\x28 utf-8",
        EveryByteValue(64 * 1024),
    };
    // The same key is written again each time, so this also tests that a set replaces the former
    // value, longer or shorter.
    for (const std::string& text : texts) {
        ASSERT_TRUE(store->SetText("save", text));
        EXPECT_TRUE(store->Has("save"));
        EXPECT_EQ(store->GetText("save"), text) << text.size();
    }
    for (int32_t number :
         {0, -1, 7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        ASSERT_TRUE(store->SetInt("appruncount", number));
        EXPECT_EQ(store->GetInt("appruncount"), number);
    }
    // Keys are bytes too, and never spliced into SQL.
    const std::string oddKey = std::string("x'); DROP TABLE preference; --\0", 32);
    ASSERT_TRUE(store->SetInt(oddKey, 3));
    EXPECT_EQ(store->GetInt(oddKey), 3);
    // The table is still there and still holds the last text of the loop, so the odd key was not
    // run as SQL.
    EXPECT_EQ(store->GetText("save"), texts[4]);
    EXPECT_TRUE(log_.Recent().empty());
}

TEST_F(PreferenceStoreTest, AnAbsentKeyIsNotAFailure) {
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Has("first_session"));
    EXPECT_EQ(store->GetText("first_session"), std::nullopt);
    // nullopt alone does not tell an absent key from a failed read; LastCallFailed() does.
    EXPECT_FALSE(store->LastCallFailed());
    EXPECT_EQ(store->GetInt("first_session"), std::nullopt);
    EXPECT_FALSE(store->LastCallFailed());
    // Deleting a key that is not there succeeds, since the wanted state is already reached.
    EXPECT_TRUE(store->Delete("first_session"));
    EXPECT_TRUE(log_.Recent().empty());
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneValueOfTheKindLastSet) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetText("k", "text"));
    // Reading a value as the other kind looks like an absent key and is not counted as a failure.
    EXPECT_EQ(store->GetInt("k"), std::nullopt);
    EXPECT_FALSE(store->LastCallFailed());
    // The number takes the place of the text under the same key; the two kinds are not kept side
    // by side.
    ASSERT_TRUE(store->SetInt("k", 5));
    EXPECT_EQ(store->GetText("k"), std::nullopt);
    EXPECT_EQ(store->GetInt("k"), 5);
    ASSERT_TRUE(store->Delete("k"));
    EXPECT_FALSE(store->Has("k"));
    EXPECT_EQ(store->GetInt("k"), std::nullopt);
}

TEST_F(PreferenceStoreTest, ASetIsCommittedWhenItReturnsAndSurvivesReopening) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetText("gbconfig", "{}"));
    ASSERT_TRUE(store->SetInt("appruncount", 2));
    {
        auto other = Open();  // another connection sees it while the first is still open
        ASSERT_TRUE(other);
        EXPECT_EQ(other->GetText("gbconfig"), "{}");
    }
    // Closes the first connection, so the values read next can only come from the file.
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetText("gbconfig"), "{}");
    EXPECT_EQ(store->GetInt("appruncount"), 2);
}

TEST_F(PreferenceStoreTest, ANewFileCarriesTheGamesMarksAndUsesWal) {
    // The store is a temporary and is closed at the end of this statement, before the raw reads.
    ASSERT_TRUE(Open());
    EXPECT_EQ(RawText("PRAGMA application_id"), std::to_string(PreferenceStore::kApplicationId));
    EXPECT_EQ(RawText("PRAGMA user_version"), std::to_string(PreferenceStore::kSchemaVersion));
    // WAL mode is recorded in the database file, so a fresh connection sees it.
    EXPECT_EQ(RawText("PRAGMA journal_mode"), "wal");
}

TEST_F(PreferenceStoreTest, ATransactionCommitsAllOrNothing) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetText("save", "generation 1"));
    EXPECT_TRUE(store->Transaction([&] {
        // The old save is read inside the transaction and copied before it is overwritten. The
        // body's result decides: true commits, false undoes.
        return store->SetText("save.previous", *store->GetText("save")) &&
               store->SetText("save", "generation 2");
    }));
    EXPECT_EQ(store->GetText("save.previous"), "generation 1");
    EXPECT_EQ(store->GetText("save"), "generation 2");

    // Both the overwrite and the delete are undone, so neither key shows a trace of generation 3.
    EXPECT_FALSE(store->Transaction([&] {
        store->SetText("save", "generation 3");
        store->Delete("save.previous");
        return false;
    }));
    EXPECT_EQ(store->GetText("save"), "generation 2");
    EXPECT_EQ(store->GetText("save.previous"), "generation 1");
    EXPECT_FALSE(store->LastCallFailed());
}

TEST_F(PreferenceStoreTest, AFailedCallInsideATransactionUndoesItEvenIfTheBodyGoesOn) {
    auto store = Open();
    ASSERT_TRUE(store);
    store.reset();
    // 8589934592 is 2 to the power 33: it fits SQLite's 64-bit integer but not int32_t, so it has
    // to be planted by raw SQL. The store was opened once before to create the table.
    RawExecute("INSERT INTO preference (key, number) VALUES ('huge', 8589934592)");
    store = Open();
    ASSERT_TRUE(store);
    // The body ignores the failed read and returns true, yet the transaction is rolled back and
    // "save" is lost with it.
    EXPECT_FALSE(store->Transaction([&] {
        store->SetText("save", "written");
        store->GetInt("huge");  // not a 32-bit int: reported
        return true;
    }));
    EXPECT_TRUE(store->LastCallFailed());
    EXPECT_FALSE(store->Has("save"));
    EXPECT_THAT(LastError(), HasSubstr("huge"));
}

TEST_F(PreferenceStoreTest, TransactionsNestAndAnExceptionRollsBack) {
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Transaction([&] {
        store->SetInt("outer", 1);
        // The inner body's false undoes only the inner write; the outer transaction goes on and
        // commits.
        EXPECT_FALSE(store->Transaction([&] {
            store->SetInt("inner", 2);
            return false;
        }));
        return true;
    }));
    EXPECT_EQ(store->GetInt("outer"), 1);
    EXPECT_FALSE(store->Has("inner"));

    EXPECT_THROW(store->Transaction([&]() -> bool {
        store->SetInt("thrown", 3);
        throw std::runtime_error("body failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store->Has("thrown"));
    EXPECT_TRUE(store->SetInt("after", 4));  // no transaction was left open
    // Had a transaction stayed open after the exception, "after" would be rolled back on closing
    // and missing after the reopening.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(PreferenceStoreTest, ALockedStoreIsReportedAfterTheBusyTimeout) {
    auto holder = Open();
    auto waiter = Open();
    ASSERT_TRUE(holder && waiter);
    // A short wait keeps the test quick.
    ASSERT_TRUE(waiter->SetBusyTimeout(std::chrono::milliseconds(20)));
    EXPECT_TRUE(holder->Transaction([&] {
        holder->SetText("k", "holder");
        // Runs on the same thread inside the holder's body, so the lock cannot be released while
        // the waiter waits: the timeout is certain to run out.
        EXPECT_FALSE(waiter->SetText("k", "waiter"));
        EXPECT_TRUE(waiter->LastCallFailed());
        return true;
    }));
    EXPECT_THAT(LastError(), HasSubstr("database is locked"));
    EXPECT_THAT(LastError(), HasSubstr("'k'"));
    EXPECT_EQ(waiter->GetText("k"), "holder");
}

TEST_F(PreferenceStoreTest, AFileThatIsNotOursIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        // Builds the file for the case at file_, after the one from the case before was removed.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(file_) << std::string(4096, 'x'); },
         "not a database"},
        {"another application",
         [&] {
             RawExecute(
                 "PRAGMA application_id = 1234; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
         },
         "another application"},
        {"a plain database without an id", [&] { RawExecute("CREATE TABLE preference (key)"); },
         "another application"},
        {"a newer schema",
         [&] {
             // The store makes the file first, so its application id is right and the raised
             // schema version is the one reason to refuse it.
             ASSERT_TRUE(Open());
             RawExecute("PRAGMA user_version = 2");
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        c.make();
        // Drops the error of the case before, so that exactly one line is expected below.
        log_.ClearRecent();
        // Taken before opening, to show that a refused file gets no marks, tables or change of
        // journal mode.
        const std::string before = FileBytes();
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(FileBytes(), before);
        ASSERT_EQ(log_.Recent().size(), 1u);
        EXPECT_EQ(log_.Recent()[0].level, Log::Level::Error);
        EXPECT_THAT(LastError(), HasSubstr(c.reason));
        EXPECT_THAT(LastError(), HasSubstr(file_.string()));
    }
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeCreatedIsReported) {
    fs::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a plain file";
    // A path below a plain file, so SQLite can neither open nor create it.
    file_ = blocker / "prefs.sqlite";
    EXPECT_EQ(Open(), nullptr);
    EXPECT_THAT(LastError(), HasSubstr("unable to open database file"));
    EXPECT_THAT(LastError(), HasSubstr(file_.string()));
}

}  // namespace

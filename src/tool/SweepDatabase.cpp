/*
 * Keeps one row a run in the SQLite table, with the run's key as primary key. Open hands out a
 * database only once the table is there; Put and All then each prepare a statement of their own on
 * that connection and finalize it before they return. The full result is stored as JSON in the
 * last column, and All rebuilds it from there, while the columns for times, milestones and checks
 * are written beside it but not read back here.
 */
#include "tool/SweepDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace tool {

namespace {

// The columns without NOT NULL are those a run without a result leaves empty. IF NOT EXISTS leaves
// a table already in the file as it is, so a column added here does not appear in older databases.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS runs (
    key TEXT PRIMARY KEY,
    variant INTEGER NOT NULL,
    parameters TEXT NOT NULL,
    plan TEXT NOT NULL,
    seed INTEGER NOT NULL,
    status TEXT NOT NULL,
    detail TEXT NOT NULL,
    command TEXT NOT NULL,
    played_s REAL,
    wall_s REAL,
    milestones TEXT,
    pacing TEXT,
    pacing_held INTEGER,
    violations TEXT,
    soak_held INTEGER,
    result TEXT
);)";

// Finalizes the statement however the function leaves.
class Statement {
public:
    // When the SQL cannot be prepared the pointer stays null, which callers must check through
    // get(); the reason is then in the connection's error message.
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, which is needed because
// some callers pass a temporary that is gone before the statement is stepped.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Columns count from 0, unlike parameters. NULL reads as an empty string. The text is fetched
// before its size, so that the size is that of the converted text.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace

std::unique_ptr<SweepDatabase> SweepDatabase::Open(const std::filesystem::path& file,
                                                   std::string& error) {
    sqlite3* db = nullptr;
    // SQLite usually hands back a connection even when opening fails. It holds the message and
    // must still be closed, in that order; closing a null one does nothing.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        error = fmt::format("cannot open {}: {}", file.string(), db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns the connection, so the early return below closes it.
    std::unique_ptr<SweepDatabase> database(new SweepDatabase(db));
    char* message = nullptr;
    // Opening does not yet read the file, so one that is not a database first shows itself here.
    // With WAL, synchronous=NORMAL may lose the latest commits in a power cut but keeps the
    // database consistent.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     &message) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = fmt::format("{} is not a sweep's database: {}", file.string(),
                            message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return nullptr;
    }
    // A statement that finds the file locked by another connection now waits up to five seconds
    // before it fails.
    sqlite3_busy_timeout(db, 5000);
    return database;
}

SweepDatabase::~SweepDatabase() {
    sqlite3_close(db_);
}

bool SweepDatabase::Put(const Row& row, std::string& error) {
    // The column list, the question marks and the numbers in the binds below must stay in the same
    // order.
    Statement statement(db_,
                        "INSERT OR REPLACE INTO runs (key, variant, parameters, plan, seed, "
                        "status, detail, command, played_s, wall_s, milestones, pacing, "
                        "pacing_held, violations, soak_held, result) VALUES "
                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* s = statement.get();
    if (!s) {
        error = fmt::format("cannot record run {}: {}", row.key, sqlite3_errmsg(db_));
        return false;
    }
    BindText(s, 1, row.key);
    sqlite3_bind_int64(s, 2, static_cast<sqlite3_int64>(row.variant));
    BindText(s, 3, row.parameters);
    BindText(s, 4, row.plan);
    // SQLite integers are signed, so a seed above 2^63 - 1 is stored as a negative number, the
    // largest as -1. The cast back in All restores it.
    sqlite3_bind_int64(s, 5, static_cast<sqlite3_int64>(row.seed));
    BindText(s, 6, row.status);
    BindText(s, 7, row.detail);
    BindText(s, 8, row.command);
    // Without a result, parameters 9 to 16 stay unbound, which SQLite stores as NULL; All takes a
    // NULL in the last one as no result.
    if (row.result) {
        const nlohmann::json json = row.result->ToJson();
        sqlite3_bind_double(s, 9, row.result->played);
        sqlite3_bind_double(s, 10, row.result->wallSeconds);
        BindText(s, 11, json["milestones"].dump());
        BindText(s, 12, json["pacing"].dump());
        sqlite3_bind_int(s, 13, row.result->PacingHeld() ? 1 : 0);
        BindText(s, 14, json["violations"].dump());
        sqlite3_bind_int(s, 15, row.result->SoakHeld() ? 1 : 0);
        BindText(s, 16, json.dump());
    }
    // An insert returns no rows, so any answer but SQLITE_DONE is a failure.
    if (sqlite3_step(s) != SQLITE_DONE) {
        error = fmt::format("cannot record run {}: {}", row.key, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::optional<std::map<std::string, SweepDatabase::Row>> SweepDatabase::All(std::string& error) {
    Statement statement(db_,
                        "SELECT key, variant, parameters, plan, seed, status, detail, command, "
                        "result FROM runs");
    sqlite3_stmt* s = statement.get();
    if (!s) {
        error = fmt::format("cannot read the runs: {}", sqlite3_errmsg(db_));
        return std::nullopt;
    }
    std::map<std::string, Row> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        Row row;
        row.key = ColumnText(s, 0);
        row.variant = static_cast<std::size_t>(sqlite3_column_int64(s, 1));
        row.parameters = ColumnText(s, 2);
        row.plan = ColumnText(s, 3);
        row.seed = static_cast<uint64_t>(sqlite3_column_int64(s, 4));
        row.status = ColumnText(s, 5);
        row.detail = ColumnText(s, 6);
        row.command = ColumnText(s, 7);
        // Only the JSON is read back. If it no longer parses, the result stays empty.
        if (sqlite3_column_type(s, 8) != SQLITE_NULL) {
            row.result = RunResult::FromText(ColumnText(s, 8)).value;
        }
        // A done run whose result no longer reads is run again.
        if (row.status == kDone && !row.result) {
            continue;
        }
        rows.emplace(row.key, std::move(row));
    }
    // The loop also ends on an error. A half-read map would make done runs look open, so nothing
    // is returned then.
    if (step != SQLITE_DONE) {
        error = fmt::format("cannot read the runs: {}", sqlite3_errmsg(db_));
        return std::nullopt;
    }
    return rows;
}

}  // namespace tool

/*
 * Keeps text and ints under string keys in one SQLite table. Open takes a connection through
 * checks that leave the file alone, then through the steps that may write to it, and hands out a
 * store only when they have all passed. A keyed call clears the last failure, borrows a cached
 * statement for its duration, binds and steps it. Errors end in Report, which sets two flags: one
 * answers LastCallFailed, the other makes the Transaction around the call roll back. KeepAside
 * needs no store and works on the files alone.
 */
#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/TimeText.h"

namespace engine {

namespace {

// The cached statements, by index into statements_.
enum Query : int { kHas, kGetText, kGetInt, kSet, kDelete, kBegin, kRelease, kRollBackTo, kCount };

// The order must match Query, because PrepareStatements appends the statements in this order and
// the calls index them by that enum. Nested levels can share the savepoint name: SQLite resolves
// it to the most recent one.
constexpr const char* kQuerySql[kCount] = {
    "SELECT 1 FROM preference WHERE key = ?1",
    "SELECT text FROM preference WHERE key = ?1",
    "SELECT number FROM preference WHERE key = ?1",
    "INSERT OR REPLACE INTO preference (key, text, number) VALUES (?1, ?2, ?3)",
    "DELETE FROM preference WHERE key = ?1",
    // Savepoints rather than BEGIN so that transactions nest.
    "SAVEPOINT body",
    "RELEASE body",
    "ROLLBACK TO body",
};

// Exactly one of text and number is set: that is the value's kind.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS preference ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  text BLOB,"
    "  number INTEGER,"
    "  CHECK ((text IS NULL) <> (number IS NULL))"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1263818578;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
// The schema script is a plain literal and cannot take in the constants, so these asserts stop the
// build when one side changes without the other.
static_assert(PreferenceStore::kApplicationId == 1263818578);
static_assert(PreferenceStore::kSchemaVersion == 1);

// Leaves a cached statement unused again (reset, parameters unbound) however a call ends,
// so no bound buffer outlives the call that lent it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // A SELECT that stopped on a row keeps its read transaction open until it is reset.
        sqlite3_reset(statement_);
        // SetText and SetInt share one statement and bind only their own column. A value left over
        // from the other would set both columns and break the table's CHECK.
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// A null pointer would bind NULL instead of an empty value.
const char* NonNull(std::string_view bytes) {
    return bytes.empty() ? "" : bytes.data();
}

int BindKey(sqlite3_stmt* statement, std::string_view key) {
    // The key is parameter 1 in every cached statement that takes one. SQLITE_STATIC means SQLite
    // keeps the pointer without copying, so the caller's bytes must stay alive until StatementUse
    // unbinds them.
    return sqlite3_bind_text64(statement, 1, NonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnBytes(sqlite3_stmt* statement) {
    // The blob is fetched before its size, the order SQLite advises, so the size belongs to the
    // form just read. A null pointer comes back for an empty blob and also when memory runs out;
    // GetText tells the two apart.
    const void* data = sqlite3_column_blob(statement, 0);
    const int size = sqlite3_column_bytes(statement, 0);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       OpenFailure* failure) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int opened = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // The store takes the handle before the result of opening is looked at, because SQLite usually
    // gives one back even on failure and it still has to be closed.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, file));
    // Until the file has passed its checks, closing must not fold its -wal into it or delete
    // that: a refused or damaged store is left exactly as it was found.
    const auto foldOnClose = [db](bool fold) {
        return sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, fold ? 0 : 1, nullptr) ==
               SQLITE_OK;
    };
    // The chain stops at the first step that fails, and its order matters. Ownership and integrity
    // are checked while folding is off; only then may Configure change the journal mode and
    // CreateSchema write. The statements come last because preparing them needs the table to
    // exist.
    const bool ready =
        opened == SQLITE_OK
            ? (foldOnClose(false) || store->Fail("configure")) &&
                  store->SetBusyTimeout(kDefaultBusyTimeout) && store->CheckOwnership() &&
                  store->CheckIntegrity() && (foldOnClose(true) || store->Fail("configure")) &&
                  store->Configure() && store->CreateSchema() && store->PrepareStatements()
            : store->Fail("open the store");
    if (failure) {
        *failure = ready ? OpenFailure::None : store->refusal_;
        if (!ready && *failure == OpenFailure::None) {
            // SQLite's own verdict on the file, for the failures no check above named.
            const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
            *failure = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenFailure::Damaged
                                                                       : OpenFailure::Unavailable;
        }
    }
    return ready ? std::move(store) : nullptr;
}

std::optional<std::filesystem::path> PreferenceStore::KeepAside(const std::filesystem::path& file,
                                                                WallTime at) {
    namespace fs = std::filesystem;
    // "2026-12-31 17:30:00" becomes "2026-12-31-173000": no spaces or colons in a file name.
    std::string stamp = TimeText::Format(at);
    std::replace(stamp.begin(), stamp.end(), ' ', '-');
    stamp.erase(std::remove(stamp.begin(), stamp.end(), ':'), stamp.end());

    // An error while looking counts as taken, so a name that could not be checked is passed over.
    // This matters because a POSIX rename silently replaces an existing target.
    const auto taken = [](const fs::path& path) {
        std::error_code error;
        return fs::exists(path, error) || error;
    };
    fs::path aside;
    for (int attempt = 1; attempt <= 100 && aside.empty(); ++attempt) {
        fs::path candidate = file;
        // The first try has no counter; the second gives ".damaged-2026-12-31-173000.2". A name is
        // chosen only when its -wal and -shm companions are free too, since all three files share
        // it.
        candidate +=
            attempt == 1 ? ".damaged-" + stamp : fmt::format(".damaged-{}.{}", stamp, attempt);
        if (!taken(candidate) && !taken(fs::path(candidate) += "-wal") &&
            !taken(fs::path(candidate) += "-shm")) {
            aside = std::move(candidate);
        }
    }
    if (aside.empty()) {
        Log::Current().Error("PreferenceStore: no free name to keep " + file.string() + " aside");
        return std::nullopt;
    }

    // The -wal and -shm go first and the file last: a new store must never find the old
    // log beside it, and if a later move fails the earlier ones are undone.
    std::vector<std::pair<fs::path, fs::path>> moved;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = fs::path(file) += suffix;
        const fs::path to = fs::path(aside) += suffix;
        std::error_code error;
        // A missing -wal or -shm is normal, for instance after a clean close, and is skipped. An
        // error from the check itself falls through to the failure branch below.
        if (!fs::exists(from, error) && !error) {
            continue;
        }
        if (!error) {
            fs::rename(from, to, error);
        }
        if (error) {
            Log::Current().Error(fmt::format("PreferenceStore: cannot move {} to {}: {}",
                                             from.string(), to.string(), error.message()));
            // Only moves that succeeded are listed here, and they are taken back newest first.
            for (auto undo = moved.rbegin(); undo != moved.rend(); ++undo) {
                std::error_code ignored;
                fs::rename(undo->second, undo->first, ignored);
            }
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return aside;
}

PreferenceStore::PreferenceStore(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    // The statements go before the connection, since sqlite3_close refuses with SQLITE_BUSY while
    // any is left. After a failed Open the list may be short or empty.
    for (sqlite3_stmt* statement : statements_) {
        sqlite3_finalize(statement);
    }
    if (sqlite3_close(db_) != SQLITE_OK) {
        Fail("close the store");
    }
}

// Runs before anything is written, so a file that is not ours stays exactly as it was.
bool PreferenceStore::CheckOwnership() {
    std::optional<int64_t> id = QueryNumber("PRAGMA application_id");
    std::optional<int64_t> version = id ? QueryNumber("PRAGMA user_version") : std::nullopt;
    // Each query runs only if the one before it succeeded, so a value in tables proves that id and
    // version are set too.
    std::optional<int64_t> tables =
        version ? QueryNumber("SELECT count(*) FROM sqlite_schema") : std::nullopt;
    if (!tables) {
        return false;
    }
    // All three must be zero. A database that never set an id but has tables reads 0, 0 and more
    // than 0, and goes on to be refused below for its id.
    if (*id == 0 && *version == 0 && *tables == 0) {
        return true;  // a new, empty file
    }
    if (*id != kApplicationId) {
        refusal_ = OpenFailure::Refused;
        return Report(
            fmt::format("PreferenceStore: refused {}: it is the database of another application "
                        "(application id {:#010x}); the file is left untouched",
                        file_.string(), static_cast<uint32_t>(*id)));
    }
    if (*version > kSchemaVersion) {
        refusal_ = OpenFailure::Refused;
        return Report(fmt::format(
            "PreferenceStore: refused {}: it was written by a newer version of the game "
            "(schema {}, this build reads up to {}); the file is left untouched",
            file_.string(), *version, kSchemaVersion));
    }
    return true;
}

// Reads every page once, so a store cut short or overwritten in the middle is found at start
// rather than at the first read of the save.
bool PreferenceStore::CheckIntegrity() {
    sqlite3_stmt* statement = nullptr;
    // The argument 1 ends the check at the first problem, which is enough to refuse the file. A
    // sound database answers with the single row "ok".
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK) {
        return Fail("check");
    }
    const int stepped = sqlite3_step(statement);
    const auto* verdict = stepped == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    // The text is copied because SQLite's pointer dies with the statement. For the same reason of
    // order, Fail runs before the finalize, while the connection still holds the error of the
    // step.
    const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
    if (stepped != SQLITE_ROW) {
        Fail("check");
    }
    sqlite3_finalize(statement);
    if (stepped != SQLITE_ROW) {
        return false;
    }
    if (text != "ok") {
        refusal_ = OpenFailure::Damaged;
        return Report("PreferenceStore: " + file_.string() + " is damaged: " + text);
    }
    return true;
}

bool PreferenceStore::Configure() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &statement, nullptr) !=
        SQLITE_OK) {
        return Fail("switch to WAL");
    }
    const bool stepped = sqlite3_step(statement) == SQLITE_ROW;
    const auto* mode = stepped ? sqlite3_column_text(statement, 0) : nullptr;
    const std::string journal = mode ? reinterpret_cast<const char*>(mode) : "";
    if (!stepped) {
        Fail("switch to WAL");
    }
    sqlite3_finalize(statement);
    if (!stepped) {
        return false;
    }
    if (journal != "wal") {
        return Report("PreferenceStore: cannot switch " + file_.string() +
                      " to WAL; it stays in mode '" + journal + "'");
    }
    // FULL: the WAL is synced at every commit, so a set survives a power cut once it returns.
    return Execute("PRAGMA synchronous = FULL", "make commits durable");
}

bool PreferenceStore::CreateSchema() {
    // A new file reads 0 and gets the table. The script sets the version in the same transaction
    // that creates the table, so a creation that fails midway does not leave the version raised.
    std::optional<int64_t> version = QueryNumber("PRAGMA user_version");
    if (!version) {
        return false;
    }
    if (*version >= kSchemaVersion) {
        return true;
    }
    if (Execute(kCreateSchema, "create the store's table")) {
        return true;
    }
    // sqlite3_exec stops at the first statement that fails, which can leave the script's BEGIN
    // open. Autocommit is off exactly while a transaction is open, so ROLLBACK runs only when
    // there is something to undo.
    if (!sqlite3_get_autocommit(db_)) {
        Execute("ROLLBACK", "undo the half-made table");
    }
    return false;
}

bool PreferenceStore::PrepareStatements() {
    for (const char* sql : kQuerySql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            return Fail(std::string("prepare \"") + sql + "\"");
        }
        // Stored at once, so that the destructor also frees the statements prepared before a later
        // one fails.
        statements_.push_back(statement);
    }
    return true;
}

// Meant for SQL that yields one row with one number; no row at all counts as a failure.
std::optional<int64_t> PreferenceStore::QueryNumber(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail(std::string("read \"") + sql + "\" from");
        return std::nullopt;
    }
    std::optional<int64_t> number;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        number = sqlite3_column_int64(statement, 0);
    } else {
        Fail(std::string("read \"") + sql + "\" from");
    }
    sqlite3_finalize(statement);
    return number;
}

bool PreferenceStore::Execute(const char* sql, std::string_view action) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Fail(action);
    }
    return true;
}

bool PreferenceStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    // SQLite takes zero or less as no waiting at all.
    if (sqlite3_busy_timeout(db_, static_cast<int>(timeout.count())) != SQLITE_OK) {
        return Fail("set the busy timeout of");
    }
    return true;
}

std::optional<bool> PreferenceStore::FindRow(sqlite3_stmt* statement, std::string_view key,
                                             std::string_view action) {
    if (BindKey(statement, key) != SQLITE_OK) {
        Fail(action, key);
        return std::nullopt;
    }
    // On success the statement stays on its row, so the caller can read column 0 until its
    // StatementUse resets it.
    const int stepped = sqlite3_step(statement);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
        Fail(action, key);
        return std::nullopt;
    }
    return stepped == SQLITE_ROW;
}

bool PreferenceStore::Has(std::string_view key) {
    BeginCall();
    sqlite3_stmt* statement = statements_[kHas];
    StatementUse use(statement);
    // A failed lookup also gives false; LastCallFailed tells it from an absent key.
    return FindRow(statement, key, "look up").value_or(false);
}

std::optional<std::string> PreferenceStore::GetText(std::string_view key) {
    BeginCall();
    sqlite3_stmt* statement = statements_[kGetText];
    StatementUse use(statement);
    std::optional<bool> found = FindRow(statement, key, "read the text of");
    if (!found || !*found || sqlite3_column_type(statement, 0) == SQLITE_NULL) {
        return std::nullopt;  // failed, absent, or an int
    }
    std::string bytes = ColumnBytes(statement);
    // After a successful step the connection's code is SQLITE_ROW, so SQLITE_NOMEM here means that
    // fetching the bytes failed and the value was not really empty.
    if (bytes.empty() && sqlite3_errcode(db_) == SQLITE_NOMEM) {
        Fail("read the text of", key);
        return std::nullopt;
    }
    return bytes;
}

std::optional<int32_t> PreferenceStore::GetInt(std::string_view key) {
    BeginCall();
    sqlite3_stmt* statement = statements_[kGetInt];
    StatementUse use(statement);
    std::optional<bool> found = FindRow(statement, key, "read the int of");
    if (!found || !*found || sqlite3_column_type(statement, 0) == SQLITE_NULL) {
        return std::nullopt;  // failed, absent, or a text
    }
    const int64_t number = sqlite3_column_int64(statement, 0);
    // The column holds 64 bits, so a stored 2147483648 would wrap if it were simply cast. It is
    // reported as a failure instead.
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        Report(fmt::format("PreferenceStore: '{}' in {} holds {}, which is not a 32-bit int", key,
                           file_.string(), number));
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

bool PreferenceStore::SetText(std::string_view key, std::string_view value) {
    BeginCall();
    sqlite3_stmt* statement = statements_[kSet];
    StatementUse use(statement);
    // Parameter 3 stays unbound and is stored as NULL. Because the whole row is replaced, an int
    // previously held under this key disappears.
    if (sqlite3_bind_blob64(statement, 2, NonNull(value), value.size(), SQLITE_STATIC) !=
        SQLITE_OK) {
        return Fail("write the text of", key);
    }
    return StepWithKey(statement, key, "write the text of");
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    BeginCall();
    sqlite3_stmt* statement = statements_[kSet];
    StatementUse use(statement);
    // The mirror of SetText: parameter 2 stays NULL, which makes the value an int.
    if (sqlite3_bind_int64(statement, 3, value) != SQLITE_OK) {
        return Fail("write the int of", key);
    }
    return StepWithKey(statement, key, "write the int of");
}

bool PreferenceStore::Delete(std::string_view key) {
    BeginCall();
    sqlite3_stmt* statement = statements_[kDelete];
    StatementUse use(statement);
    return StepWithKey(statement, key, "delete");
}

bool PreferenceStore::StepWithKey(sqlite3_stmt* statement, std::string_view key,
                                  std::string_view action) {
    // These statements return no rows, so SQLITE_DONE is the only success. Outside a Transaction
    // the step also commits, so a failed commit shows up here.
    if (BindKey(statement, key) != SQLITE_OK || sqlite3_step(statement) != SQLITE_DONE) {
        return Fail(action, key);
    }
    return true;
}

bool PreferenceStore::Transaction(const std::function<bool()>& body) {
    BeginCall();
    if (!Run(kBegin, "begin a transaction in")) {
        return false;
    }
    // Failures are counted per level; an inner level's failures also spoil the outer ones.
    const bool outerFailed = failedInTransaction_;
    failedInTransaction_ = false;
    bool wanted = false;
    try {
        wanted = body();
    } catch (...) {
        // The exception passes on to the caller, but the level must be closed first, or later
        // calls would run inside a savepoint nobody ends.
        EndTransaction(false);
        failedInTransaction_ = outerFailed;
        throw;
    }
    const bool innerFailed = failedInTransaction_;
    const bool commit = wanted && !innerFailed;
    const bool ended = EndTransaction(commit);
    // The calls inside body have overwritten this flag, so it is set anew to speak for the
    // transaction as a whole. A rollback that body asked for is not a failure.
    lastCallFailed_ = innerFailed || !ended;
    failedInTransaction_ = outerFailed || lastCallFailed_;
    return commit && ended;
}

// Commits or rolls back the innermost level; a commit that fails is rolled back too. True
// when the level ended the way that was asked.
bool PreferenceStore::EndTransaction(bool commit) {
    // Releasing the outermost savepoint commits to disk; releasing an inner one only merges its
    // changes into the level around it.
    if (commit && Run(kRelease, "commit a transaction in")) {
        return true;
    }
    if (commit && sqlite3_get_autocommit(db_)) {
        return false;  // the failed commit was already rolled back by SQLite
    }
    // ROLLBACK TO undoes the changes but keeps the savepoint open, so a RELEASE has to follow to
    // remove the level. After a failed commit the result is false even when both succeed.
    const bool undone = Run(kRollBackTo, "roll back a transaction in");
    const bool closed = Run(kRelease, "close a rolled back transaction in");
    return !commit && undone && closed;
}

bool PreferenceStore::Run(int query, std::string_view action) {
    sqlite3_stmt* statement = statements_[query];
    // The reset at the end of this call leaves the statement free before body runs, so a nested
    // Transaction can step the same one again.
    StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        return Fail(action);
    }
    return true;
}

bool PreferenceStore::Fail(std::string_view action, std::string_view key) {
    // SQLite keeps only the error of the latest call on a connection, so Fail has to come before
    // any other call on it. The handle is null only when SQLite could not allocate one.
    const char* message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    if (key.empty()) {
        return Report(fmt::format("PreferenceStore: cannot {} {}: {} (code {})", action,
                                  file_.string(), message, code));
    }
    return Report(fmt::format("PreferenceStore: cannot {} '{}' in {}: {} (code {})", action, key,
                              file_.string(), message, code));
}

bool PreferenceStore::Report(const std::string& message) {
    Log::Current().Error(message);
    // BeginCall clears the first flag at the next call, while the second lasts until a Transaction
    // resets it. A failed read therefore spoils the transaction around it just as a failed write
    // does.
    lastCallFailed_ = true;
    failedInTransaction_ = true;
    return false;
}

}  // namespace engine

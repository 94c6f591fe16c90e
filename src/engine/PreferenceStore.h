#pragma once
// The persistent key-value store behind the save record and the framework's values: one
// SQLite file in the data folder, one connection. A set is on disk when it returns (WAL,
// synchronous FULL); every failure is logged with SQLite's message and returned as false or
// nothing, never hidden.
//
// One value per key, either text or an int; the last set decides which. A typed get of the
// other kind finds nothing (and is not a failure). Text is stored as the bytes given (NUL
// bytes and invalid UTF-8 included) and read back identically.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    // Marks the file as this game's ("KTWR"); any other id means someone else's database.
    static constexpr int32_t kApplicationId = 0x4B545752;
    // The newest file layout this build reads and writes.
    static constexpr int32_t kSchemaVersion = 1;
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

    // Why Open gave nothing.
    enum class OpenFailure {
        None,
        Damaged,      // not a database, or one whose pages do not hang together
        Refused,      // another application's database, or a newer schema's
        Unavailable,  // the file or its folder cannot be used (permissions, locks, no room)
    };

    // Opens or creates the store. Nothing (with an error line) when the file cannot be opened,
    // is not a database or a damaged one, belongs to another application or was written by a
    // newer schema; such a file is left as it is. `failure`, when given, says which.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 OpenFailure* failure = nullptr);

    // Moves a damaged store out of the way, with its -wal and -shm files when it has them:
    // to <file>.damaged-YYYY-MM-DD-HHMMSS (the local time `at`; a counter follows when that
    // name is taken). The new place of the file, or nothing (with an error line) when it
    // could not be moved; then nothing has moved.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                                          WallTime at);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool Has(std::string_view key);
    std::optional<std::string> GetText(std::string_view key);
    std::optional<int32_t> GetInt(std::string_view key);
    bool SetText(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int32_t value);
    // True when the key is gone afterwards, also when it was never there.
    bool Delete(std::string_view key);

    // Runs body inside one transaction: its sets commit together when it returns true and
    // none of the store's calls inside failed; otherwise everything is undone. Nests.
    // Returns whether it committed.
    bool Transaction(const std::function<bool()>& body);

    // Whether the previous call hit an error, which tells a failed read from an absent key.
    bool LastCallFailed() const { return lastCallFailed_; }

    // How long a call waits for another connection's lock before it fails.
    bool SetBusyTimeout(std::chrono::milliseconds timeout);

private:
    PreferenceStore(sqlite3* db, std::filesystem::path file);

    bool CheckOwnership();
    bool CheckIntegrity();
    bool Configure();
    bool CreateSchema();
    bool PrepareStatements();
    std::optional<int64_t> QueryNumber(const char* sql);
    bool Execute(const char* sql, std::string_view action);

    // Binds the key and steps: whether a row came, nothing when that failed.
    std::optional<bool> FindRow(sqlite3_stmt* statement, std::string_view key,
                                std::string_view action);
    bool StepWithKey(sqlite3_stmt* statement, std::string_view key, std::string_view action);
    bool Run(int query, std::string_view action);
    bool EndTransaction(bool commit);

    // Log one error line (with SQLite's message for Fail) and return false.
    bool Fail(std::string_view action, std::string_view key = {});
    bool Report(const std::string& message);
    void BeginCall() { lastCallFailed_ = false; }

    sqlite3* db_;
    std::filesystem::path file_;
    std::vector<sqlite3_stmt*> statements_;
    bool lastCallFailed_ = false;
    bool failedInTransaction_ = false;
    // Set by CheckOwnership and CheckIntegrity when they refuse a file.
    OpenFailure refusal_ = OpenFailure::None;
};

}  // namespace engine

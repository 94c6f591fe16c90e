#pragma once
// The results of a sweep, kept in an SQLite file in its output folder: one row a run, with
// its parameters, plan and seed, how it ended, its milestones, pacing checks and soak checks.
// A sweep started again reads it to skip the runs that are done. Every failure is returned
// with SQLite's message.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tool/RunResult.h"

struct sqlite3;

namespace tool {

class SweepDatabase {
public:
    // How a run ended.
    static constexpr const char* kDone = "done";
    static constexpr const char* kCrashed = "crashed";
    static constexpr const char* kTimedOut = "timed out";
    static constexpr const char* kMissing = "missing";  // collected, but no result came back

    struct Row {
        std::string key;
        std::size_t variant = 0;
        std::string parameters;  // JSON object of field to value
        std::string plan;
        uint64_t seed = 1;
        std::string status;
        std::string detail;  // why it crashed, how long it was given, ...
        std::string command;
        std::optional<RunResult> result;  // set for a done run
    };

    static constexpr const char* kFile = "sweep.db";

    static std::unique_ptr<SweepDatabase> Open(const std::filesystem::path& file,
                                               std::string& error);
    ~SweepDatabase();
    SweepDatabase(const SweepDatabase&) = delete;
    SweepDatabase& operator=(const SweepDatabase&) = delete;

    // Adds the run or replaces its row.
    bool Put(const Row& row, std::string& error);
    // Every row by key.
    std::optional<std::map<std::string, Row>> All(std::string& error);

private:
    explicit SweepDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

}  // namespace tool

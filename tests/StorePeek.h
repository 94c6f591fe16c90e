#pragma once
// Reads one text of a game's preference store from outside, while the game may be creating or
// writing it: a read-only connection that never creates the file, its tables or its
// application id, so the game's own open of a new store cannot find a half-made one.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

inline std::optional<std::string> PeekStoredText(const std::filesystem::path& file,
                                                 const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 1000);
    std::optional<std::string> text;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT text FROM preference WHERE key = ?1", -1, &query,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        if (const unsigned char* value = sqlite3_column_text(query, 0)) {
            text = reinterpret_cast<const char*>(value);
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return text;
}

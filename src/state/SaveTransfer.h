#pragma once
// The save as one line of text the player can keep, move and paste back: a mark of this game,
// the format version, a checksum of the save text and the save itself in base64, so that a
// line cut short or mistyped in a chat is caught before anything is read. Bringing a line back
// reads it with the store's own reader and mends it as a load would.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Configuration.h"
#include "engine/Result.h"
#include "state/Database.h"

namespace state {

class SaveTransfer {
public:
    static constexpr int kVersion = 1;
    static constexpr std::string_view kMark = "KTSAVE";

    // String-table ids of what the player is told.
    static constexpr const char* kDamagedMessage = "saveimportbad";
    static constexpr const char* kNewerMessage = "saveimportnewer";

    struct Imported {
        engine::Result<Database> read;   // the save, or what was wrong with the line
        std::string messageId;           // the toast to show when the line is refused
        std::vector<std::string> mends;  // what was mended, one line each
    };

    // KTSAVE-1-<crc32 of the save text, 8 hex digits>-<the save text in base64>.
    static std::string Export(const std::string& saveText);
    // Reads a line made by Export; spaces and line breaks around it are ignored. `defaults`
    // is a new save, as for a load.
    static Imported Import(std::string_view line, const economy::Configuration& configuration,
                           const Database& defaults);

    static uint32_t Checksum(std::string_view text);
    static std::string Base64(std::string_view bytes);
    // Empty optional when `text` is not base64.
    static std::optional<std::string> FromBase64(std::string_view text);

private:
    static Imported Refused(const char* messageId, std::string why);
};

}  // namespace state

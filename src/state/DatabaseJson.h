#pragma once
// The stored form of the save record: one JSON object per record, keys in field order,
// enumerations as their numbers, doubles that read back bit for bit. Reading checks every
// field (presence, type, range, list shape) and refuses the whole text at the first fault,
// with a message naming the field: a missing field or a key the game never writes means the
// text is not a save of this game. Only fields a later version adds (declared so in the
// reader) may be missing and take the new-save defaults. Levels and stocks out of what the
// game plays still read; SaveRepair mends them.
//
// Writing never produces a text that reading would refuse for a number: a NaN is written as 0
// and an infinity as the largest finite double of its sign, each with a warning line.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Result.h"
#include "state/Database.h"

namespace state {

class DatabaseJson {
public:
    // A save is a few tens of kilobytes; anything near these limits is not one.
    static constexpr std::size_t kMaxTextBytes = 4u << 20;
    static constexpr std::size_t kMaxDepth = 32;

    // The record, or "restaurant[0].kitchen[2].level: ..." naming the first fault.
    using ReadResult = engine::Result<Database>;

    static nlohmann::ordered_json ToJson(const Database& database);
    static std::string ToText(const Database& database);
    // Compact text of a tree made by ToJson.
    static std::string Dump(const nlohmann::ordered_json& tree);

    // `defaults` is a new save: what a field added by a later version reads as when an older
    // save lacks it. Its first restaurant is the template of every stored restaurant.
    static ReadResult FromText(std::string_view text, const Database& defaults);
    static ReadResult FromJson(const nlohmann::ordered_json& tree, const Database& defaults);
};

}  // namespace state

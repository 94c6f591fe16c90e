#pragma once
// Reads JSON from files, stored copies and servers: parses within a size and a depth cap
// (refusing repeated keys unless told not to), then reads typed fields while it tracks where
// it is, so every refusal names the field ("restaurant[0].kitchen[2].level: ..."). The first
// fault is kept and every later read does nothing, so a loader reads as a plain list of fields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Result.h"

namespace engine {

class JsonReader {
public:
    using Json = nlohmann::ordered_json;

    struct Limits {
        std::size_t maxBytes = 16u << 20;
        std::size_t maxDepth = 64;  // 1 is a flat object or array
        bool refuseRepeatedKeys = true;
    };

    // The name of a field as a loader asks for it; a plain name is required.
    struct Key {
        constexpr Key(const char* name) : name(name) {}       // NOLINT: every plain key is required
        constexpr Key(std::string_view name) : name(name) {}  // NOLINT: so is a named constant
        constexpr Key(std::string_view name, bool optional) : name(name), optional(optional) {}
        std::string_view name;
        bool optional = false;
    };
    static constexpr Key Optional(std::string_view name) { return Key(name, true); }

    enum class Unknown { Refuse, Ignore };

    template <class E, std::size_t N>
    using Names = std::array<std::pair<std::string_view, E>, N>;

    static Result<Json> Parse(std::string_view text);  // within the default limits
    static Result<Json> Parse(std::string_view text, const Limits& limits);
    // The file's bytes; refused when it is no regular file or is larger than `maxBytes`.
    static Result<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes);
    // Bytes of the input shown in a message: anything but printable ASCII becomes \xNN.
    static std::string Printable(std::string_view text);
    // Short text of a value for a message; containers are only named.
    static std::string Describe(const Json& value);

    bool Refused() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Where the reader is, with `last` appended as a member.
    std::string Path(std::string_view last = {}) const;

    // Refuses at the current path, or at one the caller names (for checks after reading).
    bool Fail(std::string_view what);
    bool FailAt(std::string_view path, std::string_view what);

    // One object: `readFields(object)` asks for its fields; with Unknown::Refuse a key it did
    // not ask for is refused.
    template <class ReadFields>
    bool Record(const Json& value, ReadFields readFields, Unknown unknown = Unknown::Refuse) {
        if (Refused() || !IsObject(value)) {
            return false;
        }
        known_.emplace_back();
        const bool read = readFields(value);
        const std::vector<std::string_view> known = std::move(known_.back());
        known_.pop_back();
        return read && (unknown == Unknown::Ignore || OnlyKnown(value, known));
    }

    // The member under `key`, read by `read(value)` with the key on the path. An optional
    // member that is absent reads as true and leaves everything as it was.
    template <class ReadValue>
    bool Field(const Json& object, Key key, ReadValue read) {
        if (Refused()) {
            return false;
        }
        if (!known_.empty()) {
            known_.back().push_back(key.name);
        }
        const auto found = object.find(key.name);
        if (found == object.end()) {
            return key.optional || Fail(MissingField(key.name));
        }
        Enter field(*this, Segment{key.name, kNoIndex});
        return read(*found);
    }

    template <class ReadFields>
    bool Object(const Json& object, Key key, ReadFields readFields,
                Unknown unknown = Unknown::Refuse) {
        return Field(object, key,
                     [&](const Json& value) { return Record(value, readFields, unknown); });
    }

    // Each element of an array value, with its index on the path: `read(element, index)`.
    template <class ReadElement>
    bool Elements(const Json& value, ReadElement read) {
        if (Refused()) {
            return false;
        }
        if (!value.is_array()) {
            return Fail("expected a list, found " + std::string(value.type_name()));
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            Enter at(*this, Segment{{}, i});
            if (!read(value[i], i)) {
                return false;
            }
        }
        return true;
    }

    template <class ReadElement>
    bool List(const Json& object, Key key, ReadElement read) {
        return Field(object, key, [&](const Json& value) { return Elements(value, read); });
    }

    // Each element of the list under `key`, a record: `readFields(record, index)`.
    template <class ReadFields>
    bool Records(const Json& object, Key key, ReadFields readFields,
                 Unknown unknown = Unknown::Refuse) {
        return List(object, key, [&](const Json& value, std::size_t i) {
            return Record(
                value, [&](const Json& record) { return readFields(record, i); }, unknown);
        });
    }

    // Each member of an object whose keys are data (names, ids): `read(name, value)`.
    template <class ReadEntry>
    bool Entries(const Json& value, ReadEntry read) {
        if (Refused() || !IsObject(value)) {
            return false;
        }
        for (const auto& [name, member] : value.items()) {
            Enter at(*this, Segment{name, kNoIndex});
            if (!read(name, member)) {
                return false;
            }
        }
        return true;
    }

    // Values.
    bool AsInt(const Json& value, int32_t& out, int64_t min = kIntMin, int64_t max = kIntMax);
    // A whole number from 0 that may need all 64 bits (seeds, counts).
    bool AsUnsigned(const Json& value, uint64_t& out);
    bool AsNumber(const Json& value, double& out, double min = kLowest, double max = kHighest);
    // Refuses a number beyond single precision.
    bool AsFloat(const Json& value, float& out, double min = kLowest, double max = kHighest);
    bool AsBool(const Json& value, bool& out);
    bool AsText(const Json& value, std::string& out);
    template <class E, std::size_t N>
    bool AsName(const Json& value, const Names<E, N>& names, E& out) {
        if (value.is_string()) {
            for (const auto& [name, candidate] : names) {
                if (value.get_ref<const std::string&>() == name) {
                    out = candidate;
                    return true;
                }
            }
        }
        std::string list;
        for (const auto& entry : names) {
            list += (list.empty() ? "\"" : ", \"") + std::string(entry.first) + "\"";
        }
        return Fail("expected one of " + list + ", found " + Describe(value));
    }

    // Fields: the value under `key`, read as above.
    bool Int(const Json& object, Key key, int32_t& out, int64_t min = kIntMin,
             int64_t max = kIntMax);
    bool Unsigned(const Json& object, Key key, uint64_t& out);
    bool Number(const Json& object, Key key, double& out, double min = kLowest,
                double max = kHighest);
    bool Float(const Json& object, Key key, float& out, double min = kLowest,
               double max = kHighest);
    bool Bool(const Json& object, Key key, bool& out);
    bool Text(const Json& object, Key key, std::string& out);
    template <class E, std::size_t N>
    bool Name(const Json& object, Key key, const Names<E, N>& names, E& out) {
        return Field(object, key, [&](const Json& value) { return AsName(value, names, out); });
    }

    static constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
    static constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
    static constexpr double kLowest = std::numeric_limits<double>::lowest();
    static constexpr double kHighest = std::numeric_limits<double>::max();

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    struct Segment {
        std::string_view key;
        std::size_t index;
    };

    // Pops what it pushed when the scope ends.
    class Enter {
    public:
        Enter(JsonReader& reader, Segment segment) : reader_(reader) {
            reader_.path_.push_back(segment);
        }
        ~Enter() { reader_.path_.pop_back(); }
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        JsonReader& reader_;
    };

    static std::string MissingField(std::string_view name);
    bool IsObject(const Json& value);
    bool OnlyKnown(const Json& object, const std::vector<std::string_view>& known);

    std::vector<Segment> path_;
    // Per record being read, innermost last: the keys its reader has asked for.
    std::vector<std::vector<std::string_view>> known_;
    std::string error_;
};

}  // namespace engine

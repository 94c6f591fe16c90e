/*
 * Turns JSON text into a tree, then copies checked values from the tree into plain variables.
 * Parse screens the text and drives TreeBuilder, which places each value through a stack of open
 * containers and stops at the first fault. On the finished tree the field methods go through
 * Field, which puts the key on the path, to the matching As method, which writes its out argument
 * only after its checks pass. Those failures end in FailAt, which keeps the first message in
 * error_; Parse and ReadFile are static and hand their faults back in the Result instead.
 */
#include "engine/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace {

using Json = JsonReader::Json;

// Builds the tree through SAX events so that the depth is capped before anything nests,
// repeated keys can be refused, and a fault names the field it happened in.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(const JsonReader::Limits& limits) : limits_(limits) {}

    Json root;
    std::string error;

    // Each event returns true to go on; a false from any of them makes the parser stop.
    bool null() override { return Place(Json(nullptr)); }
    bool boolean(bool value) override { return Place(Json(value)); }
    bool number_integer(number_integer_t value) override { return Place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Place(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Place(Json(value)); }
    bool string(string_t& value) override { return Place(Json(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary data is not JSON text"); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // The key is stored before the check, so that the path in the message ends with the repeated
    // key itself.
    bool key(string_t& name) override {
        Frame& top = frames_.back();
        top.key = std::move(name);
        if (limits_.refuseRepeatedKeys && top.node->contains(top.key)) {
            return Fail("the key appears twice");
        }
        return true;
    }

    // The parser reports its own faults here. Input text quoted in them may hold unprintable
    // bytes, hence Printable.
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::json::exception& fault) override {
        std::string_view what = fault.what();
        // Drop the "[json.exception.parse_error.101] " prefix; the rest says what is wrong.
        if (const auto end = what.find("] "); what.starts_with("[json.") && end != what.npos) {
            what.remove_prefix(end + 2);
        }
        return Fail(JsonReader::Printable(what));
    }

private:
    // One open container. The node pointer stays valid because only the innermost container grows:
    // a parent gets no new element until the child's frame is popped.
    struct Frame {
        Json* node;
        std::string key;  // in an object: the member being read
    };

    // Moves a value to where the innermost frame says it belongs and returns its final address,
    // which Open needs for the new frame. With no frame open, the value is the root.
    Json* Placed(Json&& value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        // When repeated keys are allowed, this finds the existing member, so the last value wins
        // and keeps the first one's position.
        Json& member = (*top.node)[top.key];
        member = std::move(value);
        return &member;
    }

    bool Place(Json&& value) { return Placed(std::move(value)) != nullptr; }

    bool Open(Json&& container) {
        // Checked before the push: with maxDepth 1 the first container opens at size 0, and one
        // inside it is refused at size 1.
        if (frames_.size() >= limits_.maxDepth) {
            return Fail(fmt::format("nested deeper than {} levels", limits_.maxDepth));
        }
        Json* placed = Placed(std::move(container));
        frames_.push_back({placed, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    // Keeps the first fault and returns false, which ends the parse. The path is read from the
    // frames as they stand at that moment.
    bool Fail(std::string_view what) {
        if (error.empty()) {
            const std::string path = PathText();
            error = path.empty() ? std::string(what) : fmt::format("{}: {}", path, what);
        }
        return false;
    }

    // Every open container but the innermost holds the next one as its last element; the
    // innermost is about to receive the value the fault is in.
    std::string PathText() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.node->is_array()) {
                const std::size_t size = frame.node->size();
                // For {"a":[1,{"b":...}]} with the fault at b, the array already holds the inner
                // object as its second element, so size - 1 gives a[1].b. In an innermost array of
                // two finished elements the faulty one is not stored yet, so size itself gives
                // [2].
                path += fmt::format("[{}]", i + 1 == frames_.size() ? size : size - 1);
            } else if (!frame.key.empty()) {
                path += (path.empty() ? "" : ".") + frame.key;
            }
        }
        return JsonReader::Printable(path);
    }

    const JsonReader::Limits& limits_;
    std::vector<Frame> frames_;
};

}  // namespace

Result<Json> JsonReader::Parse(std::string_view text) {
    return Parse(text, Limits{});
}

// The size is checked before any work is done on the text. The builder keeps only a reference to
// limits, which outlives it here.
Result<Json> JsonReader::Parse(std::string_view text, const Limits& limits) {
    if (text.size() > limits.maxBytes) {
        return Result<Json>::Refused(
            fmt::format("the text is {} bytes long, more than the {} "
                        "allowed",
                        text.size(), limits.maxBytes));
    }
    // The parser takes a zero byte for the end of the text and would ignore what follows.
    if (const std::size_t zero = text.find('\0'); zero != text.npos) {
        return Result<Json>::Refused(fmt::format("the text holds a zero byte at {}", zero));
    }
    TreeBuilder builder(limits);
    bool parsed = false;
    // Syntax faults arrive through parse_error and a false result; this catches what is thrown
    // instead, such as a failed allocation, so the caller still gets a refusal.
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& fault) {
        return Result<Json>::Refused("cannot be parsed: " + Printable(fault.what()));
    }
    if (!parsed) {
        return Result<Json>::Refused(builder.error.empty() ? "cannot be parsed" : builder.error);
    }
    return {std::move(builder.root), {}};
}

// The size is checked before the buffer is allocated, so an oversized file costs no memory. An
// empty file is accepted and gives an empty text.
Result<std::string> JsonReader::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto refused = [&path](std::string_view why) {
        return Result<std::string>::Refused(fmt::format("{}: {}", path.string(), why));
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return refused("is not a readable file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The error must be tested too, since size holds no real length when the lookup failed.
    if (error || size > maxBytes) {
        return refused(fmt::format("is not a file of at most {} bytes", maxBytes));
    }
    std::ifstream stream(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Covers a file that could not be opened as well as one that became shorter after its size was
    // taken.
    if (!stream || stream.gcount() != static_cast<std::streamsize>(size)) {
        return refused("cannot be read");
    }
    return {std::move(text), {}};
}

std::string JsonReader::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed; without the cast a byte such as 0xC3 would be negative and
        // print as a negative number. A line break becomes \x0A. A backslash passes unchanged, so
        // the result is for reading, not for decoding.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += fmt::format("\\x{:02X}", byte);
        }
    }
    return out;
}

// Strings are named by type like containers, so a message never carries a long text from the
// input.
std::string JsonReader::Describe(const Json& value) {
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    return value.type_name();
}

// Keys are joined by dots and indexes attach directly: the segments a, 0, b give a[0].b. The last
// name is appended to the text only; path_ itself does not change.
std::string JsonReader::Path(std::string_view last) const {
    std::string text;
    const auto append = [&text](const Segment& segment) {
        if (segment.index != kNoIndex) {
            text += fmt::format("[{}]", segment.index);
            return;
        }
        if (!text.empty()) {
            text += '.';
        }
        text += segment.key;
    };
    for (const Segment& segment : path_) {
        append(segment);
    }
    if (!last.empty()) {
        append({last, kNoIndex});
    }
    return Printable(text);
}

bool JsonReader::Fail(std::string_view what) {
    return FailAt(Path(), what);
}

// The false result lets callers write return Fail(...). A non-empty error_ is what Refused tests,
// so this is the point where the reader stops reading further fields.
bool JsonReader::FailAt(std::string_view path, std::string_view what) {
    if (error_.empty()) {
        error_ = path.empty() ? std::string(what) : fmt::format("{}: {}", path, what);
    }
    return false;
}

// Field calls this before it enters the key, so the path in front of the message is that of the
// enclosing object.
std::string JsonReader::MissingField(std::string_view name) {
    return fmt::format("the field \"{}\" is missing", Printable(name));
}

bool JsonReader::IsObject(const Json& value) {
    return value.is_object() ||
           Fail(fmt::format("expected an object, found {}", value.type_name()));
}

// Runs after the record's fields were read. Field notes a key before looking it up, so absent
// optional keys count as known, but a field the loader skipped does not.
bool JsonReader::OnlyKnown(const Json& object, const std::vector<std::string_view>& known) {
    for (const auto& member : object.items()) {
        if (std::find(known.begin(), known.end(), member.key()) == known.end()) {
            return Fail(fmt::format("unknown key \"{}\"", Printable(member.key())));
        }
    }
    return true;
}

// A number written as 3.0 is stored as floating point and is refused. The 32-bit check comes
// before the caller's range, so the final cast stays exact even when min or max is wider than 32
// bits.
bool JsonReader::AsInt(const Json& value, int32_t& out, int64_t min, int64_t max) {
    if (!value.is_number_integer()) {
        return Fail(fmt::format("expected a whole number, found {}", Describe(value)));
    }
    // Large unsigned values must be caught before the signed read: 18446744073709551615 would
    // become -1 there and pass the 32-bit check.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(kIntMax)) {
        return Fail(fmt::format("{} does not fit 32 bits", value.get<uint64_t>()));
    }
    const int64_t number = value.get<int64_t>();
    if (number < kIntMin || number > kIntMax) {
        return Fail(fmt::format("{} does not fit 32 bits", number));
    }
    if (number < min) {
        return Fail(fmt::format("{} is below the least allowed {}", number, min));
    }
    if (number > max) {
        return Fail(fmt::format("{} is above the most allowed {}", number, max));
    }
    out = static_cast<int32_t>(number);
    return true;
}

bool JsonReader::AsUnsigned(const Json& value, uint64_t& out) {
    // Parsed numbers without a minus sign are stored as unsigned; the second test also admits a
    // non-negative value stored as signed, as in a tree built from an int.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0)) {
        return Fail(fmt::format("expected a whole number from 0, found {}", Describe(value)));
    }
    out = value.get<uint64_t>();
    return true;
}

// Whole numbers are accepted too and converted, so those beyond 2^53 may be rounded.
bool JsonReader::AsNumber(const Json& value, double& out, double min, double max) {
    if (!value.is_number()) {
        return Fail(fmt::format("expected a number, found {}", Describe(value)));
    }
    const double number = value.get<double>();
    // Has to come before the range checks: NaN compares false with both bounds and would pass
    // them.
    if (!std::isfinite(number)) {
        return Fail(fmt::format("{} is not a finite number", number));
    }
    if (number < min) {
        return Fail(fmt::format("{} is below the least allowed {}", number, min));
    }
    if (number > max) {
        return Fail(fmt::format("{} is above the most allowed {}", number, max));
    }
    out = number;
    return true;
}

bool JsonReader::AsFloat(const Json& value, float& out, double min, double max) {
    double number = 0.0;
    if (!AsNumber(value, number, min, max)) {
        return false;
    }
    // The range is checked in double precision, so 1e39 passes the default bounds, yet it exceeds
    // the float maximum of about 3.4e38 and the cast below would be undefined.
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        return Fail(fmt::format("{} does not fit single precision", number));
    }
    out = static_cast<float>(number);
    return true;
}

// Numbers are not converted, so 0 and 1 are refused.
bool JsonReader::AsBool(const Json& value, bool& out) {
    if (!value.is_boolean()) {
        return Fail(fmt::format("expected true or false, found {}", Describe(value)));
    }
    out = value.get<bool>();
    return true;
}

bool JsonReader::AsText(const Json& value, std::string& out) {
    if (!value.is_string()) {
        return Fail(fmt::format("expected a text, found {}", Describe(value)));
    }
    // Reads the stored string by reference, so it is copied once, into out. An empty text is
    // accepted.
    out = value.get_ref<const std::string&>();
    return true;
}

// The check runs inside Field while the key is on the path: a level of 0 with min 1 gives "level:
// 0 is below the least allowed 1". An absent optional key never reaches the lambda, so a default
// already in out stays.
bool JsonReader::Int(const Json& object, Key key, int32_t& out, int64_t min, int64_t max) {
    return Field(object, key, [&](const Json& value) { return AsInt(value, out, min, max); });
}

bool JsonReader::Unsigned(const Json& object, Key key, uint64_t& out) {
    return Field(object, key, [&](const Json& value) { return AsUnsigned(value, out); });
}

bool JsonReader::Number(const Json& object, Key key, double& out, double min, double max) {
    return Field(object, key, [&](const Json& value) { return AsNumber(value, out, min, max); });
}

// The bounds are compared as doubles before narrowing, so the stored float may differ from a bound
// by rounding.
bool JsonReader::Float(const Json& object, Key key, float& out, double min, double max) {
    return Field(object, key, [&](const Json& value) { return AsFloat(value, out, min, max); });
}

bool JsonReader::Bool(const Json& object, Key key, bool& out) {
    return Field(object, key, [&](const Json& value) { return AsBool(value, out); });
}

// Sets no length limit of its own; a loader that needs one checks afterwards and refuses through
// FailAt.
bool JsonReader::Text(const Json& object, Key key, std::string& out) {
    return Field(object, key, [&](const Json& value) { return AsText(value, out); });
}

}  // namespace engine

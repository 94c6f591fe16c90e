// The shared JSON reader: the limits a caller sets, and fields read by path. The save, the
// balancing file and the configurations test their own shapes on top of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/JsonReader.h"

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

// Each limit is tried on both sides of its edge, with the other limits loose enough not to
// interfere.
TEST(JsonReaderTest, ParsingKeepsToTheLimitsTheCallerSets) {
    struct Case {
        const char* name;
        std::string text;
        // In order: the most bytes, the deepest nesting, and whether a repeated key is refused.
        JsonReader::Limits limits;
        std::string error;  // empty: parsed
    };
    // Nesting counts objects and arrays, not plain values: {"a": [{"b": 1}]} is object, array,
    // object and so three levels, while an empty array in place of the 1 already makes a fourth.
    const std::vector<Case> cases = {
        {"three levels under a cap of three", R"({"a": [{"b": 1}]})", {64, 3, true}, ""},
        {"four levels under a cap of three",
         R"({"a": [{"b": []}]})",
         {64, 3, true},
         "a[0].b: nested deeper than 3 levels"},
        {"at the size cap", "[1]", {3, 8, true}, ""},
        {"over the size cap",
         "[12]",
         {3, 8, true},
         "the text is 4 bytes long, more than the 3 allowed"},
        {"a repeated key refused",
         R"({"a": {"b": 1, "b": 2}})",
         {64, 8, true},
         "a.b: the key appears twice"},
        {"a repeated key taken", R"({"a": {"b": 1, "b": 2}})", {64, 8, false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Result<Json> parsed = JsonReader::Parse(c.text, c.limits);
        EXPECT_EQ(parsed.error, c.error);
        // Value and error exclude each other: a refused text yields no value, a parsed one no
        // message.
        EXPECT_EQ(parsed.value.has_value(), c.error.empty());
    }
    // Where repeated keys are taken, the last one counts, as every JSON reader does it.
    EXPECT_EQ((*JsonReader::Parse(R"({"b": 1, "b": 2})", {64, 8, false}).value)["b"], 2);
}

// A reader that asks for an optional field, an integer in a range, a list of records and an
// object of named entries, each refusal naming where it is.
std::string FirstFault(const std::string& text) {
    // Returns the message of the first refusal, or an empty text if everything was read. Text that
    // is not valid JSON ends here with the parser's own message, before any field is looked at.
    const engine::Result<Json> root = JsonReader::Parse(text);
    if (!root) {
        return root.error;
    }
    JsonReader in;
    int32_t level = 0;
    std::string name;
    std::map<std::string, bool> flags;
    // The checks are joined by &&, so the first one that fails stops the rest and its message is
    // the one that remains. Keys that no check asked for are refused as well, but only after the
    // fields: with a wrong "flags" and an unknown "extra", the message is about "flags".
    in.Record(*root.value, [&](const Json& j) {
        return in.Text(j, JsonReader::Optional("name"), name) &&
               in.List(j, "floors",
                       [&](const Json& floor, std::size_t) {
                           return in.Record(floor, [&](const Json& f) {
                               // Each floor overwrites level; the values are not needed, only
                               // whether the range of 1 to 100 holds.
                               return in.Int(f, "level", level, 1, 100);
                           });
                       }) &&
               in.Field(j, "flags", [&](const Json& entries) {
                   return in.Entries(entries, [&](const std::string& key, const Json& value) {
                       return in.AsBool(value, flags[key]);
                   });
               });
    });
    return in.Error();
}

TEST(JsonReaderTest, EveryRefusalNamesTheField) {
    // An empty message means accepted. The first case also leaves out "name", which is allowed
    // because that field is optional, whereas a missing "floors" is refused. List entries are
    // numbered from 0, so floors[1] is the second one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"floors": [{"level": 3}], "flags": {"x": true}})", ""},
        {R"({"floors": [], "flags": {}, "name": 7})", "name: expected a text, found 7"},
        {R"({"flags": {}})", "the field \"floors\" is missing"},
        {R"({"floors": [{"level": 3}, {"level": 101}], "flags": {}})",
         "floors[1].level: 101 is above the most allowed 100"},
        {R"({"floors": [{"level": 0}], "flags": {}})",
         "floors[0].level: 0 is below the least allowed 1"},
        {R"({"floors": [{"level": 3, "lvl": 4}], "flags": {}})", "floors[0]: unknown key \"lvl\""},
        {R"({"floors": [], "flags": {"x": true, "y": 1}})",
         "flags.y: expected true or false, found 1"},
        {R"({"floors": [], "flags": [], "extra": 1})", "flags: expected an object, found array"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FirstFault(text), error);
    }
}

TEST(JsonReaderTest, AnUnsignedNumberTakesAll64BitsAndNothingBelowZero) {
    // The first number is 2^64 - 1, the largest that fits. The messages carry no path, as the
    // value read is the root itself.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"18446744073709551615", ""},
        {"0", ""},
        {"-1", "expected a whole number from 0, found -1"},
        {"1.5", "expected a whole number from 0, found 1.5"},
        {R"("7")", "expected a whole number from 0, found string"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        JsonReader in;
        uint64_t seed = 0;
        // The parse result is used without a check because each text here is valid JSON; only its
        // type or range is wrong.
        EXPECT_EQ(in.AsUnsigned(*JsonReader::Parse(text).value, seed), error.empty());
        EXPECT_EQ(in.Error(), error);
        if (error.empty()) {
            // Writing the number out again shows that no digit was lost. Passing through a double
            // would turn the largest value into 18446744073709551616.
            EXPECT_EQ(Json(seed).dump(), text);
        }
    }
}

}  // namespace

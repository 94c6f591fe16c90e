/*
 * Reads a sweep file into the base balancing file, the varied fields with their values, the seeds,
 * the session plans and the options. Load reads the text and puts the path before any error; Parse
 * runs ReadSweep and then checks the number of runs. One JsonReader goes through all the helpers
 * and holds the refusal, while they signal it by returning false, null or an empty list. The
 * balancing file has to be read before the parameters, because each field is looked up in it and
 * its values are fitted to the number found there.
 */
#include "tool/SweepFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/AutoplayPlan.h"
#include "engine/JsonReader.h"
#include "engine/Paths.h"
#include "tool/FieldPath.h"

namespace tool {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;
constexpr auto Optional = JsonReader::Optional;

// A sweep file, like a balancing file, is a few kilobytes.
constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;
// As any JSON reader before it, a sweep or balancing file may repeat a key: the last counts.
constexpr JsonReader::Limits kLimits{kMaxFileSize, JsonReader::Limits{}.maxDepth, false};

// Names a value in error messages. Objects and arrays are given by kind, and other text over 40
// characters is cut to 37 and three dots.
std::string Describe(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return fmt::format("an array of {}", value.size());
    }
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// The member under `key` or null; asking for it makes it a key the record knows.
const Json* Member(JsonReader& in, const Json& object, std::string_view key) {
    // Points into `object`, so it holds only as long as that does.
    const Json* member = nullptr;
    in.Field(object, Optional(key), [&member](const Json& value) {
        member = &value;
        return true;
    });
    return member;
}

// A list given as an array, or a single value standing for a list of one.
template <class ReadItem>
bool Items(JsonReader& in, const Json& value, ReadItem read) {
    if (!value.is_array()) {
        return read(value);
    }
    return in.Elements(value, [&read](const Json& item, std::size_t) { return read(item); });
}

// One end or the step of a range: the number, and the JSON it came as.
struct Bound {
    // Kept beside the number because Range needs to know whether it was written as a whole number,
    // and messages show it as written.
    const Json* json = nullptr;
    double number = 0.0;
};

bool ReadBound(JsonReader& in, const Json& range, std::string_view key, Bound& out) {
    return in.Field(range, key, [&](const Json& value) {
        out.json = &value;
        return in.AsNumber(value, out.number);
    });
}

// from, from + step, ... up to `to`, each worked out from `from` so errors do not pile up.
// Without `hasStep` (seeds) the step is one.
std::vector<Json> Range(JsonReader& in, const Json& range, bool hasStep) {
    const Json one(1);
    // The step starts out pointing at `one`, so the whole-number test below also works for seeds,
    // which have no step.
    Bound from, to, step{&one, 1.0};
    if (!ReadBound(in, range, "from", from) || !ReadBound(in, range, "to", to) ||
        (hasStep && !ReadBound(in, range, "step", step))) {
        return {};
    }
    // A step of zero or less would never reach `to`; this also keeps the division below sound.
    if (!(step.number > 0.0)) {
        in.FailAt(in.Path("step"), fmt::format("must be above zero, got {}", Describe(*step.json)));
        return {};
    }
    if (to.number < from.number) {
        in.FailAt(in.Path("to"), fmt::format("must not be below from ({}), got {}",
                                             Describe(*from.json), Describe(*to.json)));
        return {};
    }
    // The small slack makes up for rounding: 0 to 0.3 by 0.1 divides to just under 3, and without
    // it the last value would be dropped. An end off the grid is not reached, so 0 to 10 by 4
    // gives 0, 4 and 8.
    const double steps = std::floor((to.number - from.number) / step.number * (1.0 + 1e-12) + 1e-9);
    // Checked while still a double, before the count is cast to an integer or any memory is taken
    // for the values.
    if (steps + 1 > static_cast<double>(SweepFile::kMaxValues)) {
        in.Fail(fmt::format("gives {:.0f} values, more than {}", steps + 1, SweepFile::kMaxValues));
        return {};
    }
    // Only the start and the step decide this. Whole numbers are added as integers and stay exact
    // and whole: 1 to 5 by 2 gives 1, 3 and 5. If either is written with a fraction part, as 1.0
    // is, the values are floating-point.
    const bool whole = from.json->is_number_integer() && step.json->is_number_integer();
    std::vector<Json> values;
    for (int64_t i = 0; i <= static_cast<int64_t>(steps); ++i) {
        if (whole) {
            values.emplace_back(from.json->get<int64_t>() + i * step.json->get<int64_t>());
        } else {
            // 12 digits: 0.1 + 2 × 0.1 reads 0.3, not 0.30000000000000004.
            values.emplace_back(std::stod(fmt::format("{:.12g}", from.number + step.number * i)));
        }
    }
    return values;
}

// A whole number for a whole-number field, so 10.0 from a range is the 10 the loader accepts.
Json Fitted(const Json& value, const Json& base) {
    if (base.is_number_integer() && value.is_number_float()) {
        const double number = value.get<double>();
        // The limit lies just below 2^53, up to which a double holds every whole number exactly. A
        // value such as 10.5 passes through unchanged, and judging it is left to the loader.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15) {
            return Json(static_cast<int64_t>(number));
        }
    }
    return value;
}

// The balancing field a parameter varies; null, refused, when it is not one or is varied twice.
const Json* ReadField(JsonReader& in, const Json& entry, const Json& balance,
                      std::set<std::string>& fields, std::string& field) {
    if (!in.Text(entry, "field", field)) {
        return nullptr;
    }
    // Parsing, lookup and repeat check come in this order, so a field enters the set only once it
    // is known to exist. The set is shared by all parameters of the file, which is how a repeat in
    // a later entry is found.
    const std::optional<FieldPath> path = FieldPath::Parse(field);
    const Json* base = path ? path->Find(balance) : nullptr;
    if (!path) {
        in.FailAt(in.Path("field"),
                  fmt::format("\"{}\" is not a field path like kitchen.bonus[2].level", field));
    } else if (!base) {
        in.FailAt(in.Path("field"), fmt::format("\"{}\" is not in the balancing file", field));
    } else if (!fields.insert(field).second) {
        in.FailAt(in.Path("field"), fmt::format("\"{}\" is varied twice", field));
    }
    // Catches a refusal from any of the branches above. The pointer returned leads into the
    // balancing file's JSON.
    return in.Refused() ? nullptr : base;
}

// Finds the field in the balancing file, takes its values from a list or a range, and fits each
// one to the type the field has there.
bool ReadParameter(JsonReader& in, const Json& e, const Json& balance,
                   std::set<std::string>& fields, SweepFile::Parameter& parameter) {
    const Json* base = ReadField(in, e, balance, fields, parameter.field);
    if (!base) {
        return false;
    }
    const Json* values = Member(in, e, "values");
    // Every part is asked for, so that each counts as a known key.
    const bool from = Member(in, e, "from") != nullptr;
    const bool to = Member(in, e, "to") != nullptr;
    const bool step = Member(in, e, "step") != nullptr;
    // The two sides are equal when both ways are given or neither is. A single part such as `to`
    // already counts as a range, and Range then asks for the others.
    if ((values != nullptr) == (from || to || step)) {
        return in.Fail("needs either values or from, to and step");
    }
    if (values && (!values->is_array() || values->empty())) {
        return in.FailAt(in.Path("values"), "must be a non-empty array");
    }
    // Range returns an empty list when it refuses, so the loop below has nothing to do and the
    // last line reports the refusal.
    parameter.values =
        values ? std::vector<Json>(values->begin(), values->end()) : Range(in, e, /*hasStep=*/true);
    // Values are compared as JSON text after fitting, so 10 and 10.0 clash for a whole-number
    // field. A repeated value would give the same variant twice.
    std::set<std::string> seen;
    for (Json& value : parameter.values) {
        value = Fitted(value, *base);
        if (!seen.insert(value.dump()).second) {
            return in.Fail(fmt::format("lists {} twice", Describe(value)));
        }
    }
    return !in.Refused();
}

// Takes a single number, an array of numbers, or an object with from and to. All three end in the
// same lambda, so seeds from a range meet the same checks as listed ones.
bool ReadSeeds(JsonReader& in, const Json& value, SweepFile& out) {
    std::set<uint64_t> seen;
    const auto seed = [&](const Json& item) {
        uint64_t number = 0;
        if (!in.AsUnsigned(item, number)) {
            return false;
        }
        if (!seen.insert(number).second) {
            return in.Fail(fmt::format("{} appears twice", number));
        }
        out.seeds.push_back(number);
        return true;
    };
    const auto range = [&](const Json& r) {
        const std::vector<Json> items = Range(in, r, /*hasStep=*/false);
        // all_of is true for an empty list, so a refused range would pass as read without the test
        // before it.
        return !in.Refused() && std::all_of(items.begin(), items.end(), seed);
    };
    const bool read = value.is_object() ? in.Record(value, range) : Items(in, value, seed);
    // An empty array reads without complaint and is turned away here.
    return read && (!out.seeds.empty() || in.Fail("must name at least one seed"));
}

// The plan is parsed only to check the text and learn its length. The text itself becomes both the
// label and the argument for the tool.
bool ReadSession(JsonReader& in, const Json& item, SweepFile& out) {
    std::string text;
    std::string error;
    if (!in.AsText(item, text)) {
        return false;
    }
    const std::optional<app::AutoplayPlan> plan = app::AutoplayPlan::Parse(text, error);
    if (!plan) {
        return in.Fail(error);
    }
    out.plans.push_back({text, {"--sessions", text}, plan->TotalSeconds()});
    return true;
}

// The label and the argument are formatted from the parsed number, so 1 and 1.0 give the same
// label and ReadPlans finds them as a repeat.
bool ReadHours(JsonReader& in, const Json& item, SweepFile& out) {
    double hours = 0.0;
    if (!in.AsNumber(item, hours)) {
        return false;
    }
    const std::optional<app::AutoplayPlan> plan = app::AutoplayPlan::Continuous(hours);
    if (!plan) {
        return in.Fail(fmt::format("must be above zero, got {}", Describe(item)));
    }
    out.plans.push_back(
        {fmt::format("{} h", hours), {"--hours", fmt::format("{}", hours)}, plan->TotalSeconds()});
    return true;
}

// Sessions first, then hours; with neither, one hour of play.
bool ReadPlans(JsonReader& in, const Json& sweep, SweepFile& out) {
    bool given = false;
    // Both keys go through here and differ only in the function that reads one item; each may hold
    // an array or a single value.
    const auto plans = [&](std::string_view key,
                           bool (*read)(JsonReader&, const Json&, SweepFile&)) {
        return in.Field(sweep, Optional(key), [&](const Json& value) {
            given = true;
            return Items(in, value, [&](const Json& item) { return read(in, item, out); });
        });
    };
    if (!plans("sessions", ReadSession) || !plans("hours", ReadHours) ||
        (!given && !ReadHours(in, Json(1), out))) {
        return false;
    }
    // Labels are compared over sessions and hours together, since both kinds of plan are in one
    // list.
    std::set<std::string> seen;
    for (const SweepFile::Plan& plan : out.plans) {
        if (!seen.insert(plan.label).second) {
            return in.FailAt("sessions", fmt::format("\"{}\" appears twice", plan.label));
        }
    }
    return true;
}

// The base balancing file: the sweep's "balance", from its folder, or the game's own.
bool ReadBalance(JsonReader& in, const Json& sweep, const std::filesystem::path& folder,
                 SweepFile& file) {
    // Set first as the default; a "balance" key then replaces it.
    file.balancePath = engine::Paths::FromEnvironment().ContentDir() / "balance.json";
    const auto named = [&](const Json& value) {
        std::string name;
        if (!in.AsText(value, name)) {
            return false;
        }
        // An absolute name replaces the folder altogether, as the path operator does.
        file.balancePath = folder / name;
        return true;
    };
    if (!in.Field(sweep, Optional("balance"), named)) {
        return false;
    }
    const std::string path = file.balancePath.string();
    const engine::Result<std::string> text = JsonReader::ReadFile(file.balancePath, kMaxFileSize);
    // The text is parsed only if the file could be read. Otherwise the read error is carried
    // along, so one check below covers an unreadable file, bad JSON and JSON that is not an
    // object.
    engine::Result<Json> balance =
        text ? JsonReader::Parse(*text.value, kLimits) : engine::Result<Json>::Refused(text.error);
    if (!text || !balance || !balance.value->is_object()) {
        const std::string why = !text      ? text.error
                                : !balance ? fmt::format("{}: {}", path, balance.error)
                                           : fmt::format("{}: is not a JSON object", path);
        return in.FailAt("balance", why);
    }
    file.balance = std::move(*balance.value);
    return true;
}

// Without the key this is not called and the file's timeout stays as it was.
bool ReadTimeout(JsonReader& in, const Json& value, SweepFile& file) {
    double seconds = 0.0;
    if (!in.AsNumber(value, seconds)) {
        return false;
    }
    if (!(seconds > 0.0)) {
        return in.Fail(fmt::format("must be above zero, got {}", Describe(value)));
    }
    file.timeoutSeconds = seconds;
    return true;
}

bool ReadSweep(JsonReader& in, const Json& sweep, const std::filesystem::path& folder,
               SweepFile& file) {
    std::set<std::string> fields;
    const auto parameter = [&](const Json& e, std::size_t) {
        // The new parameter is filled in place. The reference stays good because nothing is added
        // to the list while it is being read.
        return ReadParameter(in, e, file.balance, fields, file.parameters.emplace_back());
    };
    const auto seeds = [&](const Json& value) { return ReadSeeds(in, value, file); };
    const auto timeout = [&](const Json& value) { return ReadTimeout(in, value, file); };
    return in.Record(sweep, [&](const Json& s) {
        // The parts are read from left to right and stop at the first refusal. Moving the
        // balancing file behind the parameters would look every field up in an empty document.
        if (!ReadBalance(in, s, folder, file) ||
            !in.Records(s, Optional("parameters"), parameter) ||
            !in.Field(s, Optional("seeds"), seeds)) {
            return false;
        }
        // Only a file without "seeds" gets here with none, as ReadSeeds refuses an empty list.
        if (file.seeds.empty()) {
            file.seeds = {1};
        }
        return ReadPlans(in, s, file) && in.Bool(s, Optional("videos"), file.videos) &&
               in.Field(s, Optional("timeoutSeconds"), timeout);
    });
}

}  // namespace

// The folder is where a relative "balance" name is looked up, so text that does not come from a
// file still needs one.
engine::Result<SweepFile> SweepFile::Parse(std::string_view text,
                                           const std::filesystem::path& folder) {
    engine::Result<Json> root = JsonReader::Parse(text, kLimits);
    if (!root) {
        return engine::Result<SweepFile>::Refused(std::move(root.error));
    }
    SweepFile file;
    JsonReader in;
    // The runs are counted only after everything was read, since the lists are incomplete after a
    // refusal. Too many runs become a refusal like any other and leave by the same check below.
    if (ReadSweep(in, *root.value, folder, file) && file.RunCount() > kMaxRuns) {
        in.FailAt("parameters",
                  fmt::format("the sweep has {} runs, more than {}", file.RunCount(), kMaxRuns));
    }
    if (in.Refused()) {
        return engine::Result<SweepFile>::Refused(in.Error());
    }
    return {std::move(file), {}};
}

engine::Result<SweepFile> SweepFile::Load(const std::filesystem::path& path) {
    engine::Result<std::string> text = JsonReader::ReadFile(path, kMaxFileSize);
    if (!text) {
        return engine::Result<SweepFile>::Refused(std::move(text.error));
    }
    // Names inside the sweep file are taken from the folder it lies in, not from the working
    // folder.
    engine::Result<SweepFile> file = Parse(*text.value, path.parent_path());
    if (!file) {
        file.error = fmt::format("{}: {}", path.string(), file.error);
    }
    return file;
}

// Every value of a field is combined with every value of the others, every plan and every seed:
// fields of 3 and 4 values with 2 seeds and 1 plan make 24 runs. Above kMaxRuns the multiplying
// stops, so a figure beyond it only says that there are too many.
std::size_t SweepFile::RunCount() const {
    // Saturates, so a huge product is still seen as huge.
    std::size_t runs = seeds.size() * plans.size();
    for (const Parameter& parameter : parameters) {
        if (runs > kMaxRuns) {
            break;
        }
        runs *= parameter.values.size();
    }
    return runs;
}

}  // namespace tool

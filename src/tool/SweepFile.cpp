#include "tool/SweepFile.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "app/AutoplayPlan.h"
#include "engine/Paths.h"
#include "tool/FieldPath.h"

namespace tool {

namespace {

using Json = nlohmann::ordered_json;

// A sweep file, like a balancing file, is a few kilobytes.
constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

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

// Keeps the first fault, so the readers below are plain lists of steps.
class Faults {
public:
    bool Any() const { return !first_.empty(); }
    const std::string& First() const { return first_; }
    void Add(const std::string& key, const std::string& text) {
        if (first_.empty()) {
            first_ = fmt::format("{}: {}", key, text);
        }
    }

private:
    std::string first_;
};

void RefuseUnknownKeys(const Json& object, const std::string& where,
                       const std::set<std::string>& known, Faults& faults) {
    for (const auto& [key, value] : object.items()) {
        if (!known.count(key)) {
            faults.Add(where.empty() ? key : where + "." + key, "is not a key of a sweep file");
        }
    }
}

// A list given as an array, or a single value standing for a list of one.
std::vector<Json> Items(const Json& value) {
    if (value.is_array()) {
        return std::vector<Json>(value.begin(), value.end());
    }
    return {value};
}

std::optional<double> Number(const Json& value, const std::string& key, Faults& faults) {
    if (!value.is_number()) {
        faults.Add(key, fmt::format("must be a number, got {}", Describe(value)));
        return std::nullopt;
    }
    return value.get<double>();
}

// from, from + step, ... up to `to`, each worked out from `from` so errors do not pile up.
std::vector<Json> Range(const Json& from, const Json& to, const Json& step, const std::string& key,
                        Faults& faults) {
    const auto first = Number(from, key + ".from", faults);
    const auto last = Number(to, key + ".to", faults);
    const auto stride = Number(step, key + ".step", faults);
    if (faults.Any()) {
        return {};
    }
    if (!(*stride > 0.0)) {
        faults.Add(key + ".step", fmt::format("must be above zero, got {}", Describe(step)));
        return {};
    }
    if (*last < *first) {
        faults.Add(key + ".to", fmt::format("must not be below from ({}), got {}", Describe(from),
                                            Describe(to)));
        return {};
    }
    const double steps = std::floor((*last - *first) / *stride * (1.0 + 1e-12) + 1e-9);
    if (steps + 1 > static_cast<double>(SweepFile::kMaxValues)) {
        faults.Add(key, fmt::format("gives {:.0f} values, more than {}", steps + 1,
                                    SweepFile::kMaxValues));
        return {};
    }
    const bool whole = from.is_number_integer() && step.is_number_integer();
    std::vector<Json> values;
    for (int64_t i = 0; i <= static_cast<int64_t>(steps); ++i) {
        if (whole) {
            values.emplace_back(from.get<int64_t>() + i * step.get<int64_t>());
        } else {
            // 12 digits: 0.1 + 2 × 0.1 reads 0.3, not 0.30000000000000004.
            values.emplace_back(std::stod(fmt::format("{:.12g}", *first + *stride * i)));
        }
    }
    return values;
}

// A whole number for a whole-number field, so 10.0 from a range is the 10 the loader accepts.
Json Fitted(const Json& value, const Json& base) {
    if (base.is_number_integer() && value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) == number && std::abs(number) < 9.0e15) {
            return Json(static_cast<int64_t>(number));
        }
    }
    return value;
}

void ReadParameters(const Json& list, const Json& balance, SweepFile& out, Faults& faults) {
    if (!list.is_array()) {
        faults.Add("parameters", fmt::format("must be an array, got {}", Describe(list)));
        return;
    }
    std::set<std::string> fields;
    for (std::size_t i = 0; i < list.size() && !faults.Any(); ++i) {
        const Json& entry = list[i];
        const std::string key = fmt::format("parameters[{}]", i);
        if (!entry.is_object()) {
            faults.Add(key, fmt::format("must be an object, got {}", Describe(entry)));
            return;
        }
        RefuseUnknownKeys(entry, key, {"field", "values", "from", "to", "step"}, faults);
        if (!entry.contains("field") || !entry["field"].is_string()) {
            faults.Add(key + ".field", "must be a text naming a field of the balancing file");
            return;
        }
        SweepFile::Parameter parameter;
        parameter.field = entry["field"].get<std::string>();
        const std::optional<FieldPath> path = FieldPath::Parse(parameter.field);
        const Json* base = path ? path->Find(balance) : nullptr;
        if (!path) {
            faults.Add(key + ".field", fmt::format("\"{}\" is not a field path like "
                                                   "kitchen.bonus[2].level",
                                                   parameter.field));
        } else if (!base) {
            faults.Add(key + ".field",
                       fmt::format("\"{}\" is not in the balancing file", parameter.field));
        } else if (!fields.insert(parameter.field).second) {
            faults.Add(key + ".field", fmt::format("\"{}\" is varied twice", parameter.field));
        }
        if (faults.Any()) {
            return;
        }
        const bool listed = entry.contains("values");
        const bool ranged =
            entry.contains("from") || entry.contains("to") || entry.contains("step");
        if (listed == ranged) {
            faults.Add(key, "needs either values or from, to and step");
            return;
        }
        if (listed) {
            if (!entry["values"].is_array() || entry["values"].empty()) {
                faults.Add(key + ".values", "must be a non-empty array");
                return;
            }
            parameter.values.assign(entry["values"].begin(), entry["values"].end());
        } else {
            for (const char* part : {"from", "to", "step"}) {
                if (!entry.contains(part)) {
                    faults.Add(fmt::format("{}.{}", key, part), "is missing");
                    return;
                }
            }
            parameter.values = Range(entry["from"], entry["to"], entry["step"], key, faults);
        }
        std::set<std::string> seen;
        for (Json& value : parameter.values) {
            value = Fitted(value, *base);
            if (!seen.insert(value.dump()).second) {
                faults.Add(key, fmt::format("lists {} twice", Describe(value)));
                return;
            }
        }
        out.parameters.push_back(std::move(parameter));
    }
}

void ReadSeeds(const Json& value, SweepFile& out, Faults& faults) {
    std::vector<Json> items;
    if (value.is_object()) {
        RefuseUnknownKeys(value, "seeds", {"from", "to"}, faults);
        if (!value.contains("from") || !value.contains("to")) {
            faults.Add("seeds", "a range needs from and to");
            return;
        }
        items = Range(value["from"], value["to"], Json(1), "seeds", faults);
    } else {
        items = Items(value);
    }
    std::set<uint64_t> seen;
    for (std::size_t i = 0; i < items.size() && !faults.Any(); ++i) {
        const Json& item = items[i];
        const bool natural =
            item.is_number_unsigned() || (item.is_number_integer() && item.get<int64_t>() >= 0);
        if (!natural) {
            faults.Add(fmt::format("seeds[{}]", i),
                       fmt::format("must be a whole number from 0, got {}", Describe(item)));
        } else if (!seen.insert(item.get<uint64_t>()).second) {
            faults.Add(fmt::format("seeds[{}]", i), fmt::format("{} appears twice", item.dump()));
        } else {
            out.seeds.push_back(item.get<uint64_t>());
        }
    }
    if (out.seeds.empty() && !faults.Any()) {
        faults.Add("seeds", "must name at least one seed");
    }
}

void ReadPlans(const Json& sweep, SweepFile& out, Faults& faults) {
    if (sweep.contains("sessions")) {
        const std::vector<Json> items = Items(sweep["sessions"]);
        for (std::size_t i = 0; i < items.size() && !faults.Any(); ++i) {
            const std::string key = fmt::format("sessions[{}]", i);
            if (!items[i].is_string()) {
                faults.Add(key,
                           fmt::format("must be a text like \"10m on, 2h off, 30m on\", got {}",
                                       Describe(items[i])));
                return;
            }
            const std::string text = items[i].get<std::string>();
            std::string error;
            const std::optional<app::AutoplayPlan> plan = app::AutoplayPlan::Parse(text, error);
            if (!plan) {
                faults.Add(key, error);
                return;
            }
            out.plans.push_back({text, {"--sessions", text}, plan->TotalSeconds()});
        }
    }
    if (sweep.contains("hours") || !sweep.contains("sessions")) {
        const std::vector<Json> items =
            sweep.contains("hours") ? Items(sweep["hours"]) : std::vector<Json>{Json(1)};
        for (std::size_t i = 0; i < items.size() && !faults.Any(); ++i) {
            const std::string key = fmt::format("hours[{}]", i);
            const std::optional<double> hours = Number(items[i], key, faults);
            const auto plan = hours ? app::AutoplayPlan::Continuous(*hours) : std::nullopt;
            if (hours && !plan) {
                faults.Add(key, fmt::format("must be above zero, got {}", Describe(items[i])));
            }
            if (plan) {
                out.plans.push_back({fmt::format("{} h", *hours),
                                     {"--hours", fmt::format("{}", *hours)},
                                     plan->TotalSeconds()});
            }
        }
    }
    std::set<std::string> seen;
    for (const SweepFile::Plan& plan : out.plans) {
        if (!seen.insert(plan.label).second && !faults.Any()) {
            faults.Add("sessions", fmt::format("\"{}\" appears twice", plan.label));
        }
    }
}

std::optional<Json> ReadBalance(const std::filesystem::path& path, Faults& faults) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kMaxFileSize) {
        faults.Add("balance", fmt::format("{} is not a readable file", path.string()));
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Json balance = Json::parse(text, nullptr, false);
    if (balance.is_discarded() || !balance.is_object()) {
        faults.Add("balance", fmt::format("{} is not a JSON object", path.string()));
        return std::nullopt;
    }
    return balance;
}

}  // namespace

std::optional<SweepFile> SweepFile::Parse(std::string_view text,
                                          const std::filesystem::path& folder, std::string& error) {
    const Json sweep = Json::parse(text, nullptr, false);
    if (sweep.is_discarded() || !sweep.is_object()) {
        error = "the sweep file is not a JSON object";
        return std::nullopt;
    }
    Faults faults;
    RefuseUnknownKeys(
        sweep, "",
        {"balance", "parameters", "seeds", "sessions", "hours", "videos", "timeoutSeconds"},
        faults);
    SweepFile file;
    if (sweep.contains("balance") && !sweep["balance"].is_string()) {
        faults.Add("balance",
                   fmt::format("must be a file name, got {}", Describe(sweep["balance"])));
    } else if (sweep.contains("balance")) {
        file.balancePath = folder / sweep["balance"].get<std::string>();
    } else {
        file.balancePath = engine::Paths::FromEnvironment().ContentDir() / "balance.json";
    }
    if (!faults.Any()) {
        if (auto balance = ReadBalance(file.balancePath, faults)) {
            file.balance = std::move(*balance);
        }
    }
    if (!faults.Any() && sweep.contains("parameters")) {
        ReadParameters(sweep["parameters"], file.balance, file, faults);
    }
    if (!faults.Any()) {
        ReadSeeds(sweep.contains("seeds") ? sweep["seeds"] : Json::array({1}), file, faults);
    }
    if (!faults.Any()) {
        ReadPlans(sweep, file, faults);
    }
    if (!faults.Any() && sweep.contains("videos")) {
        if (!sweep["videos"].is_boolean()) {
            faults.Add("videos",
                       fmt::format("must be true or false, got {}", Describe(sweep["videos"])));
        } else {
            file.videos = sweep["videos"].get<bool>();
        }
    }
    if (!faults.Any() && sweep.contains("timeoutSeconds")) {
        const std::optional<double> timeout =
            Number(sweep["timeoutSeconds"], "timeoutSeconds", faults);
        if (timeout && !(*timeout > 0.0)) {
            faults.Add("timeoutSeconds", fmt::format("must be above zero, got {}",
                                                     Describe(sweep["timeoutSeconds"])));
        }
        file.timeoutSeconds = timeout;
    }
    if (!faults.Any() && file.RunCount() > kMaxRuns) {
        faults.Add("parameters",
                   fmt::format("the sweep has {} runs, more than {}", file.RunCount(), kMaxRuns));
    }
    if (faults.Any()) {
        error = faults.First();
        return std::nullopt;
    }
    return file;
}

std::optional<SweepFile> SweepFile::Load(const std::filesystem::path& path, std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure) ||
        std::filesystem::file_size(path, failure) > kMaxFileSize) {
        error = fmt::format("{} is not a readable sweep file", path.string());
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    std::optional<SweepFile> file = Parse(text, path.parent_path(), error);
    if (!file) {
        error = fmt::format("{}: {}", path.string(), error);
    }
    return file;
}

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

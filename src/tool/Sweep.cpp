/*
 * Plans a sweep and keeps that plan in a folder. Each combination of parameter values becomes a
 * variant of the base balance, the loader judges it, and each accepted variant is crossed with the
 * plans and seeds to make the runs. Writing stores the variant files and a manifest, and reading
 * rebuilds the sweep from the manifest alone, without the balance texts. The paths of balance,
 * result and log files are relative to the sweep's folder, so a run's command has to be started
 * there.
 */
#include "tool/Sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "economy/ConfigurationLoader.h"
#include "engine/JsonReader.h"
#include "tool/FieldPath.h"

namespace tool {

namespace {

namespace fs = std::filesystem;
using engine::JsonReader;
using Json = JsonReader::Json;
constexpr auto kIgnore = JsonReader::Unknown::Ignore;

// A run's entry is a few hundred bytes, and a sweep has up to a million runs.
constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 30;
// The values a sweep file varies sit four levels down and may nest as deep as that file does.
constexpr JsonReader::Limits kManifestLimits{kMaxManifestBytes, JsonReader::Limits{}.maxDepth + 4,
                                             false};

// FNV-1a: a short stable name for a text; not a guard against anyone.
uint64_t Digest(const std::string& text) {
    // Variant files and run keys are named by this value, so a change to the calculation renames
    // them all. The multiplication is meant to wrap round at 64 bits.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Every combination of the parameters' values, the last parameter changing fastest.
std::vector<std::vector<Sweep::Setting>> Combinations(
    const std::vector<SweepFile::Parameter>& parameters) {
    // Starts with one empty combination, not with none, so a sweep without parameters still gives
    // the unchanged base. With a = 1, 2 and b = 5, 6 the list grows from {} to (1), (2) and then
    // to (1,5), (1,6), (2,5), (2,6). A parameter without values would leave no combination at all.
    std::vector<std::vector<Sweep::Setting>> combinations{{}};
    for (const SweepFile::Parameter& parameter : parameters) {
        std::vector<std::vector<Sweep::Setting>> longer;
        for (const auto& combination : combinations) {
            for (const Json& value : parameter.values) {
                auto next = combination;
                next.push_back({parameter.field, value});
                longer.push_back(std::move(next));
            }
        }
        combinations = std::move(longer);
    }
    return combinations;
}

// Applies the settings to a copy of the base balance and has the result judged by the game's
// loader. A refused variant is returned too, with the loader's reason, so that it can be counted
// and listed.
Sweep::Variant MakeVariant(const SweepFile& file, std::vector<Sweep::Setting> settings) {
    Sweep::Variant variant;
    Json balance = file.balance;
    for (const Sweep::Setting& setting : settings) {
        // The sweep file's reader has found every field in the base file.
        *FieldPath::Parse(setting.field)->Find(balance) = setting.value;
    }
    // Moved only now, because the loop above still reads the settings.
    variant.settings = std::move(settings);
    variant.balanceText = balance.dump(2) + "\n";
    // The name follows from the content, so two variants with the same text share one file, and
    // the same balance gets the same name in a later sweep.
    variant.balanceFile = fmt::format("variants/{:016x}.json", Digest(variant.balanceText));
    const economy::ConfigurationLoader::LoadResult loaded =
        economy::ConfigurationLoader::LoadText(variant.balanceText);
    if (!loaded.value) {
        variant.refusal = loaded.error;
    }
    return variant;
}

bool ReadTexts(JsonReader& in, const Json& object, std::string_view key,
               std::vector<std::string>& out) {
    return in.List(object, key, [&](const Json& value, std::size_t) {
        return in.AsText(value, out.emplace_back());
    });
}

bool ReadVariant(JsonReader& in, const Json& entry, Sweep::Variant& variant) {
    const auto setting = [&](const Json& j, std::size_t) {
        Sweep::Setting& s = variant.settings.emplace_back();
        // The value is kept as JSON, whatever its type, because a sweep can vary more than
        // numbers.
        return in.Text(j, "field", s.field) && in.Field(j, "value", [&s](const Json& value) {
            s.value = value;
            return true;
        });
    };
    return in.Records(entry, "settings", setting, kIgnore) &&
           in.Text(entry, "balanceFile", variant.balanceFile) &&
           in.Text(entry, "refusal", variant.refusal);
}

// The variant and plan are positions in the sweep's lists, checked last against their sizes: with
// three variants, 2 passes and 3 is refused. This needs both lists to be read already.
bool ReadRun(JsonReader& in, const Json& entry, const Sweep& sweep, Sweep::Run& run) {
    return in.Text(entry, "key", run.key) && in.Unsigned(entry, "variant", run.variant) &&
           in.Unsigned(entry, "plan", run.plan) && in.Unsigned(entry, "seed", run.seed) &&
           in.Number(entry, "timeoutSeconds", run.timeoutSeconds) &&
           ReadTexts(in, entry, "arguments", run.arguments) &&
           in.Text(entry, "resultFile", run.resultFile) && in.Text(entry, "logFile", run.logFile) &&
           ((run.variant < sweep.variants.size() && run.plan < sweep.planLabels.size()) ||
            in.Fail(fmt::format("run {} names a variant or plan it does not list", run.key)));
}

bool ReadManifestTree(JsonReader& in, const Json& root, Sweep& sweep) {
    const auto variant = [&](const Json& e, std::size_t) {
        return ReadVariant(in, e, sweep.variants.emplace_back());
    };
    const auto run = [&](const Json& e, std::size_t) {
        return ReadRun(in, e, sweep, sweep.runs.emplace_back());
    };
    // Plans and variants must come before the runs, because ReadRun checks each run's positions
    // against those two lists.
    const auto manifest = [&](const Json& m) {
        return ReadTexts(in, m, "fields", sweep.fields) &&
               ReadTexts(in, m, "plans", sweep.planLabels) && in.Bool(m, "videos", sweep.videos) &&
               in.Records(m, "variants", variant, kIgnore) && in.Records(m, "runs", run, kIgnore);
    };
    return in.Record(root, manifest, kIgnore);
}

}  // namespace

// Gives text such as "kitchen.upgradePriceFactor=1.5, barrier[2].unlockDuration=60". Values are
// shown as JSON, so a string keeps its quotes.
std::string Sweep::Variant::Label() const {
    if (settings.empty()) {
        return "base";
    }
    std::string label;
    for (const Setting& setting : settings) {
        label +=
            fmt::format("{}{}={}", label.empty() ? "" : ", ", setting.field, setting.value.dump());
    }
    return label;
}

// Each argument is quoted on its own, so a shell splits the line back into the same words.
std::string Sweep::Run::Command() const {
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + Quote(argument);
    }
    return line;
}

// Leaves a word of plain characters as it is and puts any other in single quotes, where a POSIX
// shell gives no character but the quote itself a meaning. That one is written by closing the
// quotes, adding an escaped quote and opening them again, so it's becomes 'it'\''s'.
std::string Sweep::Quote(const std::string& word) {
    // The test for an empty word is needed because all_of is true for it, and an unquoted empty
    // argument would vanish from the line.
    const bool bare = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("-_./=:,+@%").find(c) != std::string_view::npos;
    });
    if (bare) {
        return word;
    }
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A plan of 36,000 seconds gets 120 + 360 = 480 seconds of wall time.
double Sweep::DefaultTimeout(double planSeconds) {
    // A run plays some 2,000 game seconds a wall second or more; 100 leaves room for a slow,
    // busy or instrumented machine, and two minutes more for the start.
    return 120.0 + planSeconds / 100.0;
}

Sweep Sweep::Expand(const SweepFile& file, const fs::path& tool,
                    std::optional<double> timeoutSeconds) {
    Sweep sweep;
    sweep.videos = file.videos;
    for (const SweepFile::Parameter& parameter : file.parameters) {
        sweep.fields.push_back(parameter.field);
    }
    for (const SweepFile::Plan& plan : file.plans) {
        sweep.planLabels.push_back(plan.label);
    }
    for (auto& settings : Combinations(file.parameters)) {
        sweep.variants.push_back(MakeVariant(file, std::move(settings)));
    }
    for (std::size_t v = 0; v < sweep.variants.size(); ++v) {
        const Variant& variant = sweep.variants[v];
        // A refused variant gets no runs but keeps its place in the list, so the positions stored
        // in the runs stay right.
        if (!variant.refusal.empty()) {
            continue;
        }
        for (std::size_t p = 0; p < file.plans.size(); ++p) {
            for (uint64_t seed : file.seeds) {
                Run run;
                run.variant = v;
                run.plan = p;
                run.seed = seed;
                // The key is drawn from what tells one run from another: the balance, by its
                // content-based file name, the plan's arguments, the seed and the videos setting.
                // The line breaks keep neighbouring arguments from running together. The timeout
                // and the tool's path are left out, so changing them leaves the key and the result
                // file's name as they were.
                std::string inputs = variant.balanceFile;
                for (const std::string& argument : file.plans[p].arguments) {
                    inputs += "\n" + argument;
                }
                inputs += fmt::format("\n{}\n{}", seed, file.videos);
                run.key = fmt::format("run-{:016x}", Digest(inputs));
                run.resultFile = "results/" + run.key + ".json";
                run.logFile = "logs/" + run.key + ".log";
                // The caller's timeout wins over the sweep file's, and the estimate from the
                // plan's length serves when neither is given.
                run.timeoutSeconds = timeoutSeconds.value_or(
                    file.timeoutSeconds.value_or(DefaultTimeout(file.plans[p].totalSeconds)));
                run.arguments = {tool.string(), "autoplay", "--balance", variant.balanceFile};
                run.arguments.insert(run.arguments.end(), file.plans[p].arguments.begin(),
                                     file.plans[p].arguments.end());
                run.arguments.insert(run.arguments.end(), {"--seed", std::to_string(seed)});
                if (!file.videos) {
                    run.arguments.push_back("--no-videos");
                }
                // Must be the same path as the run's resultFile, which is where the manifest says
                // the result lies.
                run.arguments.insert(run.arguments.end(), {"--result", run.resultFile});
                sweep.runs.push_back(std::move(run));
            }
        }
    }
    return sweep;
}

std::size_t Sweep::RefusedCount() const {
    return static_cast<std::size_t>(std::count_if(
        variants.begin(), variants.end(), [](const Variant& v) { return !v.refusal.empty(); }));
}

// Makes the folders first, then the variant files, and the manifest last, so a new folder has no
// manifest until its variant files are written. Stops at the first failure with the reason in
// `error`.
bool Sweep::WriteFiles(const fs::path& folder, std::string& error) const {
    std::error_code failure;
    for (const char* sub : {"variants", "results", "logs"}) {
        // A folder that already exists is no failure, so a sweep can be written into the same
        // place again.
        fs::create_directories(folder / sub, failure);
        if (failure) {
            error = fmt::format("cannot make {}: {}", (folder / sub).string(), failure.message());
            return false;
        }
    }
    auto write = [&](const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, so that a failure to flush the last bytes counts as a failed
        // write.
        out.close();
        if (!out) {
            error = fmt::format("cannot write {}", file.string());
        }
        return static_cast<bool>(out);
    };
    Json manifest{{"fields", fields},
                  {"plans", planLabels},
                  {"videos", videos},
                  {"variants", Json::array()},
                  {"runs", Json::array()}};
    for (const Variant& variant : variants) {
        Json settings = Json::array();
        for (const Setting& setting : variant.settings) {
            settings.push_back({{"field", setting.field}, {"value", setting.value}});
        }
        manifest["variants"].push_back({{"settings", settings},
                                        {"balanceFile", variant.balanceFile},
                                        {"refusal", variant.refusal}});
        // A refused variant has its entry and reason in the manifest but no balance file, as no
        // run would use one.
        if (variant.refusal.empty() && !write(folder / variant.balanceFile, variant.balanceText)) {
            return false;
        }
    }
    for (const Run& run : runs) {
        manifest["runs"].push_back({{"key", run.key},
                                    {"variant", run.variant},
                                    {"plan", run.plan},
                                    {"seed", run.seed},
                                    {"timeoutSeconds", run.timeoutSeconds},
                                    {"arguments", run.arguments},
                                    {"resultFile", run.resultFile},
                                    {"logFile", run.logFile}});
    }
    return write(folder / kManifestFile, manifest.dump(1) + "\n");
}

engine::Result<Sweep> Sweep::ReadManifest(const fs::path& folder) {
    const fs::path file = folder / kManifestFile;
    std::error_code failure;
    if (!fs::exists(file, failure)) {
        return engine::Result<Sweep>::Refused(fmt::format(
            "{} has no {}: is it a sweep's output folder?", folder.string(), kManifestFile));
    }
    const engine::Result<std::string> text = JsonReader::ReadFile(file, kMaxManifestBytes);
    if (!text) {
        return engine::Result<Sweep>::Refused(text.error);
    }
    // The tree is walked only if the text parsed, since there is no value otherwise. Both failures
    // end in the same refusal below, which shows the parser's error or the reader's according to
    // which step failed.
    const engine::Result<Json> root = JsonReader::Parse(*text.value, kManifestLimits);
    Sweep sweep;
    JsonReader in;
    // Written by the sweep itself; a refusal means the file was damaged.
    if (!root || !ReadManifestTree(in, *root.value, sweep)) {
        return engine::Result<Sweep>::Refused(
            fmt::format("{} is damaged: {}", file.string(), root ? in.Error() : root.error));
    }
    return {std::move(sweep), {}};
}

}  // namespace tool

#include "tool/Sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "economy/ConfigurationLoader.h"
#include "tool/FieldPath.h"

namespace tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// FNV-1a: a short stable name for a text; not a guard against anyone.
uint64_t Digest(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Every combination of the parameters' values, the last parameter changing fastest.
std::vector<std::vector<Sweep::Setting>> Combinations(
    const std::vector<SweepFile::Parameter>& parameters) {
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

Sweep::Variant MakeVariant(const SweepFile& file, std::vector<Sweep::Setting> settings) {
    Sweep::Variant variant;
    Json balance = file.balance;
    for (const Sweep::Setting& setting : settings) {
        // The sweep file's reader has found every field in the base file.
        *FieldPath::Parse(setting.field)->Find(balance) = setting.value;
    }
    variant.settings = std::move(settings);
    variant.balanceText = balance.dump(2) + "\n";
    variant.balanceFile = fmt::format("variants/{:016x}.json", Digest(variant.balanceText));
    const economy::ConfigurationLoader::LoadResult loaded =
        economy::ConfigurationLoader::LoadText(variant.balanceText);
    if (!loaded.value) {
        variant.refusal = loaded.error;
    }
    return variant;
}

}  // namespace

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

std::string Sweep::Run::Command() const {
    std::string line;
    for (const std::string& argument : arguments) {
        line += (line.empty() ? "" : " ") + Quote(argument);
    }
    return line;
}

std::string Sweep::Quote(const std::string& word) {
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
        if (!variant.refusal.empty()) {
            continue;
        }
        for (std::size_t p = 0; p < file.plans.size(); ++p) {
            for (uint64_t seed : file.seeds) {
                Run run;
                run.variant = v;
                run.plan = p;
                run.seed = seed;
                std::string inputs = variant.balanceFile;
                for (const std::string& argument : file.plans[p].arguments) {
                    inputs += "\n" + argument;
                }
                inputs += fmt::format("\n{}\n{}", seed, file.videos);
                run.key = fmt::format("run-{:016x}", Digest(inputs));
                run.resultFile = "results/" + run.key + ".json";
                run.logFile = "logs/" + run.key + ".log";
                run.timeoutSeconds = timeoutSeconds.value_or(
                    file.timeoutSeconds.value_or(DefaultTimeout(file.plans[p].totalSeconds)));
                run.arguments = {tool.string(), "autoplay", "--balance", variant.balanceFile};
                run.arguments.insert(run.arguments.end(), file.plans[p].arguments.begin(),
                                     file.plans[p].arguments.end());
                run.arguments.insert(run.arguments.end(), {"--seed", std::to_string(seed)});
                if (!file.videos) {
                    run.arguments.push_back("--no-videos");
                }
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

bool Sweep::WriteFiles(const fs::path& folder, std::string& error) const {
    std::error_code failure;
    for (const char* sub : {"variants", "results", "logs"}) {
        fs::create_directories(folder / sub, failure);
        if (failure) {
            error = fmt::format("cannot make {}: {}", (folder / sub).string(), failure.message());
            return false;
        }
    }
    auto write = [&](const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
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

std::optional<Sweep> Sweep::ReadManifest(const fs::path& folder, std::string& error) {
    const fs::path file = folder / kManifestFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{} has no {}: is it a sweep's output folder?", folder.string(),
                            kManifestFile);
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Json manifest = Json::parse(text, nullptr, false);
    Sweep sweep;
    // Written by the sweep itself; a typed read that fails means the file was damaged.
    try {
        sweep.fields = manifest.at("fields").get<std::vector<std::string>>();
        sweep.planLabels = manifest.at("plans").get<std::vector<std::string>>();
        sweep.videos = manifest.at("videos").get<bool>();
        for (const Json& entry : manifest.at("variants")) {
            Variant variant;
            for (const Json& setting : entry.at("settings")) {
                variant.settings.push_back(
                    {setting.at("field").get<std::string>(), setting.at("value")});
            }
            variant.balanceFile = entry.at("balanceFile").get<std::string>();
            variant.refusal = entry.at("refusal").get<std::string>();
            sweep.variants.push_back(std::move(variant));
        }
        for (const Json& entry : manifest.at("runs")) {
            Run run;
            run.key = entry.at("key").get<std::string>();
            run.variant = entry.at("variant").get<std::size_t>();
            run.plan = entry.at("plan").get<std::size_t>();
            run.seed = entry.at("seed").get<uint64_t>();
            run.timeoutSeconds = entry.at("timeoutSeconds").get<double>();
            run.arguments = entry.at("arguments").get<std::vector<std::string>>();
            run.resultFile = entry.at("resultFile").get<std::string>();
            run.logFile = entry.at("logFile").get<std::string>();
            if (run.variant >= sweep.variants.size() || run.plan >= sweep.planLabels.size()) {
                error = fmt::format("{}: run {} names a variant or plan it does not list",
                                    file.string(), run.key);
                return std::nullopt;
            }
            sweep.runs.push_back(std::move(run));
        }
    } catch (const nlohmann::json::exception& problem) {
        error = fmt::format("{} is damaged: {}", file.string(), problem.what());
        return std::nullopt;
    }
    return sweep;
}

}  // namespace tool

#pragma once
// The runs a sweep file stands for: every combination of the varied fields (a variant of the
// balancing file, checked by the game's own loader), times every session plan, times every
// seed. Each run is one command line of the tool's autoplay, with paths relative to the
// sweep's output folder, and a key that names it there for as long as its inputs stay the
// same. The manifest keeps all this in the output folder for the sweep that collects it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Result.h"
#include "tool/SweepFile.h"

namespace tool {

class Sweep {
public:
    struct Setting {
        std::string field;
        nlohmann::ordered_json value;
    };

    struct Variant {
        std::vector<Setting> settings;  // one per varied field, in the sweep file's order
        std::string balanceText;        // the variant's balancing file
        std::string balanceFile;        // where it goes, relative to the output folder
        std::string refusal;            // the loader's message; empty for a sound variant

        // "kitchen.upgradePriceFactor=11, kitchen.hireManagerFactor=4", or "base".
        std::string Label() const;
    };

    struct Run {
        std::string key;  // "run-" and 16 hex digits
        std::size_t variant = 0;
        std::size_t plan = 0;
        uint64_t seed = 1;
        double timeoutSeconds = 0.0;
        std::vector<std::string> arguments;  // the tool first, then its autoplay arguments
        std::string resultFile;              // relative to the output folder
        std::string logFile;                 // relative to the output folder

        // The arguments as one shell line.
        std::string Command() const;
    };

    std::vector<std::string> fields;
    std::vector<std::string> planLabels;
    bool videos = true;
    std::vector<Variant> variants;
    std::vector<Run> runs;  // the runs of sound variants only

    static constexpr const char* kManifestFile = "manifest.json";

    static Sweep Expand(const SweepFile& file, const std::filesystem::path& tool,
                        std::optional<double> timeoutSeconds);

    // Writes the manifest and every sound variant's balancing file into `folder`.
    bool WriteFiles(const std::filesystem::path& folder, std::string& error) const;
    // The manifest in `folder`; refused, naming the field, when it is missing or damaged.
    static engine::Result<Sweep> ReadManifest(const std::filesystem::path& folder);

    std::size_t RefusedCount() const;

    // A word for the shell: bare when safe, else in single quotes.
    static std::string Quote(const std::string& word);
    // The default time a run may take: generous, so only a stuck run meets it.
    static double DefaultTimeout(double planSeconds);
};

}  // namespace tool

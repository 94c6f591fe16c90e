#pragma once
// A sweep file as the designer writes it: the base balancing file, the fields to vary with
// their values, the seeds, the session plans and the hours of play. Reading it checks every
// key and value and expands ranges into lists; nothing is run or validated against the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Result.h"

namespace tool {

class SweepFile {
public:
    struct Parameter {
        std::string field;                           // a path in the balancing file: a.b[2].c
        std::vector<nlohmann::ordered_json> values;  // in the order they are tried
    };

    // One session plan, as autoplay's command line gives it.
    struct Plan {
        std::string label;                   // "10m on, 2h off" or "1.5 h"
        std::vector<std::string> arguments;  // {"--sessions", "..."} or {"--hours", "1.5"}
        double totalSeconds = 0.0;           // wall seconds the plan covers, absences included
    };

    std::filesystem::path balancePath;
    nlohmann::ordered_json balance;  // the base balancing file as read
    std::vector<Parameter> parameters;
    std::vector<uint64_t> seeds;
    std::vector<Plan> plans;
    bool videos = true;
    std::optional<double> timeoutSeconds;  // per run; unset: worked out from the plan

    // Sweeps larger than these are a typo in a step, not a plan.
    static constexpr std::size_t kMaxValues = 100000;
    static constexpr std::size_t kMaxRuns = 1000000;

    // Refused naming the key and what is wrong. A relative balancing path is taken from
    // `folder` (the sweep file's own).
    static engine::Result<SweepFile> Parse(std::string_view text,
                                           const std::filesystem::path& folder);
    // The message of a refusal starts with the path.
    static engine::Result<SweepFile> Load(const std::filesystem::path& path);

    std::size_t RunCount() const;
};

}  // namespace tool

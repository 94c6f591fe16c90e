#pragma once
// What one autoplay run of a sweep found, in a form that outlives the process that played it:
// the milestones, the pacing checks and the soak checks, written by the run as a JSON file and
// read back by the sweep that collects it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayRecorder.h"
#include "app/AutoplayRun.h"
#include "engine/Result.h"

namespace tool {

class RunResult {
public:
    double played = 0.0;       // seconds of play
    double elapsed = 0.0;      // seconds on the clock, absences included
    double wallSeconds = 0.0;  // how long the run took the machine
    int32_t maxFloor = 0;
    std::vector<app::AutoplayRecorder::Milestone> milestones;
    std::vector<app::AutoplayRecorder::Check> pacing;
    double longestUnaffordable = 0.0;
    double longestWithoutPurchase = 0.0;
    std::vector<std::string> violations;  // soak checks that failed

    static RunResult From(const app::AutoplayRun::Result& result);

    nlohmann::json ToJson() const;
    // Refused, naming the field, for a text that is not a run result; members it does not
    // know are left alone.
    static engine::Result<RunResult> FromText(std::string_view text);

    // Written beside and renamed into place, so a reader never sees half a file.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    // The message of a refusal starts with the path.
    static engine::Result<RunResult> Read(const std::filesystem::path& file);

    bool PacingHeld() const;
    bool SoakHeld() const { return violations.empty(); }
    const app::AutoplayRecorder::Milestone* Find(const std::string& name) const;
};

}  // namespace tool

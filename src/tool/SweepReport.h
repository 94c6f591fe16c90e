#pragma once
// The report of a sweep, made from its database alone so that a sweep run here and one run
// by a scheduler and collected give the same files: a CSV of every run, a chart per varied
// field (and per session plan when there are several), and a summary that fits a screen of
// which variants pass every pacing check.

#include <filesystem>
#include <map>
#include <string>

#include "tool/Sweep.h"
#include "tool/SweepDatabase.h"

namespace tool {

class SweepReport {
public:
    static constexpr const char* kRunsFile = "runs.csv";
    static constexpr const char* kSummaryFile = "summary.txt";

    // Writes the files into `folder` and returns the summary; `error` says what could not be
    // written.
    static std::string Write(const std::filesystem::path& folder, const Sweep& sweep,
                             const std::map<std::string, SweepDatabase::Row>& rows,
                             std::string& error);

    // The file name of a chart: chart-kitchen.upgradePriceFactor.svg, with "-plan2" before the
    // suffix when the sweep has more than one plan.
    static std::string ChartFile(const std::string& field, std::size_t plan, std::size_t plans);
};

}  // namespace tool

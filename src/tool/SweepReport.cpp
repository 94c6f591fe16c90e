/*
 * Joins the sweep's runs to their stored rows by run key and derives the CSV, the charts and the
 * summary from that join. Write gathers the milestone names first, because the CSV columns and the
 * chart lines both follow that list. A run without a row counts as not run, and a row that is not
 * done, or has no result, adds nothing to charts or passes. The code relies on a variant's
 * settings standing in the same order as the sweep's fields.
 */
#include "tool/SweepReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/AutoplaySummary.h"
#include "tool/SweepChart.h"

namespace tool {

namespace {

namespace fs = std::filesystem;
using Row = SweepDatabase::Row;

// Lines of variants the summary shows before it points at the CSV.
constexpr std::size_t kVariantLines = 12;
// Counts runs, not printed lines: each failure shows its status and detail, then its command on a
// line below.
constexpr std::size_t kFailureLines = 5;

// Quotes a field only when it holds a comma, a quote or a newline, and doubles inner quotes: a
// "b", c becomes "a ""b"", c".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// Null when the run has no row. The pointer refers into the map, so it lasts only as long as that
// entry does.
const Row* Find(const std::map<std::string, Row>& rows, const Sweep::Run& run) {
    const auto found = rows.find(run.key);
    return found == rows.end() ? nullptr : &found->second;
}

// Null unless the row is done and also carries a result, so callers need a single test before
// reading milestones or checks.
const RunResult* ResultOf(const std::map<std::string, Row>& rows, const Sweep::Run& run) {
    const Row* row = Find(rows, run);
    return row && row->status == SweepDatabase::kDone && row->result ? &*row->result : nullptr;
}

// Every milestone any run reached, in the order they first came.
std::vector<std::string> MilestoneNames(const Sweep& sweep,
                                        const std::map<std::string, Row>& rows) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Sweep::Run& run : sweep.runs) {
        if (const RunResult* result = ResultOf(rows, run)) {
            for (const auto& milestone : result->milestones) {
                // The set answers whether a name is new while the vector keeps the order, which is
                // that of the sweep's run list and not of the time played.
                if (seen.insert(milestone.name).second) {
                    names.push_back(milestone.name);
                }
            }
        }
    }
    return names;
}

// Joins the names of the checks that did not hold with "; ", and is empty when all held.
std::string FailedChecks(const RunResult& result) {
    std::string failed;
    for (const auto& check : result.pacing) {
        if (!check.held) {
            failed += (failed.empty() ? "" : "; ") + check.name;
        }
    }
    return failed;
}

// The header and each row are built separately, so a column added to one must be added at the same
// place in the other. Runs without a result still get a full row, with empty cells, to keep the
// columns lined up.
void WriteRuns(std::ostream& out, const Sweep& sweep, const std::map<std::string, Row>& rows,
               const std::vector<std::string>& milestones) {
    out << "run,variant";
    for (const std::string& field : sweep.fields) {
        out << "," << CsvField(field);
    }
    out << ",plan,seed,status,detail,played_h,pacing_held,soak_held,failed_checks";
    for (const std::string& milestone : milestones) {
        out << "," << CsvField(milestone + " (min)");
    }
    out << ",command\n";
    for (const Sweep::Run& run : sweep.runs) {
        const Row* row = Find(rows, run);
        const RunResult* result = ResultOf(rows, run);
        // Variants are indexed from 0 in the code and numbered from 1 in the CSV.
        out << run.key << "," << run.variant + 1;
        for (const Sweep::Setting& setting : sweep.variants[run.variant].settings) {
            // dump gives JSON text, so a string value keeps its quotes and CsvField then doubles
            // them.
            out << "," << CsvField(setting.value.dump());
        }
        out << "," << CsvField(sweep.planLabels[run.plan]) << "," << run.seed << ","
            << CsvField(row ? row->status : "not run") << "," << CsvField(row ? row->detail : "");
        if (result) {
            // Seconds become hours here, 5400 giving 1.5000, while milestones further on are in
            // minutes.
            out << fmt::format(",{:.4f},{},{},{}", result->played / 3600.0,
                               result->PacingHeld() ? 1 : 0, result->SoakHeld() ? 1 : 0,
                               CsvField(FailedChecks(*result)));
        } else {
            // Four empty cells stand for played_h, pacing_held, soak_held and failed_checks.
            out << ",,,,";
        }
        for (const std::string& name : milestones) {
            // A milestone that was not reached leaves its cell empty, which a reader can tell from
            // one reached at 0.00.
            const auto* milestone = result ? result->Find(name) : nullptr;
            out << "," << (milestone ? fmt::format("{:.2f}", milestone->played / 60.0) : "");
        }
        out << "," << CsvField(run.Command()) << "\n";
    }
}

// Gives the least, the median and the greatest time, or nothing for no times. Taken by value
// because it sorts: 30, 10, 40, 20 gives 10, 25 and 40, the median being the mean of the middle
// two.
std::optional<SweepChart::Point> Spread(std::vector<double> times) {
    if (times.empty()) {
        return std::nullopt;
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    return SweepChart::Point{times.front(), median, times.back()};
}

// The chart of field `f` over the runs of plan `p`: every other field and the seeds are the
// spread.
void WriteChart(std::ostream& out, const Sweep& sweep, const std::map<std::string, Row>& rows,
                const std::vector<std::string>& milestones, std::size_t f, std::size_t p) {
    // The values of refused variants never ran, so they take no room on the axis.
    std::vector<std::string> values;
    for (const Sweep::Variant& variant : sweep.variants) {
        if (!variant.refusal.empty()) {
            continue;
        }
        // Values are compared as JSON text, so 1 and 1.0 are two places on the axis. They stay in
        // the order the variants first use them.
        const std::string value = variant.settings[f].value.dump();
        if (std::find(values.begin(), values.end(), value) == values.end()) {
            values.push_back(value);
        }
    }
    std::vector<SweepChart::Series> series;
    for (const std::string& name : milestones) {
        SweepChart::Series line{name, {}};
        bool any = false;
        for (const std::string& value : values) {
            std::vector<double> times;
            for (const Sweep::Run& run : sweep.runs) {
                const RunResult* result = ResultOf(rows, run);
                // Keeps the runs of this plan whose field has this value, whatever their other
                // fields and seed are.
                if (!result || run.plan != p ||
                    sweep.variants[run.variant].settings[f].value.dump() != value) {
                    continue;
                }
                if (const auto* milestone = result->Find(name)) {
                    times.push_back(milestone->played);
                }
            }
            // A point is added even when no run reached the milestone, so that point i of each
            // line belongs to value i of the axis.
            line.points.push_back(Spread(times));
            any = any || line.points.back().has_value();
        }
        // A milestone reached only under another plan would be a line with no points, so it is
        // dropped from this chart.
        if (any) {
            series.push_back(std::move(line));
        }
    }
    const std::string title =
        sweep.planLabels.size() > 1
            ? fmt::format("{} (plan {})", sweep.fields[f], sweep.planLabels[p])
            : sweep.fields[f];
    SweepChart::Write(out, title, values, series);
}

// What one variant's runs came to. Since held grows only for runs with a result, held <= done <=
// runs.
struct VariantTally {
    std::size_t runs = 0;
    std::size_t done = 0;
    std::size_t held = 0;
    std::map<std::string, std::size_t> failedChecks;
};

// Tallies the runs by status and by variant in one pass, then prints the counts, refusals,
// failures, passing variants and failed checks in that order. Long lists of failures and passes
// are cut and point at the CSV; refusals are listed in full.
std::string Summary(const Sweep& sweep, const std::map<std::string, Row>& rows) {
    std::ostringstream out;
    std::map<std::string, std::size_t> statuses;
    std::vector<VariantTally> tallies(sweep.variants.size());
    std::vector<const Sweep::Run*> failures;
    for (const Sweep::Run& run : sweep.runs) {
        const Row* row = Find(rows, run);
        ++statuses[row ? row->status : "not run"];
        VariantTally& tally = tallies[run.variant];
        ++tally.runs;
        if (const RunResult* result = ResultOf(rows, run)) {
            ++tally.done;
            tally.held += result->PacingHeld() ? 1 : 0;
            for (const auto& check : result->pacing) {
                // A check that held still gets an entry, with 0 added, which is why the printing
                // loop at the end skips zero counts.
                tally.failedChecks[check.name] += check.held ? 0 : 1;
            }
        } else if (row) {
            // Any row without a usable result is listed as a failure; runs with no row show up
            // only in the status counts.
            failures.push_back(&run);
        }
    }
    std::set<uint64_t> seeds;
    for (const Sweep::Run& run : sweep.runs) {
        seeds.insert(run.seed);
    }
    out << fmt::format("Sweep: {} variant(s) x {} plan(s) x {} seed(s) = {} runs",
                       sweep.variants.size(), sweep.planLabels.size(), seeds.size(),
                       sweep.runs.size());
    out << (sweep.RefusedCount() > 0
                ? fmt::format(" ({} variant(s) refused, not run)\n", sweep.RefusedCount())
                : std::string("\n"));
    std::string counts;
    for (const auto& [status, count] : statuses) {
        counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", count, status);
    }
    out << "runs: " << (counts.empty() ? "none" : counts) << "\n";
    for (const Sweep::Variant& variant : sweep.variants) {
        if (!variant.refusal.empty()) {
            out << "  refused: " << variant.Label() << ": " << variant.refusal << "\n";
        }
    }
    for (std::size_t i = 0; i < failures.size() && i < kFailureLines; ++i) {
        // Only runs that have a row were put in failures, so Find cannot return null here.
        const Row& row = *Find(rows, *failures[i]);
        out << fmt::format("  {} {}: {}\n    {}\n", row.status, failures[i]->key, row.detail,
                           row.command);
    }
    if (failures.size() > kFailureLines) {
        out << fmt::format("  ... {} more in {}\n", failures.size() - kFailureLines,
                           SweepReport::kRunsFile);
    }
    std::vector<std::size_t> passing;
    std::map<std::string, std::size_t> failedChecks;
    for (std::size_t v = 0; v < sweep.variants.size(); ++v) {
        const VariantTally& tally = tallies[v];
        // Compared with all the variant's runs, not just the done ones: with 3 runs, 2 held and 1
        // not run yet, it does not pass. The first test keeps out variants without runs, where 0
        // would equal 0.
        if (tally.runs > 0 && tally.held == tally.runs) {
            passing.push_back(v);
        }
        for (const auto& [check, count] : tally.failedChecks) {
            failedChecks[check] += count;
        }
    }
    // Refused variants could not pass, so they are left out of the total: 10 variants with 2
    // refused are reported as "of 8".
    const std::size_t sound = sweep.variants.size() - sweep.RefusedCount();
    out << fmt::format("variants passing every pacing check in every run: {} of {}\n",
                       passing.size(), sound);
    for (std::size_t i = 0; i < passing.size() && i < kVariantLines; ++i) {
        out << fmt::format("  [pass] {} ({} runs)\n", sweep.variants[passing[i]].Label(),
                           tallies[passing[i]].runs);
    }
    if (passing.size() > kVariantLines) {
        out << fmt::format("  ... {} more in {}\n", passing.size() - kVariantLines,
                           SweepReport::kRunsFile);
    }
    for (const auto& [check, count] : failedChecks) {
        if (count > 0) {
            out << fmt::format("  failed in {} run(s): {}\n", count, check);
        }
    }
    return out.str();
}

std::string FileSafe(const std::string& field) {
    std::string name;
    for (char c : field) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' ? c : '_';
    }
    return name;
}

}  // namespace

std::string SweepReport::ChartFile(const std::string& field, std::size_t plan, std::size_t plans) {
    return plans > 1 ? fmt::format("chart-{}-plan{}.svg", FileSafe(field), plan + 1)
                     : fmt::format("chart-{}.svg", FileSafe(field));
}

std::string SweepReport::Write(const fs::path& folder, const Sweep& sweep,
                               const std::map<std::string, Row>& rows, std::string& error) {
    // Keeps the first failure and still tries the remaining files. A message already in error is
    // left alone, so the caller should pass it in empty.
    auto write = [&](const std::string& name, const auto& fill) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        fill(out);
        out.close();
        if (!out && error.empty()) {
            error = fmt::format("cannot write {}", (folder / name).string());
        }
    };
    const std::vector<std::string> milestones = MilestoneNames(sweep, rows);
    write(kRunsFile, [&](std::ostream& out) { WriteRuns(out, sweep, rows, milestones); });
    for (std::size_t f = 0; f < sweep.fields.size(); ++f) {
        for (std::size_t p = 0; p < sweep.planLabels.size(); ++p) {
            write(ChartFile(sweep.fields[f], p, sweep.planLabels.size()),
                  [&](std::ostream& out) { WriteChart(out, sweep, rows, milestones, f, p); });
        }
    }
    // Built once, so the returned text and the file's are the same, and it is returned even if
    // writing failed.
    const std::string summary = Summary(sweep, rows);
    write(kSummaryFile, [&](std::ostream& out) { out << summary; });
    return summary;
}

}  // namespace tool

/*
 * Carries out the sweep command, either by collecting results into an existing output folder or by
 * expanding a sweep file and then playing its runs or writing them out as jobs. Both ways load the
 * database's rows, take in result files lying in the folder, and work out from the rows which runs
 * are not done. Playing and collecting end in Finish, which reads the database afresh, writes the
 * report and picks the exit status; writing out jobs returns before that. While runs are going,
 * the signal handler and the runner share only stopSignal.
 */
#include "tool/SweepCommand.h"

#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <system_error>

#include "tool/SweepDatabase.h"
#include "tool/SweepFile.h"
#include "tool/SweepJobs.h"
#include "tool/SweepProgress.h"
#include "tool/SweepReport.h"
#include "tool/SweepRunner.h"

namespace tool {

namespace {

namespace fs = std::filesystem;
using Rows = std::map<std::string, SweepDatabase::Row>;

// Set by SIGINT or SIGTERM while runs are going, so the sweep kills them and stops cleanly.
volatile sig_atomic_t stopSignal = 0;

// Only sets a flag, as very little else is allowed inside a signal handler. The runner learns of
// it through its stopRequested callback.
void RequestStop(int) {
    stopSignal = 1;
}

// Catches the stop signals for as long as it lives.
class StopSignals {
public:
    // The flag is cleared before the handlers go in, so a stop from an earlier sweep does not
    // count and one arriving right afterwards is not lost.
    StopSignals() {
        stopSignal = 0;
        // Zeroed, so SA_RESTART is not set and a blocking call can return early with EINTR when a
        // stop signal arrives.
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    // Puts back whatever handlers were there before, so a signal after the runs acts as it did
    // before them.
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    // A copy's destructor would put the old handlers back while the original still counts on its
    // own.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// Fills everything but the result, which callers add when they have one. The parameters become a
// JSON object in the sweep file's order, such as {"kitchen.upgradePriceFactor":11}.
SweepDatabase::Row RowOf(const Sweep& sweep, const Sweep::Run& run, std::string status,
                         std::string detail) {
    SweepDatabase::Row row;
    row.key = run.key;
    row.variant = run.variant;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const Sweep::Setting& setting : sweep.variants[run.variant].settings) {
        parameters[setting.field] = setting.value;
    }
    row.parameters = parameters.dump();
    row.plan = sweep.planLabels[run.plan];
    row.seed = run.seed;
    row.status = std::move(status);
    row.detail = std::move(detail);
    row.command = run.Command();
    return row;
}

// A run without a row, or with a row of another status such as crashed or timed out, counts as not
// done and so is played again.
bool IsDone(const Rows& rows, const Sweep::Run& run) {
    const auto found = rows.find(run.key);
    return found != rows.end() && found->second.status == SweepDatabase::kDone;
}

// Takes in the result files of runs the database does not have as done: runs a scheduler
// played, or runs that ended just as an earlier sweep was stopped.
bool TakeInResults(const fs::path& folder, const Sweep& sweep, SweepDatabase& database, Rows& rows,
                   std::string& error) {
    for (const Sweep::Run& run : sweep.runs) {
        if (IsDone(rows, run) || !fs::exists(folder / run.resultFile)) {
            continue;
        }
        engine::Result<RunResult> result = RunResult::Read(folder / run.resultFile);
        // A result file that cannot be read is recorded as crashed with the reader's message,
        // which leaves its run among those not done.
        SweepDatabase::Row row = result ? RowOf(sweep, run, SweepDatabase::kDone, "")
                                        : RowOf(sweep, run, SweepDatabase::kCrashed, result.error);
        row.result = std::move(result.value);
        if (!database.Put(row, error)) {
            return false;
        }
        // The map is kept in step with the database, so the caller's next NotDone sees this run
        // without another read.
        rows[run.key] = std::move(row);
    }
    return true;
}

// The pointers lead into sweep.runs, so the sweep must outlive the list and its runs must not be
// added to or moved meanwhile.
std::vector<const Sweep::Run*> NotDone(const Sweep& sweep, const Rows& rows) {
    std::vector<const Sweep::Run*> runs;
    for (const Sweep::Run& run : sweep.runs) {
        if (!IsDone(rows, run)) {
            runs.push_back(&run);
        }
    }
    return runs;
}

// Linux keeps this link to the running executable, so the path is right however the program was
// started. If the link cannot be read, the path is empty.
fs::path ThisProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

// Reads the rows again instead of taking the caller's map, because runs just played and runs
// marked missing were put into the database only.
int Finish(const fs::path& folder, const Sweep& sweep, SweepDatabase& database, std::ostream& out,
           std::ostream& err) {
    std::string error;
    const std::optional<Rows> rows = database.All(error);
    if (!rows) {
        err << "kitchen-tower-tool: " << error << "\n";
        return SweepCommand::kBadInput;
    }
    // All sets the error only when it fails, so it is still empty here and any text in it
    // afterwards comes from the report.
    out << SweepReport::Write(folder, sweep, *rows, error);
    if (!error.empty()) {
        err << "kitchen-tower-tool: " << error << "\n";
        return SweepCommand::kBadInput;
    }
    out << fmt::format("report in {}/: {}, {}, chart-*.svg; runs in {}\n", folder.string(),
                       SweepReport::kRunsFile, SweepReport::kSummaryFile, SweepDatabase::kFile);
    // Refused variants have no runs, so NotDone cannot show them and they are counted separately.
    const bool complete = NotDone(sweep, *rows).empty() && sweep.RefusedCount() == 0;
    return complete ? 0 : SweepCommand::kIncomplete;
}

int Collect(const fs::path& folder, std::ostream& out, std::ostream& err) {
    engine::Result<Sweep> manifest = Sweep::ReadManifest(folder);
    // Each step below runs only if the one before it worked, and all share this error, so the
    // single check on rows reports whichever failed first.
    std::string error = manifest.error;
    const std::optional<Sweep>& sweep = manifest.value;
    std::unique_ptr<SweepDatabase> database =
        sweep ? SweepDatabase::Open(folder / SweepDatabase::kFile, error) : nullptr;
    std::optional<Rows> rows = database ? database->All(error) : std::nullopt;
    if (!rows || !TakeInResults(folder, *sweep, *database, *rows, error)) {
        err << "kitchen-tower-tool: " << error << "\n";
        return SweepCommand::kBadInput;
    }
    for (const Sweep::Run* run : NotDone(*sweep, *rows)) {
        // A run that failed here keeps what was found then; one never seen is missing.
        if (rows->count(run->key) == 0 &&
            !database->Put(
                RowOf(*sweep, *run, SweepDatabase::kMissing, "no result file " + run->resultFile),
                error)) {
            err << "kitchen-tower-tool: " << error << "\n";
            return SweepCommand::kBadInput;
        }
    }
    return Finish(folder, *sweep, *database, out, err);
}

}  // namespace

int SweepCommand::Run(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.collect.empty()) {
        return Collect(fs::absolute(options.collect), out, err);
    }
    std::string error;
    const engine::Result<SweepFile> file = SweepFile::Load(options.file);
    if (!file) {
        err << "kitchen-tower-tool: " << file.error << "\n";
        return kBadInput;
    }
    // The paths in a run's arguments are relative to the output folder, so the tool's own path is
    // made absolute to hold from there too.
    const fs::path tool = options.tool.empty() ? ThisProgram() : fs::absolute(options.tool);
    const fs::path folder = fs::absolute(options.out);
    const Sweep sweep = Sweep::Expand(*file.value, tool, options.timeoutSeconds);
    // A refused variant does not stop the sweep: the sound ones are still played, and Finish then
    // returns kIncomplete.
    for (const Sweep::Variant& variant : sweep.variants) {
        if (!variant.refusal.empty()) {
            err << fmt::format("kitchen-tower-tool: variant {} refused, not run: {}\n",
                               variant.Label(), variant.refusal);
        }
    }
    std::unique_ptr<SweepDatabase> database;
    std::optional<Rows> rows;
    if (sweep.WriteFiles(folder, error)) {
        database = SweepDatabase::Open(folder / SweepDatabase::kFile, error);
    }
    if (database) {
        rows = database->All(error);
    }
    if (!rows || !TakeInResults(folder, sweep, *database, *rows, error)) {
        err << "kitchen-tower-tool: " << error << "\n";
        return kBadInput;
    }
    const std::vector<const Sweep::Run*> todo = NotDone(sweep, *rows);
    // The jobs cover only the runs not yet done. Their results come in later through collect, so
    // there is nothing to report yet.
    if (options.emitJobs) {
        if (!SweepJobs::Write(folder, todo, tool.string(), out, error)) {
            err << "kitchen-tower-tool: " << error << "\n";
            return kBadInput;
        }
        return 0;
    }
    if (todo.size() < sweep.runs.size()) {
        err << fmt::format("kitchen-tower-tool: {} of {} runs done already, skipped\n",
                           sweep.runs.size() - todo.size(), sweep.runs.size());
    }

    SweepProgress progress(err, ::isatty(STDERR_FILENO) != 0, todo.size());
    SweepRunner::Options runner;
    runner.folder = folder;
    runner.jobs = options.jobs.value_or(SweepRunner::Cores());
    runner.scratch = SweepRunner::MemoryScratch();
    runner.stopRequested = [] { return stopSignal != 0; };
    std::string recordError;
    // Records each run as it ends, so a sweep stopped later keeps it. When the row cannot be
    // written the sweep goes on; any older row of that run was not done either, so Finish still
    // counts it as open.
    runner.finished = [&](const Sweep::Run& run, const SweepRunner::Outcome& outcome) {
        SweepDatabase::Row row = RowOf(sweep, run, outcome.status, outcome.detail);
        row.result = outcome.result;
        if (!database->Put(row, recordError)) {
            err << "kitchen-tower-tool: " << recordError << "\n";
        }
        progress.Finished(outcome.status != SweepDatabase::kDone);
    };
    bool completed = false;
    {
        // The scope ends with the runs, so the report below is written with the earlier signal
        // handlers back in place.
        StopSignals signals;
        completed = SweepRunner::RunAll(todo, runner);
    }
    progress.Done();
    if (!completed) {
        err << "kitchen-tower-tool: sweep stopped; start it again to play the runs left\n";
    }
    const int status = Finish(folder, sweep, *database, out, err);
    // A stopped sweep still gets its report from the rows so far, but ends as kIncomplete whatever
    // Finish returned.
    return completed ? status : kIncomplete;
}

}  // namespace tool

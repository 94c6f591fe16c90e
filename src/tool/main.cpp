// kitchen-tower-tool: command-line tools for the people who balance the game.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/AutoplayPlan.h"
#include "app/AutoplayRun.h"
#include "app/AutoplaySummary.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Paths.h"
#include "engine/RunContext.h"
#include "tool/BalanceTable.h"
#include "tool/ConfigCheck.h"
#include "tool/RunResult.h"
#include "tool/SweepCommand.h"

namespace {

// Also returned when the game does not start. Other failures go through Fail and give 1.
constexpr int kBadBalancingFile = 2;
// Kept apart from the other statuses, so a script can tell a play that ran but missed its checks
// from one that did not work.
constexpr int kChecksFailed = 3;
// The same status as a bad balancing file: a file not fit to use.
constexpr int kBadConfiguration = 2;
// Used only when --hours is not given along with --soak.
constexpr double kSoakHours = 48.0;
constexpr float kFloorDistance = 2.0f;  // spacing of two floors, and a station's default walk

// Both ends are included. ParseLevels checks the form only; main checks the order and the bounds,
// since the upper one depends on the station.
struct LevelRange {
    int first = 1;
    int last = 1;
};

// "A-B" or a single level "A".
std::optional<LevelRange> ParseLevels(const std::string& text) {
    LevelRange range;
    char dash = 0;
    char rest = 0;
    // The count of fields read tells the forms apart: "5" gives 1, "1-10" gives 3, and "5-" gives
    // 2 and is refused. The last field is there to catch trailing text, so "1-10x" gives 4 and is
    // refused too. Blanks around the dash are skipped.
    const int read =
        std::sscanf(text.c_str(), "%d %c %d %c", &range.first, &dash, &range.last, &rest);
    if (read == 1) {
        range.last = range.first;
        return range;
    }
    if (read == 3 && dash == '-') {
        return range;
    }
    return std::nullopt;
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "kitchen-tower-tool: " << message << '\n';
    return 1;
}

// A bar on stderr, redrawn at most a few times a second; without a terminal a line per tenth.
class ProgressBar {
public:
    ProgressBar() : terminal_(::isatty(STDERR_FILENO) != 0) {}

    void Show(double done, double total) {
        // A total of zero counts as complete instead of being divided by, and overshoot is capped,
        // which also keeps the bar's fill within its width.
        const double share = total > 0.0 ? std::min(done / total, 1.0) : 1.0;
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_) {
            const int tenth = static_cast<int>(share * 10.0);
            // A line appears only when a higher tenth is reached. Going from 19% to 42% prints a
            // single line, "42%", and nothing is printed below 10%.
            if (tenth > lastTenth_) {
                lastTenth_ = tenth;
                std::cerr << fmt::format("autoplay: {:.0f}%\n", share * 100.0);
            }
            return;
        }
        // The full bar is exempt from the 200 ms limit; otherwise a last call soon after another
        // would leave the bar short of 100%.
        if (now - lastDrawn_ < std::chrono::milliseconds(200) && share < 1.0) {
            return;
        }
        lastDrawn_ = now;
        constexpr int kWidth = 30;
        // Half done gives 15 marks and 15 dashes. The line starts with a carriage return and has
        // no newline, so each drawing covers the one before.
        const int filled = static_cast<int>(share * kWidth);
        std::cerr << fmt::format("\r[{}{}] {:3.0f}%  {} of {}", std::string(filled, '#'),
                                 std::string(kWidth - filled, '-'), share * 100.0,
                                 app::AutoplaySummary::Duration(done),
                                 app::AutoplaySummary::Duration(total))
                  << std::flush;
    }
    void Done() {
        // Ends the bar's open line so that later output starts on a fresh one. Without a terminal
        // each line has already been ended.
        if (terminal_) {
            std::cerr << "\n";
        }
    }

private:
    bool terminal_;
    int lastTenth_ = 0;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

struct AutoplayArguments {
    // Left unset rather than given a default, because the default differs: 48 hours for a soak, 1
    // hour otherwise.
    std::optional<double> hours;
    std::string sessions;
    std::string balance;
    uint64_t seed = 1;
    bool noVideos = false;
    std::string out = "autoplay-out";
    // Set by main after parsing. `out` has a value from the start, so its text cannot show whether
    // the option was used.
    bool outGiven = false;
    std::string result;  // a machine-readable result file, for sweeps
    bool soak = false;
    bool checkPacing = false;
};

// Chooses the plan, tries the balancing file, plays, prints the summary, writes the result file
// and only then lets the checks decide the exit status.
int RunAutoplay(const AutoplayArguments& arguments, const std::string& globalBalance) {
    app::AutoplayRun::Options options;
    if (arguments.soak) {
        options.plan = *app::AutoplayPlan::Continuous(arguments.hours.value_or(kSoakHours));
    } else if (!arguments.sessions.empty()) {
        std::string error;
        std::optional<app::AutoplayPlan> plan = app::AutoplayPlan::Parse(arguments.sessions, error);
        if (!plan) {
            return Fail(error);
        }
        options.plan = std::move(*plan);
    } else {
        const auto plan = app::AutoplayPlan::Continuous(arguments.hours.value_or(1.0));
        if (!plan) {
            return Fail("--hours must be above zero");
        }
        options.plan = *plan;
    }
    // The subcommand's own --balance wins over the tool's. When neither was given the name stays
    // empty and the trial load below is skipped.
    options.balanceFile = arguments.balance.empty() ? globalBalance : arguments.balance;
    if (!options.balanceFile.empty()) {
        // Loaded here only to report a bad file before any play begins. The values are dropped,
        // and the play is given the file's name.
        const auto loaded = economy::ConfigurationLoader::LoadFile(options.balanceFile);
        if (!loaded.value) {
            std::cerr << "kitchen-tower-tool: " << loaded.error << '\n';
            return kBadBalancingFile;
        }
    }
    options.seed = arguments.seed;
    options.videos = !arguments.noVideos;
    // A sweep's run writes its result file only, unless asked for the folder as well.
    if (arguments.result.empty() || arguments.outGiven) {
        options.outDir = arguments.out;
    }
    ProgressBar bar;
    // The callback holds a reference to the bar, which lives on this stack frame and so outlasts
    // the call to Play.
    options.progress = [&bar](double done, double total) { bar.Show(done, total); };

    const app::AutoplayRun::Result result = app::AutoplayRun::Play(options);
    bar.Done();
    // A game that never started has nothing to summarize. One that failed later still gets its
    // summary printed before the error is returned as status 1.
    if (!result.started) {
        std::cerr << "kitchen-tower-tool: the game did not start: " << result.error << '\n';
        return kBadBalancingFile;
    }
    app::AutoplaySummary::Write(std::cout, app::AutoplayRun::Describe(options), result);
    if (!result.error.empty()) {
        return Fail(result.error);
    }
    // Written before the checks are weighed, so a play that ends with status 3 still leaves its
    // result file.
    if (!arguments.result.empty()) {
        std::string error;
        if (!tool::RunResult::From(result).Write(arguments.result, error)) {
            return Fail(error);
        }
    }
    if (!options.outDir.empty()) {
        std::cout << "written to " << arguments.out << "/\n";
    }
    // Violations change the exit status only under --soak, just as pacing does only under
    // --check-pacing.
    if (arguments.soak && !result.violations.empty()) {
        return kChecksFailed;
    }
    // With no pacing checks in the result this is true, so an empty list passes.
    const bool pacingHeld = std::all_of(result.pacing.begin(), result.pacing.end(),
                                        [](const auto& check) { return check.held; });
    return arguments.checkPacing && !pacingHeld ? kChecksFailed : 0;
}

// A file as text; nothing when it cannot be read.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a read error on the file counts. An empty file marks the text stream as failed, since
    // nothing was inserted, but still comes back as empty text.
    return in.bad() ? std::nullopt : std::optional<std::string>(text.str());
}

int RunConfigCheck(const std::string& gbcfgPath, const std::string& adcfgPath) {
    const std::optional<std::string> gbcfg = ReadText(gbcfgPath);
    const std::optional<std::string> adcfg = ReadText(adcfgPath);
    if (!gbcfg || !adcfg) {
        // When neither file can be read, the framework configuration is the one named.
        std::cerr << "kitchen-tower-tool: cannot read " << (gbcfg ? adcfgPath : gbcfgPath) << '\n';
        return kBadConfiguration;
    }
    const std::string fault = tool::ConfigCheck::FirstFault(*gbcfg, *adcfg);
    if (!fault.empty()) {
        std::cerr << "kitchen-tower-tool: " << fault << '\n';
        return kBadConfiguration;
    }
    std::cout << "fit to serve: " << gbcfgPath << " and " << adcfgPath << '\n';
    return 0;
}

}  // namespace

// Declares each subcommand with its variables, parses, then handles sweep, check-config and
// autoplay before any balancing file is loaded here. What remains, table and floors, shares the
// load below.
int main(int argc, char** argv) {
    // The tool's lines go to stderr, on a log of the context's own.
    engine::RunContext run;
    CLI::App app{"Balancing tables for Kitchen Tower"};
    app.require_subcommand(1);
    // Options a subcommand does not know go to the tool itself, so --balance may stand before
    // or after the subcommand.
    app.fallthrough();

    // The existing-file check applies to a path given on the command line, not to this default, so
    // a missing shipped file shows up only when it is loaded.
    std::string balancePath =
        (engine::Paths::FromEnvironment().ContentDir() / "balance.json").string();
    app.add_option("--balance", balancePath, "balancing file")->check(CLI::ExistingFile);

    CLI::App* table = app.add_subcommand("table", "per-level prices and properties of a station");
    economy::Location location = economy::Location::Kitchen;
    const std::map<std::string, economy::Location> locations{
        {"kitchen", economy::Location::Kitchen},
        {"elevator", economy::Location::Elevator},
        {"restaurant", economy::Location::Restaurant}};
    table->add_option("--location", location, "kitchen, elevator or restaurant")
        ->transform(CLI::CheckedTransformer(locations, CLI::ignore_case));
    int floor = 0;
    table->add_option("--floor", floor, "kitchen floor, from 0");
    // Kept as text until the station and the balancing file are known, as its upper bound depends
    // on both.
    std::string levels = "1-10";
    table->add_option("--levels", levels, "level range A-B");
    double cash = 0.0;
    table->add_option("--cash", cash, "cash for the maxFromCash column");
    // Unset means the default for the station, worked out at the end of main.
    std::optional<float> distance;
    table->add_option("--distance", distance, "distance a worker travels");
    int floors = 1;
    table->add_option("--floors", floors, "number of floors (elevator's default distance)")
        ->check(CLI::NonNegativeNumber);

    CLI::App* floorTable = app.add_subcommand("floors", "cash and diamond price of every floor");
    double idle = 0.0;
    floorTable->add_option("--idle", idle, "idle income per second");

    CLI::App* autoplay =
        app.add_subcommand("autoplay", "play the real game headless with a bot and record it");
    AutoplayArguments play;
    auto* hours =
        autoplay->add_option("--hours", play.hours, "hours of continuous play (default 1)");
    autoplay
        ->add_option("--sessions", play.sessions, "play pattern, e.g. \"10m on, 2h off, 30m on\"")
        ->excludes(hours);
    // A second option of the same name: after the subcommand, --balance fills this one; before it,
    // the tool's own. RunAutoplay settles which counts.
    autoplay->add_option("--balance", play.balance, "balancing file (default: the shipped one)")
        ->check(CLI::ExistingFile);
    autoplay->add_option("--seed", play.seed, "seed of the game's random draws and the ads");
    autoplay->add_flag("--no-videos", play.noVideos, "never watch a rewarded video");
    autoplay->add_option("--out", play.out,
                         "folder for series.csv, milestones.csv, chart.svg, "
                         "summary.txt");
    autoplay->add_flag("--soak", play.soak,
                       "48 hours of play (or --hours); exit 3 when a soak check fails");
    autoplay->add_flag("--check-pacing", play.checkPacing, "exit 3 when a pacing check fails");
    autoplay->add_option("--result", play.result,
                         "write milestones, pacing and soak checks as JSON to this file (the "
                         "folder of --out only when --out is given too)");

    CLI::App* sweep =
        app.add_subcommand("sweep", "autoplay over many balancing variants, seeds and plans");
    tool::SweepCommand::Options sweepOptions;
    sweep->add_option("file", sweepOptions.file, "the sweep file (JSON)");
    sweep->add_option("--out", sweepOptions.out,
                      "output folder: database, report, result files (default sweep-out)");
    sweep->add_option("--jobs", sweepOptions.jobs, "runs at once (default: every core)")
        ->check(CLI::PositiveNumber);
    sweep
        ->add_option("--timeout", sweepOptions.timeoutSeconds,
                     "seconds a run may take before it is stopped")
        ->check(CLI::PositiveNumber);
    sweep->add_flag("--emit-jobs", sweepOptions.emitJobs,
                    "write the runs as a job list for GNU parallel and a Slurm array; run none");
    sweep->add_option("--collect", sweepOptions.collect,
                      "merge the result files in this output folder and report");
    sweep->add_option("--tool", sweepOptions.tool,
                      "the program each run starts (default: this one)");

    CLI::App* checkConfig = app.add_subcommand(
        "check-config", "check a framework and an ad configuration before serving them");
    std::string gbcfgPath, adcfgPath;
    checkConfig->add_option("--gbcfg", gbcfgPath, "framework configuration (gbcfg.json)")
        ->required();
    checkConfig->add_option("--adcfg", adcfgPath, "ad configuration (adcfg.json)")->required();

    // Returns from main on a parse error and on --help. The bound variables hold the user's values
    // only from here on.
    CLI11_PARSE(app, argc, argv);

    // The path is preset, so only the option's count shows that the user gave one. Falling through
    // makes the count cover both positions, before and after these subcommands.
    if ((sweep->parsed() || checkConfig->parsed()) && app.count("--balance") > 0) {
        return Fail(sweep->parsed() ? "sweep takes its balancing file from the sweep file"
                                    : "check-config reads no balancing file");
    }
    if (sweep->parsed()) {
        // Equal means both are empty or both are set, so exactly one of the two passes.
        if (sweepOptions.collect.empty() == sweepOptions.file.empty()) {
            return Fail("sweep needs either a sweep file or --collect FOLDER");
        }
        return tool::SweepCommand::Run(sweepOptions, std::cout, std::cerr);
    }

    if (checkConfig->parsed()) {
        return RunConfigCheck(gbcfgPath, adcfgPath);
    }

    if (autoplay->parsed()) {
        play.outGiven = autoplay->count("--out") > 0;
        // Passes the path only when it was given, leaving RunAutoplay an empty name instead of
        // this tool's default path.
        return RunAutoplay(play, app.count("--balance") > 0 ? balancePath : std::string());
    }

    const economy::ConfigurationLoader::LoadResult loaded =
        economy::ConfigurationLoader::LoadFile(balancePath);
    if (!loaded.value) {
        std::cerr << "kitchen-tower-tool: " << loaded.error << '\n';
        return kBadBalancingFile;
    }
    const economy::GameProcess process(*loaded.value);
    const tool::BalanceTable writer(process);

    if (floorTable->parsed()) {
        writer.WriteFloors(std::cout, idle);
        return 0;
    }

    const std::optional<LevelRange> range = ParseLevels(levels);
    const int maxLevel = process.GetMaxLevel(location);
    // The missing range is tested first, since the other tests read it. "0-5" and "5-3" are both
    // refused here although they parse.
    if (!range || range->first < 1 || range->last < range->first || range->last > maxLevel) {
        return Fail(
            fmt::format("--levels must be A-B with 1 <= A <= B <= {}, got {}", maxLevel, levels));
    }
    const int maxFloor = loaded.value->kitchen.maxFloor;
    // Floors count from 0, so a maximum of 30 allows 0 to 29. Other stations are not held to this.
    if (location == economy::Location::Kitchen && (floor < 0 || floor >= maxFloor)) {
        return Fail(fmt::format("--floor must lie in 0..{}, got {}", maxFloor - 1, floor));
    }

    tool::StationTableOptions options;
    options.location = location;
    options.floor = floor;
    options.firstLevel = range->first;
    options.lastLevel = range->last;
    options.cash = cash;
    // A given distance wins. Otherwise an elevator gets 2.0 per floor, 10.0 for 5 floors, and
    // --floors 0, which the parser admits, counts as one floor. Other stations get 2.0.
    options.distance =
        distance.value_or(location == economy::Location::Elevator
                              ? kFloorDistance * static_cast<float>(std::max(floors, 1))
                              : kFloorDistance);
    writer.WriteStation(std::cout, options);
    return 0;
}

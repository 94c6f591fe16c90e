// kitchen-tower-tool: command-line tools for the people who balance the game.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "tool/BalanceTable.h"

namespace {

constexpr int kBadBalancingFile = 2;
constexpr float kFloorDistance = 2.0f;  // spacing of two floors, and a station's default walk

struct LevelRange {
    int first = 1;
    int last = 1;
};

// "A-B" or a single level "A".
std::optional<LevelRange> ParseLevels(const std::string& text) {
    LevelRange range;
    char dash = 0;
    char rest = 0;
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

int Fail(const std::string& message) {
    std::cerr << "kitchen-tower-tool: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Balancing tables for Kitchen Tower"};
    app.require_subcommand(1);

    std::string balancePath =
        (std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json").string();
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
    std::string levels = "1-10";
    table->add_option("--levels", levels, "level range A-B");
    double cash = 0.0;
    table->add_option("--cash", cash, "cash for the maxFromCash column");
    std::optional<float> distance;
    table->add_option("--distance", distance, "distance a worker travels");
    int floors = 1;
    table->add_option("--floors", floors, "number of floors (elevator's default distance)")
        ->check(CLI::NonNegativeNumber);

    CLI::App* floorTable = app.add_subcommand("floors", "cash and diamond price of every floor");
    double idle = 0.0;
    floorTable->add_option("--idle", idle, "idle income per second");

    CLI11_PARSE(app, argc, argv);

    const economy::ConfigurationLoader::LoadResult loaded =
        economy::ConfigurationLoader::LoadFile(balancePath);
    if (!loaded.configuration) {
        std::cerr << "kitchen-tower-tool: " << loaded.error << '\n';
        return kBadBalancingFile;
    }
    const economy::GameProcess process(*loaded.configuration);
    const tool::BalanceTable writer(process);

    if (floorTable->parsed()) {
        writer.WriteFloors(std::cout, idle);
        return 0;
    }

    const std::optional<LevelRange> range = ParseLevels(levels);
    const int maxLevel = process.GetMaxLevel(location);
    if (!range || range->first < 1 || range->last < range->first || range->last > maxLevel) {
        return Fail(
            fmt::format("--levels must be A-B with 1 <= A <= B <= {}, got {}", maxLevel, levels));
    }
    const int maxFloor = loaded.configuration->kitchen.maxFloor;
    if (location == economy::Location::Kitchen && (floor < 0 || floor >= maxFloor)) {
        return Fail(fmt::format("--floor must lie in 0..{}, got {}", maxFloor - 1, floor));
    }

    tool::StationTableOptions options;
    options.location = location;
    options.floor = floor;
    options.firstLevel = range->first;
    options.lastLevel = range->last;
    options.cash = cash;
    options.distance =
        distance.value_or(location == economy::Location::Elevator
                              ? kFloorDistance * static_cast<float>(std::max(floors, 1))
                              : kFloorDistance);
    writer.WriteStation(std::cout, options);
    return 0;
}

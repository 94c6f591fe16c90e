/*
 * Runs the balancing tool as a command and checks its CSV output against GameProcess, computed
 * here from the shipped balance.json. The configuration is loaded once and shared by the tests,
 * which only read it. Tables are split into rows and cells, with the header as row 0, and each
 * number is compared with a direct call of the formula. Broken files and arguments out of range
 * must end in a failing status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "tool/ToolRun.h"

namespace {

using economy::Location;

// Splits at newlines and commas only and knows no quoting, which is enough for plain numbers and
// names. An empty cell in the middle is kept, but one after a trailing comma is lost: "a,,b" gives
// three cells, "a," gives one.
std::vector<std::vector<std::string>> Csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

class BalanceToolTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. If loading fails, the ASSERT returns early and
    // the pointer stays null.
    static void SetUpTestSuite() {
        auto loaded = economy::ConfigurationLoader::LoadFile(
            std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
        ASSERT_TRUE(loaded.value) << loaded.error;
        configuration = new economy::Configuration(*loaded.value);
    }
    // Deleting a null pointer does nothing, so this also holds after a failed load.
    static void TearDownTestSuite() { delete configuration; }

    static economy::Configuration* configuration;
};

economy::Configuration* BalanceToolTest::configuration = nullptr;

TEST_F(BalanceToolTest, StationTablesMatchTheFormulasExactly) {
    const economy::GameProcess process(*configuration);
    // distance is what the formulas are given to match the arguments: the kitchen names none and
    // is checked with 2.0, four floors for the elevator correspond to 8.0, and the restaurant
    // passes 3.5 itself.
    struct Case {
        const char* arguments;
        Location location;
        int floor;
        float distance;
        const char* lastHeader;
    };
    const Case cases[] = {
        {"--location kitchen --floor 3 --levels 1-60 --cash 1e7", Location::Kitchen, 3, 2.0f,
         "transporterCapacity"},
        {"--location elevator --levels 5-40 --cash 1e7 --floors 4", Location::Elevator, 0, 8.0f,
         "movementSpeed"},
        {"--location restaurant --levels 1-25 --cash 1e7 --distance 3.5", Location::Restaurant, 0,
         3.5f, "walkingSpeed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = ToolRun::Of(std::string("table ") + c.arguments);
        ASSERT_EQ(run.status, 0) << run.out;
        const auto rows = Csv(run.out);
        // Asks for at least one row below the header; otherwise the loop would compare nothing and
        // pass.
        ASSERT_GE(rows.size(), 2u);
        const auto& header = rows[0];
        ASSERT_EQ(header[0], "level");
        EXPECT_EQ(header.back(), c.lastHeader);
        for (size_t i = 1; i < rows.size(); ++i) {
            const auto& row = rows[i];
            ASSERT_EQ(row.size(), header.size());
            // The expected values are computed for the level the row itself names. Columns 1 and 2
            // are then the prices of 1 and of 10 upgrades from that level.
            const int level = std::stoi(row[0]);
            // Doubles must read back to the very same bits.
            EXPECT_EQ(std::stod(row[1]), process.GetUpgradePrice(level, 1, 0, c.location, c.floor));
            EXPECT_EQ(std::stod(row[2]),
                      process.GetUpgradePrice(level, 10, 0, c.location, c.floor));
            // 1e7 has to equal the --cash given in each case.
            EXPECT_EQ(std::stoi(row[3]),
                      process.GetMaxUpgradeLevel(1e7, 0, level, c.location, c.floor));
            EXPECT_EQ(std::stoll(row[4]), process.GetNextBonusAtLevel(level, c.location));
            EXPECT_EQ(std::stoi(row[5]), process.GetDiamondBonus(level + 1, level, c.location));
            // From column 6 on, the meaning depends on the location. Kitchen rows are read up to
            // index 10, so they need at least eleven cells.
            if (c.location == Location::Kitchen) {
                const auto p = process.GetKitchenProperties(c.distance, c.floor, level, 1.0f);
                EXPECT_EQ(std::stoi(row[6]), p.transporter);
                EXPECT_EQ(std::stod(row[8]), p.workingSpeed);
                EXPECT_EQ(std::stod(row[9]), p.totalExtraction);
                EXPECT_EQ(std::stod(row[10]), p.transporterCapacity);
            } else if (c.location == Location::Elevator) {
                const auto p = process.GetElevatorProperties(c.distance, level);
                EXPECT_EQ(std::stod(row[6]), p.load);
                EXPECT_EQ(std::stod(row[8]), p.transportation);
                // Read with stof because the property is a float: a short decimal such as 0.1 read
                // as a double is not equal to the float 0.1.
                EXPECT_EQ(std::stof(row[9]), p.movementSpeed);
            } else {
                const auto p = process.GetRestaurantProperties(c.distance, level);
                EXPECT_EQ(std::stoi(row[6]), p.waiter);
                EXPECT_EQ(std::stod(row[8]), p.loadPerWaiter);
                EXPECT_EQ(std::stod(row[9]), p.transportation);
            }
        }
    }
}

TEST_F(BalanceToolTest, FloorTableListsEveryFloor) {
    const economy::GameProcess process(*configuration);
    const ToolRun run = ToolRun::Of("floors --idle 250");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto rows = Csv(run.out);
    // One row per floor plus the header, so floor 0 is in row 1 and the last floor in row
    // maxFloor.
    ASSERT_EQ(rows.size(), static_cast<size_t>(configuration->kitchen.maxFloor) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"floor", "cashPrice", "diamondPrice"}));
    for (int floor = 0; floor < configuration->kitchen.maxFloor; ++floor) {
        const auto& row = rows[floor + 1];
        EXPECT_EQ(std::stoi(row[0]), floor);
        EXPECT_EQ(std::stod(row[1]), process.GetFloorPrice(floor));
        // The overload with an idle income gives the diamond price; 250.0 must match the --idle of
        // the command.
        EXPECT_EQ(std::stoi(row[2]), process.GetFloorPrice(floor, 250.0));
    }
}

TEST_F(BalanceToolTest, RefusesABrokenBalancingFileWithStatusTwo) {
    // The process id in the name keeps test runs at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kt-broken-balance-" + std::to_string(::getpid()) + ".json");
    std::ifstream shipped(std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), {});
    const std::string field = "\"barrierStep\":";
    const size_t at = text.find(field);
    ASSERT_NE(at, std::string::npos);
    // The value ends at the first comma, newline or closing brace after the field, so only the
    // number is replaced by 0 and the rest stays as shipped.
    const size_t valueEnd = text.find_first_of(",\n}", at + field.size());
    text.replace(at, valueEnd - at, field + " 0");
    std::ofstream(path) << text;

    const ToolRun run = ToolRun::Of("--balance " + path.string() + " table --location kitchen");
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("kitchen.barrierStep"), std::string::npos) << run.out;
}

TEST_F(BalanceToolTest, RefusesLevelsAndFloorsOutOfRange) {
    // In turn: level 0, a range running backwards, a level too high, no number, a floor past the
    // last one, and an unknown location.
    for (const char* arguments :
         {"table --levels 0-3", "table --levels 5-2", "table --levels 1-100000", "table --levels x",
          "table --location kitchen --floor 999", "table --location attic"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = ToolRun::Of(arguments);
        EXPECT_NE(run.status, 0);
        // A table's header begins with "level,", so its absence shows that the arguments were
        // refused before any output of rows.
        EXPECT_EQ(run.out.find("level,"), std::string::npos) << "no table is printed";
    }
}

}  // namespace

/*
 * Exercises the path from a sweep description in JSON to a list of runnable commands.
 * SweepFile::Parse turns the text into parameters, seeds and plans; Sweep::Expand combines them
 * into variants and runs; WriteFiles and ReadManifest carry the result to disk and back. Bad input
 * at either reading step has to give an error that points at the offending part. Nothing here
 * launches the tool: "/opt/tool" is just text that ends up in the commands.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "TempFolder.h"
#include "tool/Sweep.h"
#include "tool/SweepFile.h"

namespace {

using tool::Sweep;
using tool::SweepFile;

const std::filesystem::path kContent = KT_DEFAULT_CONTENT_DIR;

// Splits the result so a test can check the value and print the error; the error is overwritten on
// each call.
std::optional<SweepFile> Parse(const std::string& text, std::string& error) {
    engine::Result<SweepFile> file = SweepFile::Parse(text, kContent);
    error = file.error;
    return std::move(file.value);
}

struct BadFile {
    const char* text;
    const char* error;
};

TEST(SweepFileTest, RefusesABadFileNamingTheKey) {
    // A range counts both ends: 0 to 1 in steps of 1e-9 is 1000000001 values. In the case with two
    // ranges, 1000 and 1001 values each pass the limit of 100000 for one parameter, but their
    // product, 1001000, exceeds the million runs allowed. Repeated hours are reported under
    // sessions, because both keys feed the same list of plans, where the entry is labelled "1 h".
    const BadFile cases[] = {
        {R"([1, 2])", "expected an object, found array"},
        {R"({"seed": [1]})", "unknown key \"seed\""},
        {R"({"balance": "nowhere.json"})", "balance: "},
        {R"({"parameters": {"field": "kitchen.maxLevel"}})",
         "parameters: expected a list, found object"},
        {R"({"parameters": [{"field": "kitchen.nothing", "values": [1]}]})",
         "parameters[0].field: \"kitchen.nothing\" is not in the balancing file"},
        {R"({"parameters": [{"field": "kitchen..maxLevel", "values": [1]}]})",
         "parameters[0].field: \"kitchen..maxLevel\" is not a field path"},
        {R"({"parameters": [{"field": "barrier[99].unlockDuration", "values": [1]}]})",
         "parameters[0].field: \"barrier[99].unlockDuration\" is not in the balancing file"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "values": [1], "step": 1}]})",
         "parameters[0]: needs either values or from, to and step"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "from": 1, "to": 5}]})",
         "parameters[0]: the field \"step\" is missing"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "from": 1, "to": 5, "step": 0}]})",
         "parameters[0].step: must be above zero, got 0"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "from": 5, "to": 1, "step": 1}]})",
         "parameters[0].to: must not be below from (5), got 1"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "from": 0, "to": 1, "step": 1e-9}]})",
         "parameters[0]: gives 1000000001 values, more than 100000"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "values": []}]})",
         "parameters[0].values: must be a non-empty array"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "values": [300, 300.0]}]})",
         "parameters[0]: lists 300 twice"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "values": [1]},
                            {"field": "kitchen.maxLevel", "values": [2]}]})",
         "parameters[1].field: \"kitchen.maxLevel\" is varied twice"},
        {R"({"parameters": [{"field": "kitchen.maxLevel", "from": 1, "to": 1000, "step": 1},
                            {"field": "kitchen.maxFloor", "from": 1, "to": 1001, "step": 1}]})",
         "parameters: the sweep has 1001000 runs, more than 1000000"},
        {R"({"seeds": [1, -2]})", "seeds[1]: expected a whole number from 0, found -2"},
        {R"({"seeds": [4, 4]})", "seeds[1]: 4 appears twice"},
        {R"({"seeds": []})", "seeds: must name at least one seed"},
        {R"({"sessions": ["10m on, 2h"]})", "sessions[0]: "},
        {R"({"sessions": [10]})", "sessions[0]: expected a text, found 10"},
        {R"({"hours": [1, 0]})", "hours[1]: must be above zero, got 0"},
        {R"({"hours": [1, 1]})", "sessions: \"1 h\" appears twice"},
        {R"({"videos": "yes"})", "videos: expected true or false, found string"},
        {R"({"timeoutSeconds": -1})", "timeoutSeconds: must be above zero, got -1"},
    };
    for (const BadFile& bad : cases) {
        std::string error;
        EXPECT_FALSE(Parse(bad.text, error)) << bad.text;
        // A match at position 0 means the message has to begin with the expected text, not just
        // mention it. Entries such as "balance: " leave the rest of the message open.
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << bad.text << "\n  gave: " << error;
    }
    // Nested past the reader's cap: refused before anything in it is read.
    std::string error;
    // The brackets are balanced, so this is valid JSON and depth is what stops it: 70 arrays
    // inside one object make 71 levels.
    const std::string deep =
        R"({"parameters": )" + std::string(70, '[') + std::string(70, ']') + "}";
    EXPECT_FALSE(Parse(deep, error));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
}

TEST(SweepFileTest, ExpandsRangesSeedsAndPlans) {
    std::string error;
    const auto file = Parse(R"({
        "parameters": [
            {"field": "kitchen.hireManagerFactor", "from": 0.1, "to": 0.3, "step": 0.1},
            {"field": "kitchen.baseManagerPrice", "from": 400.0, "to": 600, "step": 100},
            {"field": "barrier[0].unlockDuration", "values": [60, 120]}
        ],
        "seeds": {"from": 3, "to": 5},
        "sessions": "10m on, 1h off, 10m on",
        "hours": [0.5, 2]
    })",
                            error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->parameters.size(), 3u);
    // Compared exactly: in doubles 0.1 + 2 * 0.1 gives 0.30000000000000004, so values from plain
    // stepping would fail here. The upper end is part of the range.
    EXPECT_EQ(file->parameters[0].values, (std::vector<nlohmann::ordered_json>{0.1, 0.2, 0.3}));
    // A whole-number field gets whole numbers, which the loader accepts.
    EXPECT_TRUE(file->parameters[1].values[0].is_number_integer());
    // JSON numbers compare by value, so 400.0 would equal 400 as well; that is why the type is
    // asserted separately above.
    EXPECT_EQ(file->parameters[1].values, (std::vector<nlohmann::ordered_json>{400, 500, 600}));
    EXPECT_EQ(file->seeds, (std::vector<uint64_t>{3, 4, 5}));
    ASSERT_EQ(file->plans.size(), 3u);
    EXPECT_EQ(file->plans[0].arguments,
              (std::vector<std::string>{"--sessions", "10m on, 1h off, 10m on"}));
    EXPECT_DOUBLE_EQ(file->plans[0].totalSeconds, 80 * 60.0);
    EXPECT_EQ(file->plans[1].arguments, (std::vector<std::string>{"--hours", "0.5"}));
    // Three factors, three prices and two durations make 18 variants; times three seeds and three
    // plans (one from sessions, two from hours) that is 162 runs.
    EXPECT_EQ(file->RunCount(), 3u * 3u * 2u * 3u * 3u);

    // An empty object is valid: the product over no parameters is 1, so the default seed 1 and the
    // default one-hour plan give a single run.
    const auto defaults = Parse("{}", error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->seeds, (std::vector<uint64_t>{1}));
    ASSERT_EQ(defaults->plans.size(), 1u);
    EXPECT_EQ(defaults->plans[0].arguments, (std::vector<std::string>{"--hours", "1"}));
    EXPECT_EQ(defaults->RunCount(), 1u);
}

TEST(SweepFileTest, EveryVariantIsCheckedByTheGamesLoaderAndOnlySoundOnesRun) {
    std::string error;
    const auto file = Parse(R"({
        "parameters": [
            {"field": "kitchen.upgradePriceFactor", "values": [11, 0]},
            {"field": "kitchen.baseManagerPrice", "values": [500, 450.5]}
        ],
        "seeds": [1, 2],
        "hours": 0.1
    })",
                            error);
    ASSERT_TRUE(file) << error;
    const Sweep sweep = Sweep::Expand(*file, "/opt/tool", std::nullopt);
    // The last parameter changes fastest: (11, 500), (11, 450.5), (0, 500), (0, 450.5). The checks
    // below index the variants in this order.
    ASSERT_EQ(sweep.variants.size(), 4u);
    EXPECT_EQ(sweep.variants[0].refusal, "");
    EXPECT_EQ(
        sweep.variants[1].refusal.rfind("kitchen.baseManagerPrice: expected a whole number", 0), 0u)
        << sweep.variants[1].refusal;
    EXPECT_EQ(sweep.variants[2].refusal.rfind("kitchen.upgradePriceFactor: ", 0), 0u)
        << sweep.variants[2].refusal;
    EXPECT_NE(sweep.variants[3].refusal, "");
    EXPECT_EQ(sweep.RefusedCount(), 3u);
    EXPECT_EQ(sweep.variants[0].Label(),
              "kitchen.upgradePriceFactor=11, kitchen.baseManagerPrice=500");

    // Refused variants stay in the list with their reason but get no runs: one sound variant times
    // two seeds and one plan leaves two.
    ASSERT_EQ(sweep.runs.size(), 2u);
    for (const Sweep::Run& run : sweep.runs) {
        EXPECT_EQ(run.variant, 0u);
    }
    EXPECT_NE(sweep.runs[0].key, sweep.runs[1].key);
    // The run's key names the result file, so two runs sharing a key would write to the same
    // place; hence the check above that the two seeds give different keys.
    EXPECT_EQ(sweep.runs[1].Command(),
              "/opt/tool autoplay --balance " + sweep.variants[0].balanceFile +
                  " --hours 0.1 --seed 2 --result results/" + sweep.runs[1].key + ".json");
    // The same inputs name the same runs, so a restarted sweep finds them.
    EXPECT_EQ(Sweep::Expand(*file, "/opt/tool", std::nullopt).runs[1].key, sweep.runs[1].key);
}

TEST(SweepFileTest, AManifestReadsBackAndADamagedOneIsRefusedNamingTheField) {
    std::string error;
    const auto file =
        Parse(R"({"parameters": [{"field": "barrier[0].unlockDuration", "values": [60, 120]}],
                                "seeds": [1, 2]})",
              error);
    ASSERT_TRUE(file) << error;
    const Sweep sweep = Sweep::Expand(*file, "/opt/tool", std::nullopt);
    TempFolder folder("kt-manifest");
    ASSERT_TRUE(sweep.WriteFiles(folder.Path(), error)) << error;
    const std::filesystem::path path = folder.Path() / Sweep::kManifestFile;
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(std::ifstream(path));

    const engine::Result<Sweep> read = Sweep::ReadManifest(folder.Path());
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(sweep.runs.size(), 4u);
    ASSERT_EQ(read.value->runs.size(), sweep.runs.size());
    EXPECT_EQ(read.value->runs[3].Command(), sweep.runs[3].Command());
    EXPECT_EQ(read.value->variants[1].settings[0].value, 120);

    struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> damage;
        std::string error;  // in the refusal
    };
    // The expected text of the third case stops after "run-" because the rest of the key is
    // computed; variant 9 is out of range with just two variants.
    const Case cases[] = {
        {"a wrong type", [](auto& m) { m["runs"][3]["seed"] = -1; },
         "runs[3].seed: expected a whole number from 0, found -1"},
        {"a missing field", [](auto& m) { m["variants"][1].erase("balanceFile"); },
         "variants[1]: the field \"balanceFile\" is missing"},
        {"a run of no variant", [](auto& m) { m["runs"][0]["variant"] = 9; }, "runs[0]: run run-"},
        {"nested too deep",
         [](auto& m) {
             // The first pass finds no "extra" and wraps a null, so the result is 70 arrays in one
             // object, 71 levels against the manifest's limit of 68.
             for (int i = 0; i < 70; ++i) {
                 m["extra"] = nlohmann::ordered_json::array({m["extra"]});
             }
         },
         "nested deeper than 68 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::ordered_json damaged = written;
        c.damage(damaged);
        // The temporary stream closes at the end of this statement, so the full text is written
        // out before ReadManifest opens the file.
        std::ofstream(path, std::ios::trunc) << damaged.dump();
        const engine::Result<Sweep> refused = Sweep::ReadManifest(folder.Path());
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error.find(c.error), std::string::npos) << refused.error;
    }
}

}  // namespace

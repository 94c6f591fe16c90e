/*
 * Checks that a run result survives the trip to JSON text and back, and that damaged text is
 * refused with an error naming the fault. Both tests start from the same sample built by Played:
 * the first parses its dump unchanged, the second mostly edits the JSON before parsing. No game is
 * played here.
 */
#include <gtest/gtest.h>

#include <string>

#include "tool/RunResult.h"

namespace {

using tool::RunResult;

RunResult Played() {
    // The single pacing check is marked as missed, which is what makes PacingHeld false after
    // reading back. 7380.5 and 12.5 have exact binary forms, so the tests can compare them with
    // plain equality.
    RunResult result;
    result.played = 180.0;
    result.elapsed = 7380.5;
    result.maxFloor = 4;
    result.milestones = {{"first floor", 12.5, 12.5}};
    result.pacing = {{"second floor within 10 min", false, "took 11 min"}};
    result.violations = {"cash went negative"};
    return result;
}

TEST(RunResultTest, ReadsBackWhatItWrote) {
    const engine::Result<RunResult> read = RunResult::FromText(Played().ToJson().dump());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->elapsed, 7380.5);
    EXPECT_EQ(read.value->maxFloor, 4);
    ASSERT_NE(read.value->Find("first floor"), nullptr);
    EXPECT_EQ(read.value->Find("first floor")->played, 12.5);
    EXPECT_EQ(read.value->pacing.at(0).detail, "took 11 min");
    EXPECT_FALSE(read.value->PacingHeld());
    EXPECT_EQ(read.value->violations, Played().violations);
}

TEST(RunResultTest, RefusesAResultThatIsNotOneNamingTheField) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // in the refusal
    };
    const auto edited = [](auto edit) {
        nlohmann::json json = Played().ToJson();
        edit(json);
        return json.dump();
    };
    const Case cases[] = {
        {"cut short", R"({"played": 1)", "syntax error"},
        {"a wrong type", edited([](auto& j) { j["maxFloor"] = 4.5; }),
         "maxFloor: expected a whole number, found 4.5"},
        {"a missing field", edited([](auto& j) { j["milestones"][0].erase("elapsed"); }),
         "milestones[0]: the field \"elapsed\" is missing"},
        {"a violation that is no text", edited([](auto& j) { j["violations"][0] = 3; }),
         "violations[0]: expected a text, found 3"},
        {"nested too deep", edited([](auto& j) {
             // The innermost empty array counts as one level, the 70 wraps add 70 and the
             // surrounding object one more: 72 levels, past the limit of 64.
             nlohmann::json deep = nlohmann::json::array();
             for (int i = 0; i < 70; ++i) {
                 deep = nlohmann::json::array({deep});
             }
             j["extra"] = deep;
         }),
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Result<RunResult> read = RunResult::FromText(c.text);
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

}  // namespace

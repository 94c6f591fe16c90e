/*
 * Checks how run contexts nest: the newest one is current, a part it lacks is looked up in the one
 * around it, and the outer one is current again when it ends. Parts are found by their type, which
 * is why the tests define small types of their own. The rest covers the order in which owned parts
 * are destroyed and the stop on reading a part that is nowhere to be found.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/RunContext.h"

namespace {

using engine::Log;
using engine::RunContext;

struct Table {
    std::string name;
};

// Notes in `gone` when it is destroyed, to show the order owned parts go in.
struct Noting {
    Noting(std::vector<std::string>& gone, std::string name)
        : gone_(gone), name_(std::move(name)) {}
    ~Noting() { gone_.push_back(name_); }
    std::vector<std::string>& gone_;
    std::string name_;
};
// Two types with the same body: First and Second count as separate parts, while another First
// replaces the one before.
struct First : Noting {
    using Noting::Noting;
};
struct Second : Noting {
    using Noting::Noting;
};

TEST(RunContextTest, ANestedContextAddsToTheOneItIsMadeInAndPutsItBackAtItsEnd) {
    Log outerLog(Log::Echo::Quiet);
    Log innerLog(Log::Echo::Quiet);
    Table shared{"shared"};
    Table own{"own"};
    RunContext outer{outerLog, shared};
    {
        RunContext sameLog;
        EXPECT_EQ(&Log::Current(), &outerLog) << "a context with no log writes to the outer's";
        // Made while sameLog is current. That one has no Table, so after Forget the lookup has to
        // pass through it to reach the outer part.
        RunContext inner{innerLog, own};
        EXPECT_EQ(&RunContext::Current(), &inner);
        EXPECT_EQ(&inner.Get<Table>(), &own) << "the inner part first";
        inner.Forget<Table>();
        EXPECT_EQ(&inner.Get<Table>(), &shared) << "then the outer one";
        Log::Current().Warning("caught");
    }
    EXPECT_EQ(&RunContext::Current(), &outer);
    EXPECT_EQ(&Log::Current(), &outerLog);
    EXPECT_EQ(innerLog.Recent(), (std::vector<Log::Line>{{Log::Level::Warning, "caught"}}));
    EXPECT_TRUE(outerLog.Recent().empty());
    // Find answers null for a missing part, where Get stops the program.
    EXPECT_EQ(outer.Find<int>(), nullptr);
}

TEST(RunContextTest, OwnedPartsGoWithTheContextTheLastMadeFirst) {
    std::vector<std::string> gone;
    {
        Log quiet(Log::Echo::Quiet);
        RunContext run{quiet};
        run.Make<First>(gone, "first");
        run.Make<Second>(gone, "second");
        run.Make<First>(gone, "first again");
        EXPECT_EQ(gone, std::vector<std::string>{"first"}) << "a new part replaces the old";
        EXPECT_EQ(run.Get<First>().name_, "first again");
    }
    // "first again" was made after "second", so it goes before it; taking the place of an older
    // First does not give it the older turn.
    EXPECT_EQ(gone, (std::vector<std::string>{"first", "first again", "second"}));
}

TEST(RunContextDeathTest, AReadOfAPartNoContextHasStopsTheProgram) {
    // No context is alive yet. The death check runs the statement in a child process, so the test
    // itself goes on.
    EXPECT_DEATH(RunContext::Current(), "read with no run context");
    Log quiet(Log::Echo::Quiet);
    RunContext run{quiet};
    EXPECT_DEATH(run.Get<Table>(), "no run context has a .*Table");
}

}  // namespace

/*
 * Exercises how an AdvertPlacement chooses among its controllers, when it refuses to load or show,
 * and which controller events it passes on to its listener. Each test fills a placement with fake
 * controllers, then plays the ad network itself by calling baseOnLoaded, baseOnError and similar
 * on them. Results are read from the recorded listener events, the counters in the fakes, the
 * preference store and the exact log lines. The fixture holds the clock, random source, run count
 * and host that the placement works with, so a test changes behaviour by changing that state
 * before it calls the placement.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertListener.h"
#include "advertisement/AdvertPlacement.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "services/NOLTTestContext.h"
#include "services/NOLTUtil.h"
#include "services/RecordingHost.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::NOLTUtil;
using Nolt::advertisement::AdvertBaseController;
using Nolt::advertisement::AdvertContext;
using Nolt::advertisement::AdvertListener;
using Nolt::advertisement::AdvertPlacement;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The expected listener lines spell this type as a literal 5, so a change of the constant's value
// breaks them.
constexpr int kRewardVideo = AdvertBaseController::ADTYPE_REWARDVIDEO;
// Expected log and listener texts repeat this name literally, and the rotation tests build their
// preference key from it, giving last_show_index_gethint_rv.
constexpr const char* kPlace = "gethint_rv";

// A controller whose network the test plays: load starts a request, the test answers it.
class FakeController : public AdvertBaseController {
public:
    // Type and source are the same for every fake, so only the id tells two of them apart in
    // getControllerIndex. The default loadSecond of 0 gives an ad that does not expire: one loaded
    // that way still counts as loaded after 61 seconds.
    explicit FakeController(const std::string& id, int loadSecond = 0)
        : AdvertBaseController(
              nlohmann::ordered_json{{"adid", id}, {"loadSecond", loadSecond}, {"showTimes", 0}},
              "app", "desc", false, Identity{kRewardVideo, "Fake", "FakeController", ""}) {}

    bool load(engine::Node* owner, Nolt::advertisement::AdvertControllerListener* l) override {
        AdvertBaseController::load(owner, l);
        // A load that is still open absorbs further load calls and reports success. In any other
        // state, loaded included, a new request starts, which is how an expired ad gets its
        // reload.
        if (m_state == STATE_LOADING) {
            return true;
        }
        m_state = STATE_LOADING;
        ++requests;
        baseOnRequest();
        return true;
    }
    // The base test runs first because it can start a reload of an expired ad. m_state is read
    // after that, so a reload that has just begun makes the answer false.
    bool Loaded() override { return AdvertBaseController::Loaded() && m_state == STATE_LOADED; }
    // Counts only the shows the base class accepts. No showed event is raised here; a test that
    // wants one calls baseOnShowed itself.
    bool show(engine::Node* owner, Nolt::advertisement::AdvertControllerListener* l) override {
        if (!AdvertBaseController::show(owner, l)) {
            return false;
        }
        ++shows;
        return true;
    }

    // Requests actually started, not calls to load: two load calls during one open request count
    // as 1.
    int requests = 0;
    int shows = 0;
};

// Flattens each callback into one string so that order and content can be compared together:
// onAdLoaded(5, "gethint_rv") becomes "loaded 5 gethint_rv".
class RecordingListener : public AdvertListener {
public:
    void onAdLoaded(int type, const std::string& p) override { Add("loaded", type, p); }
    void onAdShowed(int type, const std::string& p) override { Add("showed", type, p); }
    void onAdClicked(int type, const std::string& p) override { Add("clicked", type, p); }
    void onAdRewarded(int type, const std::string& p) override { Add("rewarded", type, p); }
    void onAdError(int type, const std::string& p, const std::string& error) override {
        // The error text goes before the type, as in "error No fill. 5 gethint_rv".
        Add("error " + error, type, p);
    }
    void onAdFinished(int type, const std::string& p) override { Add("finished", type, p); }

    std::vector<std::string> events;

private:
    void Add(const std::string& what, int type, const std::string& position) {
        events.push_back(what + " " + std::to_string(type) + " " + position);
    }
};

// A clock read by every freshness test: each reading is one second later than the last.
class TickingClock : public engine::Clock {
public:
    engine::WallTime Now() const override {
        // Steps before returning, so the first reading is already one second past the start. Ages
        // therefore depend on how many times the code reads the clock, and one extra reading
        // shifts each later age by a second.
        now_ += std::chrono::seconds(1);
        return now_;
    }

private:
    // Mutable because Now is const in the interface yet has to move the time forward.
    mutable engine::WallTime now_ = engine::WallTime{} + std::chrono::hours(24 * 365 * 50);
};

class AdvertPlacementTest : public testing::Test {
protected:
    AdvertPlacementTest() {
        test_.context.host = &host_;
        ads_.clock = &clock_;
        // A fixed seed keeps random placements repeatable from one test run to the next.
        ads_.random.Seed(7);
        // Run 1 satisfies the default launchTime of 0; the launch count test sets its own values.
        NOLTUtil::setAppRunCount(1);
    }

    // A placement of `count` fake controllers "u0", "u1", ...
    std::unique_ptr<AdvertPlacement> Make(int showType, int count, int launchTime = 0,
                                          bool ifShow = true) {
        auto placement = std::make_unique<AdvertPlacement>(kRewardVideo, kPlace, showType,
                                                           launchTime, ifShow, false);
        for (int i = 0; i < count; ++i) {
            // Append order is index order, so "u0" sits at index 0 and comes first under the
            // priority model.
            placement->appendController(std::make_unique<FakeController>("u" + std::to_string(i)));
        }
        return placement;
    }

    // The cast is unchecked, so this fits only placements filled with FakeController. An index
    // outside the list throws from at().
    static FakeController& Fake(AdvertPlacement& placement, int index) {
        return static_cast<FakeController&>(*placement.Controllers().at(index));
    }

    // Loads every controller through the placement and lets the network fill them.
    void LoadAll(AdvertPlacement& placement) {
        // A failed ASSERT leaves only this helper; the calling test carries on with controllers
        // that were never filled.
        ASSERT_TRUE(placement.load(nullptr, &listener_));
        for (auto& controller : placement.Controllers()) {
            controller->baseOnLoaded();
        }
        // Drops the loaded events, one per controller, so that a test's expectations start from an
        // empty list.
        listener_.events.clear();
    }

    // The index the placement showed, after a show of all-loaded controllers.
    int ShowAndReload(AdvertPlacement& placement) {
        // EXPECT is needed here because the ASSERT macros return without a value and this function
        // returns an int.
        EXPECT_TRUE(placement.show(nullptr, &listener_));
        const int shown = placement.LastIndex();
        // Refills the controller just used, so the next show again finds every one loaded and the
        // index it shows is the index it started from.
        placement.Controllers().at(shown)->baseOnLoaded();
        return shown;
    }

    // Builds the whole line, since the tests compare complete texts. Messages that begin with a
    // space, such as " placement gethint_rv onAdLoaded", therefore have two spaces after "adver".
    static Log::Line Line(Level level, const std::string& message) {
        return {level, "NOLTMSG AdvertPlacement adver " + message};
    }

    nolt_test::NOLTTestContext test_;
    Nolt::RecordingHost host_;
    engine::FakeClock clock_{engine::WallTime{} + std::chrono::hours(24 * 365 * 50)};
    AdvertContext ads_;
    // Declared after ads_, from which it is built, and so destroyed before it.
    engine::RunContext run_{ads_};
    RecordingListener listener_;
};

TEST_F(AdvertPlacementTest, PriorityShowsTheFirstLoadedAndAsksTheUnloadedOnesToLoad) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 2);
    // Loads controller 1 directly, because placement->load would ask controller 0 as well and hide
    // the request that show is expected to make.
    Fake(*placement, 1).load(nullptr, placement.get());
    Fake(*placement, 1).baseOnLoaded();

    EXPECT_TRUE(placement->show(nullptr, &listener_));

    EXPECT_EQ(Fake(*placement, 0).requests, 1);
    EXPECT_EQ(Fake(*placement, 0).shows, 0);
    EXPECT_EQ(Fake(*placement, 1).shows, 1);
    EXPECT_EQ(placement->LastIndex(), 1);
    // The logged index is where the search starts, not the controller shown: it is 0 here although
    // controller 1 ends up showing.
    EXPECT_THAT(test_.Lines(),
                Contains(Line(Level::Info, "AdvertPlacement show get show index 0")));
    EXPECT_THAT(test_.Lines(),
                Contains(Line(Level::Info, "AdvertPlacement show index 0 Loaded false")));
}

TEST_F(AdvertPlacementTest, RotationContinuesAfterTheIndexStoredAtTheShowBefore) {
    const std::string key = "last_show_index_" + std::string(kPlace);
    {
        auto placement = Make(AdvertPlacement::SHOWTYPE_ROTATE, 3);
        LoadAll(*placement);
        EXPECT_EQ(ShowAndReload(*placement), 0);
        // This run's index reaches the store only at the next show.
        EXPECT_EQ(NOLTUtil::getPreferenceInt(key), -1);
        // The second show writes the index of the first, 0, before the placement moves on to 1, so
        // the store stays one show behind.
        EXPECT_EQ(ShowAndReload(*placement), 1);
        EXPECT_EQ(NOLTUtil::getPreferenceInt(key), 0);
    }
    // The next run starts after the stored 0, not after the 1 shown last.
    auto restarted = Make(AdvertPlacement::SHOWTYPE_ROTATE, 3);
    LoadAll(*restarted);
    // Starting after the stored 0 gives 1, then 2, and the step past the end of three controllers
    // wraps to 0. The store then holds 2, the index of the show before the last.
    EXPECT_EQ(ShowAndReload(*restarted), 1);
    EXPECT_EQ(ShowAndReload(*restarted), 2);
    EXPECT_EQ(ShowAndReload(*restarted), 0);
    EXPECT_EQ(NOLTUtil::getPreferenceInt(key), 2);
}

TEST_F(AdvertPlacementTest, AStartIndexOutsideTheListStartsAtTheFirst) {
    struct Case {
        int showType;
        int stored;
        int count;
    };
    // For rotation, the index after 5 is 6 and the one after -3 is -2, both outside a list of two,
    // so each falls back to 0. A random start among one controller can only be 0, and the plain
    // model number 7 is expected to start at 0 as priority does.
    const Case cases[] = {{AdvertPlacement::SHOWTYPE_ROTATE, 5, 2},
                          {AdvertPlacement::SHOWTYPE_ROTATE, -3, 2},
                          {AdvertPlacement::SHOWTYPE_RANDOM, 0, 1},
                          {AdvertPlacement::SHOWTYPE_PRIORITY, 0, 3},
                          {7, 0, 3}};
    for (const auto& c : cases) {
        // Written anew for each case because all cases share one store, and rotation itself
        // changes this value.
        NOLTUtil::setPreferenceInt("last_show_index_" + std::string(kPlace), c.stored);
        auto placement = Make(c.showType, c.count);
        LoadAll(*placement);
        // Rotation moves on after its first show; the other models always start at 0.
        const int shows = c.showType == AdvertPlacement::SHOWTYPE_ROTATE ? 1 : 3;
        for (int show = 0; show < shows; ++show) {
            EXPECT_EQ(ShowAndReload(*placement), 0)
                << "model " << c.showType << " stored " << c.stored;
        }
    }
}

TEST_F(AdvertPlacementTest, RandomStartIsDrawnFromTheContextsSource) {
    auto sequence = [this](uint64_t seed) {
        ads_.random.Seed(seed);
        auto placement = Make(AdvertPlacement::SHOWTYPE_RANDOM, 3);
        // With every controller loaded nothing is skipped, so the index shown is the index drawn.
        LoadAll(*placement);
        std::vector<int> shown;
        // Forty draws from three leave out a given index with a chance of about (2/3)^40, roughly
        // 1 in 11 million, and the fixed seed makes the outcome the same on every run.
        for (int i = 0; i < 40; ++i) {
            shown.push_back(ShowAndReload(*placement));
        }
        return shown;
    };
    const std::vector<int> first = sequence(11);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2}));
    // The second sequence uses a new placement, so equality holds only if the draws depend on
    // nothing but the seed.
    EXPECT_EQ(sequence(11), first);
}

TEST_F(AdvertPlacementTest, LoadAndShowWaitForTheLaunchCount) {
    struct Case {
        int runCount;
        bool allowed;
    };
    // The limit is inclusive: with a launch time of 3, run 2 is refused and run 3 is allowed.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{9, true}}) {
        NOLTUtil::setAppRunCount(c.runCount);
        test_.log.ClearRecent();
        auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 1, 3);

        EXPECT_EQ(placement->load(nullptr, &listener_), c.allowed) << "run " << c.runCount;
        EXPECT_EQ(placement->loadAndShow(nullptr, &listener_), c.allowed);
        // Done in the refused cases too, so that show is turned down for its launch count and not
        // for want of a loaded ad.
        Fake(*placement, 0).baseOnLoaded();
        EXPECT_EQ(placement->show(nullptr, &listener_), c.allowed);

        const std::string counts =
            " with invalid launch time, validtime 3 launchtimes " + std::to_string(c.runCount);
        const auto refusedLoad = Line(Level::Info, "AdvertPlacement loadAndShow" + counts);
        const auto refusedShow = Line(Level::Info, "AdvertPlacement show" + counts);
        if (c.allowed) {
            EXPECT_THAT(test_.Lines(), Not(Contains(refusedLoad)));
        } else {
            EXPECT_THAT(test_.Lines(), Contains(refusedLoad));
            EXPECT_THAT(test_.Lines(), Contains(refusedShow));
            // A refusal comes before any controller is asked, so no request is started.
            EXPECT_EQ(Fake(*placement, 0).requests, 0);
        }
    }
}

TEST_F(AdvertPlacementTest, ASwitchedOffPlacementRefusesButStillReportsItsControllers) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 1, 0, false);
    // Fills the controller directly, since the placement itself will not load while it is switched
    // off.
    Fake(*placement, 0).load(nullptr, placement.get());
    Fake(*placement, 0).baseOnLoaded();

    EXPECT_FALSE(placement->load(nullptr, &listener_));
    EXPECT_FALSE(placement->loadAndShow(nullptr, &listener_));
    EXPECT_FALSE(placement->show(nullptr, &listener_));
    EXPECT_TRUE(placement->isLoaded());

    EXPECT_EQ(Fake(*placement, 0).shows, 0);
    // Refused calls do not keep the listener they were given.
    EXPECT_EQ(placement->Listener(), nullptr);
    EXPECT_THAT(test_.Lines(),
                Contains(Line(Level::Error, "AdvertPlacement loadAndShow with ifShow false")));
    EXPECT_THAT(test_.Lines(),
                Contains(Line(Level::Error, "AdvertPlacement show with ifShow false")));
}

TEST_F(AdvertPlacementTest, WithoutControllersNothingLoadsOrIsLoaded) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 0);
    EXPECT_FALSE(placement->load(nullptr, &listener_));
    EXPECT_FALSE(placement->isLoaded());
    EXPECT_FALSE(placement->show(nullptr, &listener_));
    // The trailing space belongs to the logged text; the comparison fails without it.
    EXPECT_THAT(test_.Lines(), Contains(Line(Level::Error, "load no controller ")));
    EXPECT_THAT(test_.Lines(), Contains(Line(Level::Error, "isLoaded no controller ")));
    EXPECT_THAT(test_.Lines(), Contains(Line(Level::Error, "AdvertPlacement show isLoaded false")));
}

TEST_F(AdvertPlacementTest, IsLoadedAsksEveryControllerSoExpiredOnesReload) {
    // Built by hand because Make has no way to give a controller its own loadSecond.
    auto placement = std::make_unique<AdvertPlacement>(kRewardVideo, kPlace, 0, 0, true, false);
    placement->appendController(std::make_unique<FakeController>("fresh", 0));
    placement->appendController(std::make_unique<FakeController>("stale", 60));
    LoadAll(*placement);
    // One second past the 60 allowed to "stale"; "fresh" has 0 and does not expire.
    clock_.Advance(std::chrono::seconds(61));

    EXPECT_TRUE(placement->isLoaded());
    // One request from LoadAll and one from isLoaded. "fresh" at index 0 already settles the
    // answer, so this second request shows that the check does not stop at the first loaded
    // controller.
    EXPECT_EQ(Fake(*placement, 1).requests, 2);
    EXPECT_EQ(Fake(*placement, 1).State(), AdvertBaseController::STATE_LOADING);
}

TEST_F(AdvertPlacementTest, EventsReachTheListenerWithThePlacementsTypeAndName) {
    struct Case {
        std::function<void(AdvertBaseController&)> raise;
        std::string line;
        std::string heard;
    };
    // Finish and dislike both reach the listener as finished, and the reward, finish and dislike
    // texts appear in neither the event nor the log line. The cases run in this order on one
    // placement, so controller state carries over from one to the next.
    const Case cases[] = {
        {[](AdvertBaseController& c) { c.baseOnLoaded(); }, " placement gethint_rv onAdLoaded",
         "loaded 5 gethint_rv"},
        {[](AdvertBaseController& c) { c.baseOnShowed(); }, " placement gethint_rv onAdShowed",
         "showed 5 gethint_rv"},
        {[](AdvertBaseController& c) { c.baseOnClicked(); }, " placement gethint_rv onAdClicked",
         "clicked 5 gethint_rv"},
        {[](AdvertBaseController& c) { c.baseOnRewarded("1 reward"); },
         " placement gethint_rv onAdRewarded", "rewarded 5 gethint_rv"},
        {[](AdvertBaseController& c) { c.baseOnFinish("AdClosed"); },
         " placement gethint_rv onAdFinish", "finished 5 gethint_rv"},
        {[](AdvertBaseController& c) { c.baseOnDislike("too loud"); },
         " placement gethint_rv onAdFinish", "finished 5 gethint_rv"},
    };
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 2);
    ASSERT_TRUE(placement->load(nullptr, &listener_));
    for (const auto& c : cases) {
        // Every controller's events are passed on, not only those of the one shown.
        for (int index : {0, 1}) {
            listener_.events.clear();
            test_.log.ClearRecent();
            c.raise(Fake(*placement, index));
            // ElementsAre also fails on an extra event, so each raise must be heard exactly once.
            EXPECT_THAT(listener_.events, ElementsAre(c.heard)) << c.line;
            EXPECT_THAT(test_.Lines(), Contains(Line(Level::Info, c.line)));
        }
    }
}

TEST_F(AdvertPlacementTest, TheListenerStaysUntilAnotherIsGiven) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 1);
    RecordingListener other;
    ASSERT_TRUE(placement->load(nullptr, &listener_));
    // A null listener does not clear the one already set, which still hears the loaded event
    // below.
    ASSERT_TRUE(placement->load(nullptr, nullptr));
    Fake(*placement, 0).baseOnLoaded();
    EXPECT_THAT(listener_.events, ElementsAre("loaded 5 gethint_rv"));

    // Show replaces the listener just as load does, and the former one hears nothing further.
    ASSERT_TRUE(placement->show(nullptr, &other));
    Fake(*placement, 0).baseOnShowed();
    EXPECT_THAT(other.events, ElementsAre("showed 5 gethint_rv"));
    EXPECT_EQ(listener_.events.size(), 1u);
}

TEST_F(AdvertPlacementTest, LoadFailuresStayInsideThePlacement) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 2);
    ASSERT_TRUE(placement->load(nullptr, &listener_));
    // With no show accepted, a failed load is only logged, at error level. The listener would hear
    // it after loadAndShow, once every controller had failed.
    Fake(*placement, 0).baseOnError("No fill.");

    EXPECT_THAT(listener_.events, IsEmpty());
    EXPECT_THAT(test_.Lines(),
                Contains(Line(Level::Error, " placement gethint_rv onAdError No fill.")));
}

TEST_F(AdvertPlacementTest, AnAcceptedShowThatFailsEndsInOneErrorAndBlocksNothing) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 2);
    LoadAll(*placement);
    ASSERT_TRUE(placement->show(nullptr, &listener_));
    // The other controller's reload failing is not the shown ad's failure.
    Fake(*placement, 1).baseOnError("No fill.");
    EXPECT_THAT(listener_.events, IsEmpty());

    // This comes before any baseOnShowed, so it ends the accepted show and the listener gets its
    // error.
    Fake(*placement, 0).baseOnError("The ad failed to show.");
    EXPECT_THAT(listener_.events, ElementsAre("error The ad failed to show. 5 gethint_rv"));

    // Told once; the next request is served as usual.
    Fake(*placement, 0).baseOnError("again");
    EXPECT_EQ(listener_.events.size(), 1u);
    Fake(*placement, 1).baseOnLoaded();
    listener_.events.clear();
    // Controller 0 has failed and only controller 1 was refilled, so this show goes to controller
    // 1.
    ASSERT_TRUE(placement->show(nullptr, &listener_));
    Fake(*placement, 1).baseOnShowed();
    Fake(*placement, 1).baseOnRewarded("1 reward");
    Fake(*placement, 1).baseOnFinish("AdClosed");
    EXPECT_THAT(listener_.events, ElementsAre("showed 5 gethint_rv", "rewarded 5 gethint_rv",
                                              "finished 5 gethint_rv"));
}

TEST_F(AdvertPlacementTest, AnOpenedAdEndsWithItsFinishEvenWhenItsNextLoadFails) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 1);
    LoadAll(*placement);
    ASSERT_TRUE(placement->show(nullptr, &listener_));
    Fake(*placement, 0).baseOnShowed();
    // After baseOnShowed, an error from the same controller counts as a failure of its next load.
    // Reporting it would give the listener both an error and a finish for one ad.
    Fake(*placement, 0).baseOnError("No fill.");
    Fake(*placement, 0).baseOnFinish("AdClosed");
    EXPECT_THAT(listener_.events, ElementsAre("showed 5 gethint_rv", "finished 5 gethint_rv"));
}

TEST_F(AdvertPlacementTest, LoadAndShowFailsOnlyOnceEveryControllerHasFailed) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 2);
    ASSERT_TRUE(placement->loadAndShow(nullptr, &listener_));
    EXPECT_TRUE(Fake(*placement, 0).ifLoadAndShow());

    Fake(*placement, 0).baseOnError("No fill.");
    EXPECT_THAT(listener_.events, IsEmpty());
    // The first failure is held back while controller 1 may still load. The listener then gets the
    // text of the last failure, "Internal error.", and not the earlier "No fill.".
    Fake(*placement, 1).baseOnError("Internal error.");
    EXPECT_THAT(listener_.events, ElementsAre("error Internal error. 5 gethint_rv"));
    // The wish to show on load ends with the failure, so a later load does not bring up an ad
    // nobody is waiting for.
    EXPECT_FALSE(Fake(*placement, 1).ifLoadAndShow());
}

TEST_F(AdvertPlacementTest, LoadAndShowShowsEachControllerOnceItHasLoaded) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 2);
    ASSERT_TRUE(placement->loadAndShow(nullptr, &listener_));
    EXPECT_EQ(Fake(*placement, 0).requests, 1);
    // The loaded event itself triggers the show. Controller 1 does not wait for controller 0,
    // which is still loading although it comes first in priority order.
    Fake(*placement, 1).baseOnLoaded();
    EXPECT_EQ(Fake(*placement, 1).shows, 1);
    EXPECT_EQ(Fake(*placement, 0).shows, 0);
}

TEST_F(AdvertPlacementTest, AnAdThatExpiresBetweenTheTestAndTheShowIsReloaded) {
    // Declared before the placement so that it outlives the controllers that read time through it.
    TickingClock ticking;
    ads_.clock = &ticking;
    auto placement = std::make_unique<AdvertPlacement>(kRewardVideo, kPlace, 0, 0, true, false);
    placement->appendController(std::make_unique<FakeController>("u0", 1));
    ASSERT_TRUE(placement->load(nullptr, &listener_));
    Fake(*placement, 0).baseOnLoaded();

    // Fresh at the placement's test (1 s old), expired at the show loop's (2 s old).
    EXPECT_FALSE(placement->show(nullptr, &listener_));

    // One request from load and one from the show loop's expiry test; the second is still open, so
    // nothing could be shown.
    EXPECT_EQ(Fake(*placement, 0).requests, 2);
    EXPECT_EQ(Fake(*placement, 0).shows, 0);
    EXPECT_THAT(test_.Lines(),
                Contains(Line(Level::Error,
                              "AdvertPlacement show isLoaded true but nothing isloaded, maybe "
                              "some cache timeout")));
    EXPECT_THAT(test_.Lines(), Contains(Log::Line{Level::Error,
                                                  "NOLTMSG AdvertBaseController FakeController ID "
                                                  "u0 source Fake CacheTime touch, reload"}));
}

TEST_F(AdvertPlacementTest, ControllersAreFoundByTypeSourceAndUnit) {
    auto placement = Make(AdvertPlacement::SHOWTYPE_PRIORITY, 3);
    // The probe is a separate object that was never appended, so the match is made on its values
    // and not its address. With no match the result is -1.
    EXPECT_EQ(placement->getControllerIndex(FakeController("u2")), 2);
    EXPECT_EQ(placement->getControllerIndex(FakeController("u9")), -1);
}

}  // namespace

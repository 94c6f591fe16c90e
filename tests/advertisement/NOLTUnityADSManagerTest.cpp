/*
 * Checks how NOLTUnityADSManager turns the callbacks of the simulated Unity Ads network, which
 * know an ad by its id, into listener events that carry a placement's name and type. A test
 * initialises the singleton with its placements, puts a listening component on a scene object, and
 * binds the two by calling load with the object's name. Some tests then let the network play in
 * game time, while others call the manager's callbacks directly to choose the exact outcome.
 * Results are read from the listener's event list and from the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "advertisement/AdvertContext.h"
#include "advertisement/NOLTAdvertListener.h"
#include "advertisement/NOLTUnityADSManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "services/NOLTTestContext.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::advertisement::AdvertContext;
using Nolt::advertisement::NOLTAdvertListener;
using Nolt::advertisement::NOLTUnityADSManager;
using Nolt::advertisement::networks::ShowResult;
using nolt_test::NOLTTestContext;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// A scene object's listener that notes every event with the parameter it came with.
class ListenerComponent : public engine::Component, public NOLTAdvertListener {
public:
    // The parameter is kept in the text because it is what identifies the placement: name, bar,
    // type, as in "loaded gethint_rv|5".
    void onAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void onAdShowed(const std::string& p) override { events.push_back("showed " + p); }
    void onAdClicked(const std::string& p) override { events.push_back("clicked " + p); }
    void onAdRewarded(const std::string& p) override { events.push_back("rewarded " + p); }
    void onAdError(const std::string& p) override { events.push_back("error " + p); }
    void onAdFinished(const std::string& p) override { events.push_back("finished " + p); }

    std::vector<std::string> events;
};

Log::Line Info(const std::string& text) {
    return {Level::Info, "NOLTMSG NOLTUnityADSPlacement adver " + text};
}

class NOLTUnityADSManagerTest : public networks_test::NetworkFixture {
protected:
    // The networks have to exist before a test initialises the manager, which starts Unity Ads on
    // them.
    NOLTUnityADSManagerTest() { Start(); }

    // The game's two placements, as the framework passes them.
    NOLTUnityADSManager& Init() {
        // The manager is a singleton, so each test sets its placements anew here instead of
        // relying on what an earlier one left.
        NOLTUnityADSManager& manager = NOLTUnityADSManager::Instance();
        manager.init("unity-game", {{"levelend_it", "video"}}, {{"gethint_rv", "rewardedVideo"}},
                     false);
        return manager;
    }

    // The name given here is what a test later passes to load or show to have this listener found.
    // The node owns the component, so the reference is good only while the node lives.
    ListenerComponent& Object(const std::string& name) {
        return scene.Root().AddChild(name).AddComponent<ListenerComponent>();
    }

    std::vector<Log::Line> ManagerLines() const {
        std::vector<Log::Line> lines = test_.Lines();
        std::erase_if(lines, [](const Log::Line& line) {
            return !line.text.starts_with("NOLTMSG NOLTUnityADSPlacement adver ");
        });
        return lines;
    }

    // run_ is built from ads_ and the scene, so it is declared after ads_ and destroyed before it.
    NOLTTestContext test_;
    AdvertContext ads_;
    engine::RunContext run_{ads_, scene};
};

TEST_F(NOLTUnityADSManagerTest, InitListsInterstitialsThenRewardsAndStartsUnityAds) {
    NOLTUnityADSManager& manager = NOLTUnityADSManager::Instance();
    manager.init("old-game", {{"x", "x-id"}}, {}, false);

    // The second init replaces the whole placement list, so x is gone from the listing.
    // Interstitials get type 3 and rewards type 5, and the callback parameter joins name and type:
    // bonus_it with type 3 gives bonus_it|3.
    manager.init("unity-game", {{"levelend_it", "video"}, {"bonus_it", "video2"}},
                 {{"gethint_rv", "rewardedVideo"}}, true);

    std::vector<std::string> listed;
    for (const auto& placement : manager.Placements()) {
        listed.push_back(placement.Name + " " + placement.Id + " " +
                         std::to_string(placement.Type) + " " + placement.CallbackParam());
    }
    EXPECT_THAT(listed,
                ElementsAre("levelend_it video 3 levelend_it|3", "bonus_it video2 3 bonus_it|3",
                            "gethint_rv rewardedVideo 5 gethint_rv|5"));
    // The first initialisation with a game id is the one Unity Ads keeps.
    EXPECT_TRUE(networks->Unity().IsInitialized());
    EXPECT_EQ(networks->Unity().GameId(), "old-game");
    EXPECT_EQ(&NOLTUnityADSManager::Instance(), &manager);
}

TEST_F(NOLTUnityADSManagerTest, ARewardedVideoPlayedThroughRewardsThenFinishes) {
    NOLTUnityADSManager& manager = Init();
    ListenerComponent& listener = Object("AdsControl");

    // True means that the request was taken, not that the ad is there: isLoad is still false right
    // after it. The 2 s that follow cover 0.5 s to initialise and 1 s to load, and the 12 s after
    // show cover the 10 s video.
    EXPECT_TRUE(manager.load("AdsControl", "gethint_rv"));
    EXPECT_FALSE(manager.isLoad("gethint_rv"));
    RunSeconds(2.0);
    ASSERT_TRUE(manager.isLoad("gethint_rv"));
    EXPECT_TRUE(manager.show("AdsControl", "gethint_rv"));
    RunSeconds(12.0);

    // The size check keeps begin() + 4 within the list. Only the first four events are compared,
    // so more may follow the finish.
    ASSERT_GE(listener.events.size(), 4u);
    EXPECT_THAT(std::vector(listener.events.begin(), listener.events.begin() + 4),
                ElementsAre("loaded gethint_rv|5", "showed gethint_rv|5", "rewarded gethint_rv|5",
                            "finished gethint_rv|5"));
    const std::vector<Log::Line> lines = ManagerLines();
    EXPECT_THAT(lines, Contains(Info("isLoad name gethint_rv id rewardedVideo isLoad false")));
    EXPECT_THAT(lines, Contains(Info("isLoad name gethint_rv id rewardedVideo isLoad true")));
    EXPECT_THAT(lines, Contains(Info("NOLTUnityADSManager adver ready id rewardedVideo")));
    EXPECT_THAT(lines, Contains(Info("NOLTUnityADSManager adver start id rewardedVideo")));
    EXPECT_THAT(
        lines, Contains(Info("NOLTUnityADSManager adver finish id rewardedVideo result Finished")));
}

TEST_F(NOLTUnityADSManagerTest, HowAShowEndedDecidesTheEvents) {
    NOLTUnityADSManager& manager = Init();
    ListenerComponent& listener = Object("AdsControl");
    // Both loads bind the listener to their placements. No frame runs after them, so the events
    // seen below come from the direct calls alone.
    manager.load("AdsControl", "gethint_rv");
    manager.load("AdsControl", "levelend_it");
    struct Case {
        const char* id;
        ShowResult result;
        std::vector<std::string> events;
    };
    // Finished rewards before it finishes, and only for the rewarded type; Skipped finishes
    // without a reward; Failed gives an error and no finish. An id that is not among the
    // placements reaches no listener.
    const Case cases[] = {
        {"rewardedVideo", ShowResult::Finished, {"rewarded gethint_rv|5", "finished gethint_rv|5"}},
        {"rewardedVideo", ShowResult::Skipped, {"finished gethint_rv|5"}},
        {"rewardedVideo", ShowResult::Failed, {"error gethint_rv|5"}},
        {"video", ShowResult::Finished, {"finished levelend_it|3"}},
        {"video", ShowResult::Skipped, {"finished levelend_it|3"}},
        {"video", ShowResult::Failed, {"error levelend_it|3"}},
        {"someone-elses", ShowResult::Finished, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::string(ShowResultName(c.result)));
        listener.events.clear();
        manager.OnUnityAdsDidFinish(c.id, c.result);
        EXPECT_EQ(listener.events, c.events);
    }
    listener.events.clear();
    // This callback carries no id, so no placement can be picked for it and it ends as an error
    // line in the log.
    manager.OnUnityAdsDidError("no fill");
    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_THAT(test_.Lines(), Contains(Log::Line{Level::Error,
                                                  "NOLTMSG NOLTUnityADSPlacement adver "
                                                  "NOLTUnityADSManager adver error no fill"}));
}

TEST_F(NOLTUnityADSManagerTest, OnlyAShownObjectWithAListenerReplacesTheBinding) {
    NOLTUnityADSManager& manager = Init();
    ListenerComponent& first = Object("AdsControl");
    ListenerComponent& hidden = Object("Hidden");
    hidden.GetNode().Hide();
    scene.Root().AddChild("Plain");

    ASSERT_TRUE(manager.load("AdsControl", "gethint_rv"));
    // In turn these are an object that does not exist, one with a listener but hidden, one without
    // a listener, and no name. Each load still returns true and leaves the earlier binding alone.
    for (const char* other : {"NoSuchObject", "Hidden", "Plain", ""}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(manager.load(other, "gethint_rv"));
    }
    // load returns true for an unknown placement too, so its result does not tell whether the name
    // exists.
    EXPECT_TRUE(manager.load("AdsControl", "no_such_placement"));
    manager.OnUnityAdsReady("rewardedVideo");

    EXPECT_THAT(first.events, ElementsAre("loaded gethint_rv|5"));
    EXPECT_THAT(hidden.events, IsEmpty());

    // A later object of its own takes over.
    ListenerComponent& second = Object("Popup");
    // A path with a leading slash finds the root's child as well. The placement has one listener
    // at a time, so the first one hears nothing more.
    manager.load("/Popup", "gethint_rv");
    manager.OnUnityAdsDidStart("rewardedVideo");
    EXPECT_THAT(second.events, ElementsAre("showed gethint_rv|5"));
    EXPECT_THAT(first.events, ElementsAre("loaded gethint_rv|5"));
}

TEST_F(NOLTUnityADSManagerTest, AListenerThatWentAwayIsNotCalled) {
    NOLTUnityADSManager& manager = Init();
    ListenerComponent& listener = Object("AdsControl");
    manager.load("AdsControl", "levelend_it");
    // Destroy only queues the node; FlushDestroyed removes it now instead of at a later frame.
    // From then on the listener reference is dead, so the check goes through the manager, which
    // must report null for it.
    scene.Destroy(listener.GetNode());
    scene.FlushDestroyed();

    manager.OnUnityAdsReady("video");
    manager.OnUnityAdsDidFinish("video", ShowResult::Finished);

    EXPECT_EQ(manager.getPlacementByName("levelend_it")->Listener(), nullptr);
}

TEST_F(NOLTUnityADSManagerTest, UnknownNamesAreNeitherLoadedNorShown) {
    NOLTUnityADSManager& manager = Init();
    test_.log.ClearRecent();

    // gethint is the beginning of gethint_rv, so this also shows that names are matched whole.
    // isLoad stays silent about an unknown name, and the single error line comes from show.
    EXPECT_FALSE(manager.isLoad("gethint"));
    EXPECT_FALSE(manager.show("AdsControl", "gethint"));

    EXPECT_THAT(test_.Lines(), ElementsAre(Log::Line{Level::Error,
                                                     "NOLTMSG NOLTUnityADSPlacement adver show can "
                                                     "not find placement name gethint"}));
}

}  // namespace

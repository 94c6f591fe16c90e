// The start, background and foreground broadcasts: every component under the root that has the
// lifecycle base hears it, hidden ones too, in the order of the tree; others are passed by.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"

namespace {

// Reaches Lifecycle through a second base, so a broadcast that walks components has to find that
// side of the object itself. The vector is held by reference and touched just in the three hooks,
// so the scene may be destroyed after it, as happens below where the scene is declared first.
class Listener : public engine::Component, public engine::Lifecycle {
public:
    Listener(std::vector<std::string>& heard, std::string name)
        : heard_(heard), name_(std::move(name)) {}
    void Start() override { heard_.push_back(name_ + " starts"); }
    void SendToBackground() override { heard_.push_back(name_ + " away"); }
    void ReturnToForeground() override { heard_.push_back(name_ + " back"); }

private:
    std::vector<std::string>& heard_;
    std::string name_;
};

TEST(LifecycleTest, EveryListenerUnderTheRootHearsEachInTreeOrder) {
    engine::Scene scene;
    std::vector<std::string> heard;
    engine::Node& floor = scene.Root().AddChild("Floor");
    floor.AddComponent<Listener>(heard, "floor");
    engine::Node& seat = floor.AddChild("Seat");
    seat.AddComponent<Listener>(heard, "seat");
    // Hidden before the first broadcast, so the "seat" lines expected below show that visibility
    // plays no part.
    seat.Hide();
    // A bare component without the lifecycle base sits between two listeners; the walk must go on
    // past it to "Barrier".
    scene.Root().AddChild("Plain").AddComponent<engine::Component>();
    scene.Root().AddChild("Barrier").AddComponent<Listener>(heard, "barrier");

    engine::Lifecycle::BroadcastStart(scene.Root());
    engine::Lifecycle::BroadcastBackground(scene.Root());
    engine::Lifecycle::BroadcastForeground(scene.Root());
    // Parent, then child, then next sibling, and one broadcast is finished before the next begins.
    EXPECT_THAT(heard, testing::ElementsAre("floor starts", "seat starts", "barrier starts",
                                            "floor away", "seat away", "barrier away", "floor back",
                                            "seat back", "barrier back"));
}

}  // namespace

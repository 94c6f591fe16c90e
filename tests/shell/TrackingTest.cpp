/*
 * Checks that only the first launch on a preference store counts as a first session, and that a
 * second tracking component in a scene gives way. A launch opens the store, calls Awake and then
 * Start, and reads the result through the shared instance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "engine/PreferenceStore.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "shell/Tracking.h"

namespace {

namespace fs = std::filesystem;
using shell::Tracking;

class TrackingTest : public testing::Test {
protected:
    // A launch: a fresh scene and a fresh connection to the same store file.
    bool LaunchIsFirst() {
        // The folder lasts for one test, so its launches share the file while another test starts
        // with none.
        auto store = engine::PreferenceStore::Open(folder_ / "prefs.sqlite");
        EXPECT_NE(store, nullptr);
        // EXPECT_NE reports but does not stop, so the early return keeps a null store from being
        // used below.
        if (!store) {
            return false;
        }
        engine::Scene scene;
        engine::RunContext run{scene};
        auto& tracking = scene.Root().AddChild("Tracking").AddComponent<Tracking>();
        EXPECT_TRUE(tracking.Awake());
        tracking.Start(*store);
        EXPECT_EQ(store->GetInt(Tracking::kFirstSessionKey), 1);
        return Tracking::Instance().first;
    }

    TempFolder folder_{"kt-tracking"};
};

TEST_F(TrackingTest, OnlyTheFirstLaunchIsFirst) {
    EXPECT_TRUE(LaunchIsFirst());
    EXPECT_FALSE(LaunchIsFirst());
    EXPECT_FALSE(LaunchIsFirst());
}

TEST_F(TrackingTest, SecondInstanceRemovesItself) {
    engine::Scene scene;
    engine::RunContext run{scene};
    auto& first = scene.Root().AddChild("Tracking").AddComponent<Tracking>();
    auto& second = scene.Root().AddChild("Menu").AddChild("Tracking").AddComponent<Tracking>();
    EXPECT_TRUE(first.Awake());
    EXPECT_FALSE(second.Awake());
    // The node can no longer be found right after Awake, even before the scene flushes its
    // destroyed nodes.
    EXPECT_EQ(scene.Find("/Menu/Tracking"), nullptr);
    scene.FlushDestroyed();
    EXPECT_EQ(&Tracking::Instance(), &first);
    EXPECT_EQ(scene.Root().GetComponentsInChildren<Tracking>().size(), 1u);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "shell/Notification.h"
#include "shell/SoundManager.h"

namespace {

using engine::Node;
using shell::Notification;

// Counts how often the toast's appearance starts, as its fade-in would see it.
struct Appearances : engine::Component {
    int started = 0;
    void OnShown() override { ++started; }
};

constexpr double kFrame = 1.0 / 60.0;

// Adds half a frame before truncating, so a product that lands just under a whole number still
// gives the nearest frame count. Frames(1.9) is 114 and Frames(0.15) is 9.
int Frames(double seconds) {
    return static_cast<int>(seconds / kFrame + 0.5);
}

class NotificationTest : public testing::Test {
protected:
    // Everything is wired before Awake is called at the end, and both popups start hidden, so the
    // first Warning or Confirm is a real change from hidden to shown.
    NotificationTest() {
        Node& canvas = scene.Root().AddChild("Canvas");
        notification = &canvas.AddComponent<Notification>();

        Node& toast = canvas.AddChild("Warning");
        notification->warningPopup = &toast;
        notification->warning = &toast.AddChild("Text").AddComponent<engine::Label>();
        appearances = &toast.AddComponent<Appearances>();
        toast.Hide();

        Node& dialog = canvas.AddChild("Confirm");
        notification->confirmPopup = &dialog;
        notification->confirm = &dialog.AddChild("Text").AddComponent<engine::Label>();
        dialog.Hide();

        // The notification gets no pointer to this SoundManager; with the scene running, the
        // dialog's sound still ends up in audio under the clip name Popup.
        auto& sound = scene.Root().AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        sound.soundtrack.push_back({0.7f, std::make_shared<engine::AudioClip>(
                                              engine::AudioClip{"Popup", 44100, {0, 100, 0}})});
        EXPECT_TRUE(notification->Awake());
    }

    void Run(double seconds) { loop.RunFixedFrames(Frames(seconds), kFrame); }
    bool ToastShown() const { return notification->warningPopup->IsShown(); }
    bool DialogShown() const { return notification->confirmPopup->IsShown(); }

    engine::Scene scene;
    engine::RunContext run{scene};
    engine::GameLoop loop{scene};
    engine::RecordingAudio audio;
    Notification* notification = nullptr;
    Appearances* appearances = nullptr;
};

TEST_F(NotificationTest, ToastShowsItsTextThenHidesItselfAfterTwoSeconds) {
    notification->Warning("Not enough diamonds");
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(notification->warning->Text(), "Not enough diamonds");
    Run(1.9);
    EXPECT_TRUE(ToastShown());
    // 1.9 s and 0.15 s make 114 + 9 = 123 frames, 2.05 s in all, just past the limit.
    Run(0.15);
    EXPECT_FALSE(ToastShown());
}

TEST_F(NotificationTest, SecondWarningReplacesTheFirstAndStartsOver) {
    notification->Warning("first");
    Run(1.5);
    notification->Warning("second");
    EXPECT_EQ(notification->warning->Text(), "second");
    EXPECT_EQ(appearances->started, 2) << "the toast must appear anew, not just change text";

    Run(1.0);  // 2.5 s after the first
    EXPECT_TRUE(ToastShown()) << "the first warning's time must not hide the second";
    // Now 2.1 s after the second warning, whose own two seconds have run out.
    Run(1.1);
    EXPECT_FALSE(ToastShown());
}

TEST_F(NotificationTest, ToastTimeIsGameTime) {
    notification->Warning("offline");
    loop.Time().SetPaused(true);
    Run(5.0);
    EXPECT_TRUE(ToastShown()) << "no game time passes in the background";
    loop.Time().SetPaused(false);
    Run(2.1);
    EXPECT_FALSE(ToastShown());
}

TEST_F(NotificationTest, ConfirmThenApplyRunsTheActionOnceAndCloses) {
    int runs = 0;
    notification->Confirm([&runs] { ++runs; }, "Sell this manager?");
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(notification->confirm->Text(), "Sell this manager?");
    ASSERT_EQ(audio.Effects().size(), 1u);
    EXPECT_EQ(audio.Effects()[0].name, "Popup");

    notification->Warning("a toast over the dialog");
    EXPECT_TRUE(DialogShown()) << "toast and dialog are independent";

    notification->Apply();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(DialogShown());

    notification->Apply();  // nothing pending any more
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(DialogShown());
}

TEST_F(NotificationTest, CancelDropsThePendingAction) {
    int runs = 0;
    notification->Confirm([&runs] { ++runs; }, "Buy?");
    notification->Cancel();
    EXPECT_FALSE(DialogShown());
    // Apply after Cancel shows that the action was dropped, not merely hidden with the dialog.
    notification->Apply();
    EXPECT_EQ(runs, 0);
}

TEST_F(NotificationTest, SecondConfirmReplacesTextAndAction) {
    std::string ran;
    notification->Confirm([&ran] { ran += "first"; }, "First?");
    notification->Confirm([&ran] { ran += "second"; }, "Second?");
    EXPECT_EQ(notification->confirm->Text(), "Second?");
    notification->Apply();
    EXPECT_EQ(ran, "second");
}

// The action runs inside Apply and calls Confirm again. Clearing the pending action or hiding the
// dialog after the action returned would wipe out the new question, so both have to happen before
// it runs.
TEST_F(NotificationTest, ActionMayOpenTheNextDialog) {
    int secondRuns = 0;
    notification->Confirm(
        [this, &secondRuns] { notification->Confirm([&secondRuns] { ++secondRuns; }, "Really?"); },
        "Sure?");
    notification->Apply();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(notification->confirm->Text(), "Really?");
    notification->Apply();
    EXPECT_EQ(secondRuns, 1);
    EXPECT_FALSE(DialogShown());
}

TEST_F(NotificationTest, SecondInstanceRemovesItself) {
    Node& extra = scene.Root().AddChild("Popups").AddChild("Notification");
    auto& second = extra.AddComponent<Notification>();
    EXPECT_FALSE(second.Awake());
    EXPECT_EQ(scene.Find("/Popups/Notification"), nullptr);
    EXPECT_EQ(&Notification::Instance(), notification);
    // Find already misses the node above, but the component itself lives until this frame ends, so
    // second must not be used afterwards.
    loop.RunFixedFrames(1, kFrame);  // the removed one is deleted at the frame's end
    EXPECT_EQ(&Notification::Instance(), notification);
    EXPECT_EQ(scene.Root().GetComponentsInChildren<Notification>().size(), 1u);
}

}  // namespace

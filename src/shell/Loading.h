#pragma once
// The launch screen: shows the game's name and a percentage counting up while the game scene
// is built behind it, a step a frame, and asks for a rewarded video to be loaded meanwhile. It
// stays at least `loadingTime` seconds and hands over once the game scene is ready. With no
// time to stay it is a passage: it lasts as long as the build and counts the parts built.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"

namespace engine {
class TaskScheduler;
}

namespace shell {

class Loading : public engine::Component {
public:
    // Localized text by id; the string table's lookup unless the scene passes another.
    using TextLookup = std::function<std::string(std::string_view)>;

    // The rewarded placement that should be ready by the time the game needs a video.
    static constexpr std::string_view kRewardedPlacement = "gethint_rv";

    explicit Loading(engine::TaskScheduler& scheduler);

    // Sets the titles, asks for the video and starts counting. Only the first call counts.
    void Start();

    // Seconds counted so far; it stops once `loadingTime` is reached.
    float Timer() const { return timer_; }

    float loadingTime = 3.0f;
    // The string ids of the two titles.
    std::string titleId = "showapptitle";
    std::string subTitleId = "showappname";
    engine::Label* progressText = nullptr;
    engine::Picture* progressFill = nullptr;
    engine::Label* m_title = nullptr;
    engine::Label* m_subTitle = nullptr;

    TextLookup text;
    // One step of building the game scene, once a frame from the second frame after Start on
    // until it answers true (ready). Empty means there is nothing to wait for.
    std::function<bool()> loadStep;
    // How much of the game is built, 0 to 1: what a passage's bar shows.
    std::function<float()> built;
    // The game takes over; called once.
    std::function<void()> activate;
    // Loads an ad placement unless it is loaded already; empty asks for nothing.
    std::function<void(std::string_view)> loadAdIfNot;

private:
    // Frame 0 is the start and frame 1 the first one drawn: the game is built from frame 2 on,
    // so the player sees the screen before any of it.
    static constexpr int kFirstBuildFrame = 2;

    engine::Task Run();
    void ShowTitles();
    void ShowProgress();
    void ShowFraction(float progress);
    // Steps the load unless it has finished; tells whether it has.
    bool StepLoad();

    engine::TaskScheduler& scheduler_;
    engine::TaskGroup tasks_;
    float timer_ = 0.0f;
    bool started_ = false;
    bool loaded_ = false;
};

}  // namespace shell

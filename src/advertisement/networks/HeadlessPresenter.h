#pragma once
// The presenter for runs without a window: it draws nothing and watches every full-screen ad
// by its policy (to the end, or leaving as soon as allowed after some seconds, with an
// optional tap), so headless games and tests get through their ads. It keeps what is on
// screen, so a test can see which banners are up.

#include <memory>
#include <vector>

#include "advertisement/networks/AdPresenter.h"
#include "advertisement/networks/NetworkSettings.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"

namespace engine {
class TaskScheduler;
}

namespace Nolt::advertisement::networks {

class HeadlessPresenter : public AdPresenter {
public:
    using Policy = NetworkSettings::Headless;

    HeadlessPresenter(engine::TaskScheduler& tasks, Policy policy);

    // Applies to ads presented from now on.
    void SetPolicy(Policy policy) { policy_ = policy; }

    void Present(std::shared_ptr<AdView> view) override;
    void Dismiss(const AdView& view) override;

    // Presented and not dismissed yet, in the order they came.
    const std::vector<std::shared_ptr<AdView>>& OnScreen() const { return onScreen_; }
    // Full-screen ads presented so far, closed ones included.
    int FullScreenCount() const { return fullScreenCount_; }

private:
    engine::Task Watch(std::shared_ptr<AdView> view, Policy policy);

    Policy policy_;
    std::vector<std::shared_ptr<AdView>> onScreen_;
    int fullScreenCount_ = 0;
    engine::TaskGroup tasks_;
};

}  // namespace Nolt::advertisement::networks

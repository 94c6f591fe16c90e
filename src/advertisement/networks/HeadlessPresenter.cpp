/*
 * Keeps a list of the presented views and starts a watching task for each full-screen one, which
 * clicks if the policy says so and closes the view once that is possible. Present hands the task a
 * copy of the policy, so a later SetPolicy leaves running watches alone. A view leaves the list
 * only through Dismiss.
 */
#include "advertisement/networks/HeadlessPresenter.h"

#include <algorithm>
#include <utility>

#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"

namespace Nolt::advertisement::networks {

HeadlessPresenter::HeadlessPresenter(engine::TaskScheduler& tasks, Policy policy)
    : policy_(policy), tasks_(tasks) {}

void HeadlessPresenter::Present(std::shared_ptr<AdView> view) {
    onScreen_.push_back(view);
    if (view->IsFullScreen()) {
        ++fullScreenCount_;
        tasks_.Start(Watch(std::move(view), policy_));
    }
}

void HeadlessPresenter::Dismiss(const AdView& view) {
    std::erase_if(onScreen_,
                  [&view](const std::shared_ptr<AdView>& shown) { return shown.get() == &view; });
}

engine::Task HeadlessPresenter::Watch(std::shared_ptr<AdView> view, Policy policy) {
    if (policy.clickAtSeconds) {
        const double clickAt = *policy.clickAtSeconds;
        // Also ends when the view has closed, so the task does not wait for a time that may never
        // come.
        auto clickDue = [view, clickAt] { return !view->IsOpen() || view->Elapsed() >= clickAt; };
        co_await engine::Until(clickDue);
        view->Click();
    }
    const double videoSeconds = view->Describe().videoSeconds;
    const double closeAt = policy.watchToEnd ? videoSeconds : policy.closeAtSeconds;
    // The close button decides when leaving is possible at all.
    auto closeDue = [view, closeAt] {
        return !view->IsOpen() || (view->CloseButtonShown() && view->Elapsed() >= closeAt);
    };
    co_await engine::Until(closeDue);
    view->Close();
}

}  // namespace Nolt::advertisement::networks

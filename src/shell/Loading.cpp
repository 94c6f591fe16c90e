/*
 * Plays the launch screen as one coroutine. Start sets the titles, asks for the ad and hands Run
 * to the task group. Run first counts time, drawing it and stepping the build frame by frame, then
 * keeps stepping until the build is done, and calls activate last.
 */
#include "shell/Loading.h"

#include "economy/Rounding.h"
#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"
#include "localization/NOLTLocalization.h"

namespace shell {

Loading::Loading(engine::TaskScheduler& scheduler)
    : text(&Nolt::NOLTLocalization::getString), scheduler_(scheduler), tasks_(scheduler) {}

void Loading::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    ShowTitles();
    if (loadAdIfNot) {
        loadAdIfNot(kRewardedPlacement);
    }
    timer_ = 0.0f;
    tasks_.Start(Run());
}

engine::Task Loading::Run() {
    for (int frame = 0; timer_ < loadingTime; ++frame) {
        if (frame >= kFirstBuildFrame) {
            StepLoad();
        }
        ShowProgress();
        co_await engine::NextFrame{};
        timer_ += static_cast<float>(scheduler_.Time().DeltaTime());
    }
    // The minimum time is over: the game shows as soon as it is built.
    while (!StepLoad()) {
        // Only a passage draws here; after a timed wait the bar keeps the last value from the loop
        // above.
        if (loadingTime <= 0.0f && built) {
            ShowFraction(built());
        }
        co_await engine::NextFrame{};
    }
    if (activate) {
        activate();
    }
}

void Loading::ShowTitles() {
    if (!text) {
        return;
    }
    if (m_title) {
        m_title->SetText(titleId.empty() ? std::string() : text(titleId));
    }
    if (m_subTitle) {
        m_subTitle->SetText(subTitleId.empty() ? std::string() : text(subTitleId));
    }
}

void Loading::ShowProgress() {
    // Run calls this only while timer_ is below loadingTime, and timer_ starts at 0, so the
    // divisor is above zero.
    ShowFraction(timer_ / loadingTime);
}

void Loading::ShowFraction(float progress) {
    if (progressText) {
        const auto percent = static_cast<int>(economy::Rounding::RoundEven(progress * 100.0f));
        progressText->SetText(std::to_string(percent) + "%");
    }
    if (progressFill) {
        progressFill->SetFillAmount(progress);
    }
}

bool Loading::StepLoad() {
    // Once true, loaded_ stays true: Run may ask again after its timed loop, and loadStep is not
    // called a second time.
    if (!loaded_) {
        loaded_ = !loadStep || loadStep();
    }
    return loaded_;
}

}  // namespace shell

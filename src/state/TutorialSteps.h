#pragma once
// The steps of the first session's tutorial, numbered as the save keeps them: the barrier,
// the first tap, the elevator, the counter, the first manager and the hire. The stations and
// screens that point at a step ask GameManager::IsDoneTutorial with these, so they agree.

#include <cstdint>

namespace state {

struct TutorialSteps {
    static constexpr int32_t kBarrier = 1;
    static constexpr int32_t kTap = 2;
    static constexpr int32_t kElevator = 3;
    static constexpr int32_t kCounter = 4;
    static constexpr int32_t kManager = 5;
    static constexpr int32_t kHire = 6;
};

}  // namespace state

#pragma once
// One cook of a kitchen floor: walks from its resting spot to the stove, cooks one load,
// carries it to the pick-up point and puts it on the floor's stock, then walks back and rests
// until the floor starts it again (or starts over at once while a manager runs the floor).

#include <string_view>

#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/Vec3.h"

namespace engine {
class LoopTime;
class TaskScheduler;
}  // namespace engine

namespace production {

class KitchenController;

class TransporterController : public engine::Component {
public:
    static constexpr std::string_view kWalk = "Run_01";
    static constexpr std::string_view kCook = "Idle_02";
    static constexpr std::string_view kCarry = "Run_02";
    static constexpr std::string_view kRest = "Idle_01";

    // The scheduler runs the work cycle; it must outlive the cook.
    explicit TransporterController(engine::TaskScheduler& tasks);

    // Wired by the cook's template: the figure, the node it turns on (its own node when left
    // unwired) and the node that walks (the cook's own node when left unwired).
    engine::SkeletonAnimation* animator = nullptr;
    engine::Node* animatorTransform = nullptr;
    engine::Node* myselfTransform = nullptr;
    // Walking speed scale of this kind of cook.
    float movement = 1.0f;

    // In the floor's world units, the space the cooks walk in; taken at Initialize.
    engine::Vec3 gatheringPoint;
    engine::Vec3 exploitedPoint;
    engine::Vec3 restingPosition;
    KitchenController* kitchenController = nullptr;
    float cookingTime = 0.0f;
    float walkingSpeed = 0.0f;
    bool isIdle = true;

    // Called by the floor once the cook stands where it rests.
    void Initialize(KitchenController& floor);
    // Starts one work cycle unless the cook is under way.
    void StartWorking();
    // From the end of the cooking until the load is on the floor's stock.
    bool Carrying() const { return carrying_; }
    // Takes the walking speed or the cooking time for the clip from the floor's properties
    // and plays the clip looped at `speed`.
    void ApplyAnimationSpeed(std::string_view clip, float speed);

private:
    engine::Task Working();
    void TurnAround();

    engine::TaskGroup tasks_;
    const engine::LoopTime* time_;
    bool carrying_ = false;
};

}  // namespace production

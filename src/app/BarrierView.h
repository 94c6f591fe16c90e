#pragma once
// Builds the floor barrier's view under the lowest floor, above the street: the purchase of
// the next floor (cash and diamond buttons, the tutorial pointer), and the barrier itself,
// boarded up while unpaid, under scaffolding with its progress bar, video and diamond buttons
// while it clears, and opened with a notice to acknowledge once cleared.

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace barrier {
class BarrierController;
}
namespace engine {
class Label;
class TaskScheduler;
}  // namespace engine
namespace localization {
class BarrierString;
}

namespace app {

class TowerLayout;

class BarrierView {
public:
    // The barrier's slot is one storey tall.
    static constexpr float kHeight = 150.0f;

    // Hangs the barrier as "Barrier" from the street (the first child of layout.kitchens, so
    // floors still go in at position 1) and gives it its slot in the layout. The controller
    // runs its countdown on `tasks` and measures time away with `clock`; both must outlive
    // it. The scene makes it GameManager::barrier before the game starts.
    static barrier::BarrierController& Build(TowerLayout& layout, engine::TaskScheduler& tasks,
                                             const engine::Clock& clock);

private:
    static void BuildPurchase(engine::Node& view, barrier::BarrierController& barrier,
                              localization::BarrierString& captions);
    static void BuildUnpaid(engine::Node& panel, barrier::BarrierController& barrier,
                            localization::BarrierString& captions);
    static void BuildClearing(engine::Node& panel, barrier::BarrierController& barrier);
    static void BuildCleared(engine::Node& panel, barrier::BarrierController& barrier,
                             localization::BarrierString& captions);

    // A dark pill carrying a caption, readable over the art.
    static engine::Label& Caption(engine::Node& parent, engine::Vec3 position, engine::Vec2 size);
    // The icon and the amount of a price button, side by side in the button's face.
    static engine::Label& PriceRow(engine::Node& button, const char* icon, float y, float iconSize,
                                   float fontSize);
};

}  // namespace app

#pragma once
// What the kitchen floors', the elevator's and the restaurant's screen files bind alike: the
// station's level, its bottleneck mark, its three level-up arrows and its manager seat. Each
// station's view adds what is its own.

#include "app/ManagerSlotView.h"
#include "app/ScreenBindings.h"
#include "engine/Node.h"
#include "engine/SkeletonLibrary.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine

namespace app {

class StationBindings {
public:
    // The table of `station`; a tap on its seat shows the station's manager. `tasks`, `clock`
    // and `figures` (the shipped animations when none is given) must outlive the station.
    template <class Station>
    static ScreenBindings For(Station& station, engine::TaskScheduler& tasks,
                              const engine::Clock& clock, engine::SkeletonLibrary* figures) {
        return ScreenBindings()
            .Field("level", station.levelText)
            .Field("bottleneck", station.bottleneckMark)
            .Nodes("levelUp",
                   [&station](engine::Node& arrow) {
                       // The arrows in the file's order, one to a slot.
                       for (engine::Node*& slot : station.levelUp) {
                           if (!slot) {
                               slot = &arrow;
                               break;
                           }
                       }
                   })
            .Inner("seat", [&station, &tasks, &clock, figures](engine::Node& seat) {
                return ManagerSlotView::Bindings(
                    seat,
                    {tasks, clock, station.boostController,
                     [&station] { station.ShowManagerProfile(); }, figures},
                    station.managerController);
            });
    }
};

}  // namespace app

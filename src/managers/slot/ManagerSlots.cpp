/*
 * Turns a manager record into the controller of the seat it occupies: the record's location picks
 * the station, the station's slot is cast to the concrete controller, and the result counts only
 * if that seat points back at the record.
 */
#include "managers/slot/ManagerSlots.h"

#include <cstddef>

namespace managers {

namespace {

ManagerController* SeatOf(state::ManagerSlot* slot) {
    return dynamic_cast<ManagerController*>(slot);
}

ManagerController* StationSeat(state::GameManager& game, const state::ManagerProfile& profile) {
    switch (profile.location) {
        case economy::Location::Elevator:
            return game.elevator ? SeatOf(&game.elevator->Manager()) : nullptr;
        case economy::Location::Restaurant:
            return game.restaurant ? SeatOf(&game.restaurant->Manager()) : nullptr;
        case economy::Location::Kitchen:
            break;
    }
    const auto floor = static_cast<std::size_t>(profile.kitchenFloor);
    if (profile.kitchenFloor < 0 || floor >= game.kitchenController.size() ||
        !game.kitchenController[floor]) {
        return nullptr;
    }
    return SeatOf(&game.kitchenController[floor]->Manager());
}

}  // namespace

ManagerController* ManagerSlots::Of(state::GameManager& game,
                                    const state::ManagerProfile& profile) {
    if (!profile.assign) {
        return nullptr;
    }
    ManagerController* seat = StationSeat(game, profile);
    // Compares addresses, not contents: a copy of a seated record finds nothing, and neither does
    // a record whose station now seats another manager.
    return seat && seat->hasManager && seat->managerProfile == &profile ? seat : nullptr;
}

}  // namespace managers

#pragma once
// What the player calls a station, in the current language: "Kitchen 3" for the third floor,
// "Elevator", "Restaurant", and "Kitchens" for all floors together. Screens about one station
// name it with these, so the player knows which floor a screen or a row is for.

#include <cstdint>
#include <string>

#include "economy/Enumerations.h"

namespace localization {

class StationName {
public:
    // `floor` counts from 0, as the save record does, and is shown from 1 as on the tower;
    // it only matters for a kitchen.
    static std::string Of(economy::Location location, int32_t floor);
    // The station's name followed by its level: "Kitchen 3 Lv. 9".
    static std::string WithLevel(economy::Location location, int32_t floor, int32_t level);
    // Every kitchen floor together, as one stage of the chain.
    static std::string Kitchens();
};

}  // namespace localization

/*
 * Builds station names from translated texts, with WithLevel inserting the result of Of into a
 * second text.
 */
#include "localization/StationName.h"

#include "localization/NOLTLocalization.h"

namespace localization {

std::string StationName::Of(economy::Location location, int32_t floor) {
    switch (location) {
        case economy::Location::Elevator:
            return Nolt::NOLTLocalization::getString("elevatorname");
        case economy::Location::Restaurant:
            return Nolt::NOLTLocalization::getString("restaurantname");
        case economy::Location::Kitchen:
            break;
    }
    // Kitchens break out of the switch to here, as would a value outside the three cases. Floor 2
    // is passed to the text as "3".
    return Nolt::NOLTLocalization::getFormatted("kitchenname", {std::to_string(floor + 1)});
}

std::string StationName::WithLevel(economy::Location location, int32_t floor, int32_t level) {
    return Nolt::NOLTLocalization::getFormatted("stationlevel",
                                                {Of(location, floor), std::to_string(level)});
}

std::string StationName::Kitchens() {
    return Nolt::NOLTLocalization::getString("kitchensname");
}

}  // namespace localization

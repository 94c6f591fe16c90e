/*
 * Derives one restaurant's figures from the balancing file by overwriting start cash, the price,
 * output and manager price scales, and the barrier times. Both entry points go through Apply,
 * which works on a copy of the file's configuration.
 */
#include "economy/RestaurantConfiguration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace economy {

double RestaurantConfiguration::LastingMultiplier(const Configuration& file, int32_t finished) {
    return std::pow(file.lastingMultiplier, static_cast<double>(std::max(finished, 0)));
}

Configuration RestaurantConfiguration::ForRestaurant(const Configuration& file, int32_t index,
                                                     int32_t finished) {
    Configuration played = file;
    Apply(played, file, index, finished);
    return played;
}

void RestaurantConfiguration::Apply(Configuration& played, const Configuration& file, int32_t index,
                                    int32_t finished) {
    RestaurantSection section;
    // Set before the lookup, so an index outside the list, negative ones included, keeps the
    // file's start cash.
    section.startCash = file.general.startCash;
    if (index >= 0 && static_cast<std::size_t>(index) < file.restaurants.size()) {
        section = file.restaurants[static_cast<std::size_t>(index)];
    }
    played.general.startCash = section.startCash;
    // Each product starts from the file's value, not the one already in played, so applying again
    // for another restaurant does not compound the scales. This needs played and file to be
    // separate objects.
    played.scaling.price = file.scaling.price * section.priceScale;
    played.scaling.output =
        file.scaling.output * section.outputScale * LastingMultiplier(file, finished);
    played.scaling.managerPrice = file.scaling.managerPrice * section.managerPriceScale;
    const std::size_t rows = std::min(played.barrier.size(), file.barrier.size());
    for (std::size_t i = 0; i < rows; ++i) {
        // The countdown divides by the clearing time: it stays a whole second at least.
        const double seconds =
            std::nearbyint(file.barrier[i].unlockDuration * section.barrierTimeScale);
        played.barrier[i].unlockDuration = static_cast<int32_t>(
            std::clamp(seconds, 1.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
    }
}

}  // namespace economy

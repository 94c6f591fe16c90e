#pragma once
// The figures one restaurant of the chain plays with: the balancing file's, with the
// restaurant's prices, outputs, manager prices and barrier clearing times scaled, its start
// cash, and the lasting multiplier of the finished restaurants folded into its output, so
// every formula stays as it is. With the first restaurant of a file and nothing finished the
// figures are the file's, bit for bit.

#include <cstdint>

#include "economy/Configuration.h"

namespace economy {

class RestaurantConfiguration {
public:
    // lastingMultiplier to the power of the finished restaurants.
    static double LastingMultiplier(const Configuration& file, int32_t finished);

    // A copy of the file's figures for restaurant `index`; an index the file does not list
    // plays the file as written (with the lasting multiplier).
    static Configuration ForRestaurant(const Configuration& file, int32_t index, int32_t finished);

    // The same, written into `played`, a copy of `file` that components already hold: only
    // single values change, so nothing that points into it moves.
    static void Apply(Configuration& played, const Configuration& file, int32_t index,
                      int32_t finished);
};

// The form the restaurants screen and the tools call.
inline Configuration ForRestaurant(const Configuration& file, int32_t index, int32_t finished) {
    return RestaurantConfiguration::ForRestaurant(file, index, finished);
}

}  // namespace economy

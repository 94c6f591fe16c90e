#pragma once
// An AdMob banner size in density-independent points. The game only uses the standard banner,
// 320 x 50.

namespace Nolt::advertisement::networks {

struct AdSize {
    int width = 320;
    int height = 50;

    static constexpr AdSize Banner() { return AdSize{320, 50}; }
};

}  // namespace Nolt::advertisement::networks

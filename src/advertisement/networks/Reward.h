#pragma once
// What an AdMob rewarded ad hands out when its reward moment comes. The game uses only its text.

#include <string>

#include <fmt/format.h>

namespace Nolt::advertisement::networks {

struct Reward {
    std::string Type = "reward";
    double Amount = 1.0;

    // "1 reward"
    std::string ToString() const { return fmt::format("{} {}", Amount, Type); }
};

}  // namespace Nolt::advertisement::networks

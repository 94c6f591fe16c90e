#pragma once
// The five small enumerations that the save record stores as plain integers and that the
// stations, managers and barrier share. The values are part of the save format: never renumber.

#include <cstdint>

namespace economy {

enum class Location : int32_t { Kitchen = 0, Elevator = 1, Restaurant = 2 };

enum class Experience : int32_t { Junior = 0, Senior = 1, Expert = 2, Master = 3 };

enum class ManagerSkill : int32_t {
    UpgradeCost = 0,
    WalkingSpeed = 1,
    CookingSpeed = 2,
    LoadingSpeed = 3,
    MovementSpeed = 4,
    LoadExpansion = 5,
};

enum class ManagerState : int32_t { Ready = 0, Boosting = 1, Cooldown = 2 };

enum class BarrierState : int32_t { Locked = 0, Process = 1, Unlocked = 2 };

}  // namespace economy

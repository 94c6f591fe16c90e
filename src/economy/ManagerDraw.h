#pragma once
// A newly drawn manager as the formulas see it: what it costs, where it works, its grade and
// its skill. The save record's manager profile is built from it by the managers, which own
// the record's other fields.

#include "economy/Enumerations.h"

namespace economy {

struct ManagerDraw {
    double price = 0.0;
    Location location = Location::Kitchen;
    Experience experience = Experience::Junior;
    ManagerSkill skill = ManagerSkill::UpgradeCost;
    bool operator==(const ManagerDraw&) const = default;
};

}  // namespace economy

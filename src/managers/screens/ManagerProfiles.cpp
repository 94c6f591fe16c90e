/*
 * Builds a new manager's save profile from a draw: GetManagerProfile asks the process for the draw
 * and FromDraw copies it.
 */
#include "managers/screens/ManagerProfiles.h"

namespace managers {

state::ManagerProfile ManagerProfiles::FromDraw(const economy::ManagerDraw& draw) {
    // Fields not copied below keep the defaults that ManagerProfile gives them.
    state::ManagerProfile profile;
    profile.price = draw.price;
    profile.location = draw.location;
    profile.experience = draw.experience;
    profile.skill = draw.skill;
    return profile;
}

state::ManagerProfile ManagerProfiles::GetManagerProfile(const economy::GameProcess& process,
                                                         economy::Location location, double price,
                                                         bool noJunior) {
    return FromDraw(process.GetManagerProfile(location, price, noJunior));
}

}  // namespace managers

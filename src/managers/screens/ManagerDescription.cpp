/*
 * Turns a manager's save record into pictures and texts by looking up its grade and skill in the
 * game process. Describe fills a whole view and delegates the icon, duration and strength to the
 * other methods, which can also be called alone. Nothing is kept between calls, so a view has to
 * be described again when its record changes.
 */
#include "managers/screens/ManagerDescription.h"

#include <string_view>

#include "economy/GameUtilities.h"
#include "localization/ManagerString.h"
#include "localization/NOLTLocalization.h"

namespace managers {

namespace {

using economy::ManagerSkill;

// The fixed parts around a skill's number. The views point at string literals, so they stay valid
// for the whole run.
struct Strength {
    std::string_view prefix;
    std::string_view cardSeparator;
    std::string_view key;
};

// Leaves out a default case and returns nothing after the switch, which also covers a skill number
// from the save that matches no enumerator.
std::optional<Strength> StrengthOf(ManagerSkill skill) {
    switch (skill) {
        case ManagerSkill::UpgradeCost:
            return Strength{"-", "% ", "upgradecost"};
        case ManagerSkill::WalkingSpeed:
            return Strength{"x", " ", "walkingspeed"};
        case ManagerSkill::CookingSpeed:
            return Strength{"x", " ", "cookingspeed"};
        case ManagerSkill::LoadingSpeed:
            return Strength{"x", " ", "loadingspeed"};
        case ManagerSkill::MovementSpeed:
            return Strength{"x", " ", "movementspeed"};
        case ManagerSkill::LoadExpansion:
            return Strength{"x", " ", "loadexpansion"};
    }
    return std::nullopt;
}

}  // namespace

void ManagerDescription::Describe(const economy::GameProcess& process,
                                  const state::ManagerProfile& profile, bool skillEnabled,
                                  Form form, const Views& views) {
    if (views.avatar) {
        views.avatar->SetSprite(process.GetManagerAvatarSprite(profile.experience),
                                views.avatar->NaturalSize());
    }
    ShowSkillIcon(process, profile, skillEnabled, views.skill);
    // The colours are written straight to the label, so the null check has to cover them as well
    // as the text.
    if (views.experience) {
        economy::GameUtilities::String::ToText(
            views.experience, localization::ManagerString::getExperience(profile.experience));
        views.experience->color = process.GetManagerTextColor(profile.experience);
        views.experience->outlineColor = process.GetManagerBorderColor(profile.experience);
    }
    economy::GameUtilities::String::ToText(views.duration, DurationText(process, profile));
    // For an unknown skill the label is left alone and keeps whatever text it had before.
    if (const auto strength = StrengthText(process, profile, form)) {
        economy::GameUtilities::String::ToText(views.effective, *strength);
    }
}

void ManagerDescription::ShowSkillIcon(const economy::GameProcess& process,
                                       const state::ManagerProfile& profile, bool enabled,
                                       engine::Picture* picture) {
    if (picture) {
        picture->SetSprite(process.GetManagerSkillSprite(profile.skill, enabled),
                           picture->NaturalSize());
    }
}

std::string ManagerDescription::DurationText(const economy::GameProcess& process,
                                             const state::ManagerProfile& profile) {
    // The duration depends on both the grade and the skill, and is given in seconds.
    const int32_t seconds = process.GetManagerSkillDuration(profile.experience, profile.skill);
    return Nolt::NOLTLocalization::getString("duration") + ": " +
           Nolt::NOLTLocalization::getDuration(seconds);
}

std::optional<std::string> ManagerDescription::StrengthText(const economy::GameProcess& process,
                                                            const state::ManagerProfile& profile,
                                                            Form form) {
    const std::optional<Strength> strength = StrengthOf(profile.skill);
    if (!strength) {
        return std::nullopt;
    }
    const int32_t value = process.GetManagerSkillEffective(profile.experience, profile.skill);
    // Only the separator depends on the form. An upgrade cost value of 20 gives "-20% " before the
    // skill's name on a card and "-20 " in the sale dialog; for the other skills both forms use a
    // plain space.
    const std::string_view separator = form == Form::Card ? strength->cardSeparator : " ";
    return std::string(strength->prefix) + std::to_string(value) + std::string(separator) +
           Nolt::NOLTLocalization::getString(strength->key);
}

}  // namespace managers

#pragma once
// How a manager is described wherever it is shown (its card, the sale dialog, an overview row):
// portrait, skill icon, the grade's name in the grade's colours, how long the skill lasts and
// how strong it is. One place, so the three views never drift apart.

#include <optional>
#include <string>

#include "economy/GameProcess.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "state/Database.h"

namespace managers {

class ManagerDescription {
public:
    // The sale dialog writes a discount without its percent sign; cards and rows keep it.
    enum class Form { Card, SaleDialog };

    // The display elements of one view; any may be left out.
    struct Views {
        engine::Picture* avatar = nullptr;
        engine::Picture* skill = nullptr;
        engine::Label* experience = nullptr;
        engine::Label* duration = nullptr;
        engine::Label* effective = nullptr;
    };

    static void Describe(const economy::GameProcess& process, const state::ManagerProfile& profile,
                         bool skillEnabled, Form form, const Views& views);

    // The enabled or the greyed-out icon, at the picture's own size.
    static void ShowSkillIcon(const economy::GameProcess& process,
                              const state::ManagerProfile& profile, bool enabled,
                              engine::Picture* picture);

    // "Duration: 30s".
    static std::string DurationText(const economy::GameProcess& process,
                                    const state::ManagerProfile& profile);
    // "-20% Upgrade cost", "x2 Walking speed"; nothing for a skill outside the six.
    static std::optional<std::string> StrengthText(const economy::GameProcess& process,
                                                   const state::ManagerProfile& profile, Form form);
};

}  // namespace managers

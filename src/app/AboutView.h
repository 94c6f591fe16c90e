#pragma once
// The about panel of screens/About.json (the game's icon, name and version, the privacy,
// feedback and share buttons) and, at the foot of the settings screen, the buttons that open
// it and share the game. The panel's addresses and the share texts are set here.

#include <functional>
#include <string>

#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace Nolt {
class NoltAbout;
class NoltShare;
}  // namespace Nolt

namespace app {

class AboutView {
public:
    // The panel's settings.
    static constexpr const char* kPrivacyUrl = "https://kitchentower.example/privacy";
    static constexpr const char* kForumUrl = "https://kitchentower.example/forum";
    static constexpr const char* kFeedbackAddress = "feedback@kitchentower.example";

    // The system's browser; false when it could not open the address.
    using OpenUrl = std::function<bool(std::string)>;

    // Everything, in the game scene as GameScene builds it: the panel "About" in /Popups
    // below the confirmation dialog (over the settings), and the "About" and "Share" buttons
    // of /Popups/Settings/Window bound. The string table must be readable: the texts are set now.
    static Nolt::NoltAbout& Build(Screens& screens, engine::Scene& scene, OpenUrl openUrl);
    // The same from the shipped screen files.
    static Nolt::NoltAbout& Build(engine::Scene& scene, OpenUrl openUrl);

    // The parts on their own. Layer "About" at `index` of `popups` (negative: on top).
    static Nolt::NoltAbout& BuildPanel(Screens& screens, engine::Node& popups, int index,
                                       OpenUrl openUrl);
    // "About" opens `about`; "Share" shares the game.
    // The two are declared in the settings' screen file.
    static void BindSettingsButtons(engine::Node& settingsWindow, Nolt::NoltAbout& about);

    // The version shown on the panel.
    static std::string Version();
};

}  // namespace app

#pragma once
// The about panel of screens/About.json (the game's icon, name and version, the privacy,
// feedback and share buttons), opened as a popup from the settings screen. The panel's
// addresses and the share texts are set here.

#include <functional>
#include <string>

#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/Scene.h"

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

    // The panel "About" in /Popups below the confirmation dialog (over the settings), as
    // GameScene builds it. The string table must be readable: the texts are set now.
    static Nolt::NoltAbout& Build(Screens& screens, engine::Scene& scene, OpenUrl openUrl);
    // The same from the shipped screen files.
    static Nolt::NoltAbout& Build(engine::Scene& scene, OpenUrl openUrl);

    // The parts on their own. Layer "About" at `index` of `popups` (negative: on top).
    static Nolt::NoltAbout& BuildPanel(Screens& screens, engine::Node& popups, int index,
                                       OpenUrl openUrl);
    // Opens the panel as every popup opens: with the popup sound, closed by the back key.
    static void Open(Nolt::NoltAbout& about);
    // Makes the button on `button` share the game: subject its name, body its invitation.
    // The string table must be readable.
    static void ShareGame(engine::Node& button);

    // The version shown on the panel.
    static std::string Version();
};

}  // namespace app

#pragma once
// The about panel: the game's name and version, a link to the privacy page, a feedback mail
// to the developer, the share button and a close button. The addresses are settings of the
// panel; the game may replace them, and the share texts, through setAboutParam.

#include <functional>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"

namespace Nolt {

class NoltAbout : public engine::Component {
public:
    // Fills the name, version and button captions and connects the privacy, feedback and
    // close buttons. Once, after wiring.
    void Start();

    // A subject goes, with the body, to the share button's NoltShare; without one the share
    // button is hidden. A privacy or forum address given replaces the stored one.
    void setAboutParam(std::optional<std::string> shareSubject,
                       std::optional<std::string> shareBody, std::optional<std::string> privacy,
                       std::optional<std::string> bbs);

    // Opens the privacy page in the browser; nothing without an address. Without a browser
    // the address goes to showUnopened, so the player can open it by hand.
    void onPrivacyClicked();
    // Asks the host for a mail to the feedback address.
    void onFeedbackClicked();
    // Hides the panel (this node).
    void onCloseClicked();

    engine::Button* shareButton = nullptr;
    engine::Button* privacyButton = nullptr;
    engine::Button* feedbackButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Label* appNameText = nullptr;
    engine::Label* appVersionText = nullptr;

    // Settings of the panel.
    std::string appVersion;
    std::string feedbackAddress;
    std::string m_privacy;
    // Kept for a forum button this panel does not have.
    std::string m_bbs;

    // The system's browser; false when it could not open the address.
    std::function<bool(std::string)> openUrl;
    // Tells the player the privacy address the browser could not open; gets the address.
    std::function<void(std::string)> showUnopened;
};

}  // namespace Nolt

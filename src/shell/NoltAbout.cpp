/*
 * Fills the about panel and answers its buttons. Start sets the texts and the click handlers,
 * passing over widgets that are not wired. setAboutParam may replace the addresses at a later
 * time; the handlers read them at the click, so nothing has to be connected again.
 */
#include "shell/NoltAbout.h"

#include <string_view>
#include <utility>

#include "advertisement/NOLTManager.h"
#include "engine/Node.h"
#include "localization/Caption.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTUtil.h"
#include "shell/NoltShare.h"

namespace Nolt {

namespace {

constexpr std::string_view kTag = "NoltAbout adver";

// The captions keep their ids, so a change of language shows them in the new one.
void Caption(engine::Button* button, std::string id) {
    if (!button) {
        return;
    }
    if (auto* label = button->GetNode().GetComponentInChildren<engine::Label>()) {
        localization::Caption::On(*label, std::move(id));
    }
}

void Connect(engine::Button* button, std::function<void()> handler) {
    if (button) {
        // Assigning replaces the previous handler. Those passed by Start capture the panel, so it
        // must outlive any click on its buttons.
        button->onClick = std::move(handler);
    }
}

}  // namespace

void NoltAbout::Start() {
    if (appNameText) {
        localization::Caption::On(*appNameText, "appname");
    }
    if (appVersionText) {
        appVersionText->SetText(appVersion);
    }
    Caption(privacyButton, "Privacy");
    Caption(feedbackButton, "Feedback");
    Connect(privacyButton, [this] { onPrivacyClicked(); });
    Connect(feedbackButton, [this] { onFeedbackClicked(); });
    Connect(closeButton, [this] { onCloseClicked(); });
}

void NoltAbout::setAboutParam(std::optional<std::string> shareSubject,
                              std::optional<std::string> shareBody,
                              std::optional<std::string> privacy, std::optional<std::string> bbs) {
    if (shareButton) {
        // Presence decides, not content: an empty subject still shows the button, while a body
        // without a subject is dropped.
        if (shareSubject) {
            shareButton->GetNode().Show();
            if (auto* share = shareButton->GetNode().GetComponent<NoltShare>()) {
                share->setShareInfo(std::move(shareSubject), std::move(shareBody));
            }
        } else {
            shareButton->GetNode().Hide();
        }
    }
    // An absent address keeps the stored one, but an empty one overwrites it, and the privacy
    // button then does nothing.
    if (privacy) {
        m_privacy = std::move(*privacy);
    }
    if (bbs) {
        m_bbs = std::move(*bbs);
    }
}

void NoltAbout::onPrivacyClicked() {
    if (m_privacy.empty()) {
        return;
    }
    // An unset openUrl counts as a failed one: both go on to the warning and to showUnopened.
    if (openUrl && openUrl(m_privacy)) {
        return;
    }
    NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_WARNING, kTag, "could not open " + m_privacy);
    if (showUnopened) {
        showUnopened(m_privacy);
    }
}

void NoltAbout::onFeedbackClicked() {
    // The text is looked up at each click rather than stored at Start.
    NOLTManager::mailString(feedbackAddress, NOLTLocalization::getString("Feedback"), std::nullopt);
}

void NoltAbout::onCloseClicked() {
    GetNode().Hide();
}

}  // namespace Nolt

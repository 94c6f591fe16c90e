#include "shell/NoltAbout.h"

#include <string_view>
#include <utility>

#include "advertisement/NOLTManager.h"
#include "engine/Node.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTUtil.h"
#include "shell/NoltShare.h"

namespace Nolt {

namespace {

constexpr std::string_view kTag = "NoltAbout adver";

void Caption(engine::Button* button, std::string_view id) {
    if (!button) {
        return;
    }
    if (auto* label = button->GetNode().GetComponentInChildren<engine::Label>()) {
        label->SetText(NOLTLocalization::getString(id));
    }
}

void Connect(engine::Button* button, std::function<void()> handler) {
    if (button) {
        button->onClick = std::move(handler);
    }
}

}  // namespace

void NoltAbout::Start() {
    if (appNameText) {
        appNameText->SetText(NOLTLocalization::getString("appname"));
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
        if (shareSubject) {
            shareButton->GetNode().Show();
            if (auto* share = shareButton->GetNode().GetComponent<NoltShare>()) {
                share->setShareInfo(std::move(shareSubject), std::move(shareBody));
            }
        } else {
            shareButton->GetNode().Hide();
        }
    }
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
    if (openUrl && openUrl(m_privacy)) {
        return;
    }
    NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_WARNING, kTag, "could not open " + m_privacy);
    if (showUnopened) {
        showUnopened(m_privacy);
    }
}

void NoltAbout::onFeedbackClicked() {
    NOLTManager::mailString(feedbackAddress, NOLTLocalization::getString("Feedback"), std::nullopt);
}

void NoltAbout::onCloseClicked() {
    GetNode().Hide();
}

}  // namespace Nolt

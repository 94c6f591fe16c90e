#pragma once
// The toast and the confirmation dialog of screens/Toast.json and screens/Confirm.json, bound to
// a notification by the game scene's own builder, for fixtures that watch what the player is
// told and asked. Their texts read empty while they are hidden.

#include <gtest/gtest.h>

#include <string>

#include "app/Screens.h"
#include "app/WarningView.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "shell/Notification.h"

class NoticeScreens {
public:
    // The toast under `parent` and the dialog under `popups` (the same node will do), bound to
    // `notification`; a fault of the files fails the test.
    NoticeScreens(app::Screens& screens, engine::Node& parent, engine::Node& popups,
                  shell::Notification& notification)
        : toast(app::WarningView::BuildToast(screens, parent, notification)),
          confirm(app::WarningView::BuildConfirm(screens, popups, notification)) {
        EXPECT_EQ(screens.Error(), "");
    }

    std::string Toast() const { return ShownText(toast, "Text"); }
    std::string Question() const { return ShownText(confirm, "Window/Text"); }

    engine::Node& toast;
    engine::Node& confirm;

private:
    static std::string ShownText(engine::Node& screen, const char* text) {
        if (!screen.IsShown()) {
            return "";
        }
        const engine::Node* node = screen.Find(text);
        const auto* label = node ? node->GetComponent<engine::Label>() : nullptr;
        EXPECT_NE(label, nullptr) << text;
        return label ? label->Text() : "";
    }
};

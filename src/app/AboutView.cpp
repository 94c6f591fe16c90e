#include "app/AboutView.h"

#include <string_view>
#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "shell/NoltAbout.h"
#include "shell/NoltShare.h"

// The build may pass the project's version; a build that does not shows this one.
#ifndef KT_VERSION
#define KT_VERSION "0.1.0"
#endif

namespace app {

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Makes a button share the game: subject the game's name, body its invitation.
void Share(Node& button) {
    auto& share = button.AddComponent<Nolt::NoltShare>();
    share.setShareInfo(Nolt::NOLTLocalization::getString("appname"),
                       Nolt::NOLTLocalization::getString("sharebody"));
    share.Start();
}

}  // namespace

std::string AboutView::Version() {
    return KT_VERSION;
}

Nolt::NoltAbout& AboutView::Build(engine::Scene& scene, OpenUrl openUrl) {
    Screens shipped = Screens::Shipped();
    Nolt::NoltAbout& about = Build(shipped, scene, std::move(openUrl));
    shipped.LogFault();
    return about;
}

Nolt::NoltAbout& AboutView::Build(Screens& screens, engine::Scene& scene, OpenUrl openUrl) {
    Node* popups = scene.Find(screens.Path("Popups"));
    if (!popups) {
        popups = &screens.Build("Popups", scene.Root());
    }
    Nolt::NoltAbout& about =
        BuildPanel(screens, *popups, Widgets::BelowConfirm(*popups), std::move(openUrl));
    if (Node* settings = scene.Find(screens.Path("Settings", "Window"))) {
        BindSettingsButtons(*settings, about);
    }
    return about;
}

Nolt::NoltAbout& AboutView::BuildPanel(Screens& screens, Node& popups, int index, OpenUrl openUrl) {
    Node& layer = screens.Build("About", popups, index);
    auto& about = layer.AddComponent<Nolt::NoltAbout>();
    about.openUrl = std::move(openUrl);
    about.appVersion = Version();
    about.feedbackAddress = kFeedbackAddress;
    screens.Bind(layer, ScreenBindings()
                            .Field("close", about.closeButton)
                            .Field("appName", about.appNameText)
                            .Field("appVersion", about.appVersionText)
                            .Field("privacy", about.privacyButton)
                            .Field("feedback", about.feedbackButton)
                            .Nodes("share", [&about](Node& button) {
                                about.shareButton = button.GetComponent<engine::Button>();
                                Share(button);
                            }));
    about.Start();
    about.setAboutParam(Nolt::NOLTLocalization::getString("appname"),
                        Nolt::NOLTLocalization::getString("sharebody"), std::string(kPrivacyUrl),
                        std::string(kForumUrl));
    return about;
}

void AboutView::BindSettingsButtons(Node& settingsWindow, Nolt::NoltAbout& about) {
    if (Node* open = settingsWindow.Find("About")) {
        if (auto* button = open->GetComponent<engine::Button>()) {
            button->onClick = [&about] { about.GetNode().Show(); };
        }
    }
    if (Node* share = settingsWindow.Find("Share")) {
        Share(*share);
    }
}

}  // namespace app

/*
 * Assembles the about popup and wires its buttons, texts and addresses. Both Build overloads end
 * in BuildPanel, which creates the layer, binds its nodes to a NoltAbout component and starts it;
 * Open later shows the finished panel through the popup system. ShareGame stands apart from the
 * panel and can turn another button into a share button.
 */
#include "app/AboutView.h"

#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "shell/NoltAbout.h"
#include "shell/NoltShare.h"
#include "shell/Popup.h"

// The build may pass the project's version; a build that does not shows this one.
#ifndef KT_VERSION
#define KT_VERSION "0.1.0"
#endif

namespace app {

using engine::Node;

void AboutView::ShareGame(Node& button) {
    auto& share = button.AddComponent<Nolt::NoltShare>();
    share.setShareInfo(Nolt::NOLTLocalization::getString("appname"),
                       Nolt::NOLTLocalization::getString("sharebody"));
    share.Start();
}

void AboutView::Open(Nolt::NoltAbout& about) {
    shell::Popup::Open(&about.GetNode());
}

std::string AboutView::Version() {
    return KT_VERSION;
}

Nolt::NoltAbout& AboutView::Build(engine::Scene& scene, OpenUrl openUrl) {
    Screens shipped = Screens::Shipped();
    Nolt::NoltAbout& about = Build(shipped, scene, std::move(openUrl));
    // Asked only after the build, so that a fault met while building can be reported.
    shipped.LogFault();
    return about;
}

Nolt::NoltAbout& AboutView::Build(Screens& screens, engine::Scene& scene, OpenUrl openUrl) {
    Node* popups = scene.Find(screens.Path("Popups"));
    if (!popups) {
        // The layer is shared by name: an existing one is reused, and only a scene without it gets
        // a new one.
        popups = &screens.Build("Popups", scene.Root());
    }
    return BuildPanel(screens, *popups, Widgets::BelowConfirm(*popups), std::move(openUrl));
}

// The order matters to a maintainer: the settings and bound nodes are in place before Start, and
// setAboutParam follows it. The texts are looked up once, here.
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
                                // Bound through the node, not as a field, because ShareGame has to
                                // add its component to that same node.
                                about.shareButton = button.GetComponent<engine::Button>();
                                ShareGame(button);
                            }));
    about.Start();
    about.setAboutParam(Nolt::NOLTLocalization::getString("appname"),
                        Nolt::NOLTLocalization::getString("sharebody"), std::string(kPrivacyUrl),
                        std::string(kForumUrl));
    return about;
}

}  // namespace app

#include "app/AboutView.h"

#include <string_view>
#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/Caption.h"
#include "localization/NOLTLocalization.h"
#include "shell/NoltAbout.h"
#include "shell/NoltShare.h"

// The build may pass the project's version; a build that does not shows this one.
#ifndef KT_VERSION
#define KT_VERSION "0.1.0"
#endif

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// A wide button with an icon on its left and its caption label "Caption" beside it.
engine::Button& IconButton(Node& parent, std::string name, std::string face, std::string icon,
                           Vec3 position, Vec2 size) {
    engine::Button& button =
        Widgets::ImageButton(parent, std::move(name), std::move(face), position, size, {});
    Node& node = button.GetNode();
    const float iconSize = size.y - 16;
    Widgets::Image(node, "Icon", std::move(icon), {-size.x / 2 + 16 + iconSize / 2, -2, 0},
                   {iconSize, iconSize});
    Widgets::OutlinedText(node, "Caption", {iconSize / 2 + 4, -2, 0},
                          {size.x - iconSize - 36, size.y - 20}, 22);
    return button;
}

// The caption keeps its id, so a change of language shows it in the new one.
void SetCaption(engine::Button& button, std::string id) {
    localization::Caption::On(*button.GetNode().Find("Caption")->GetComponent<engine::Label>(),
                              std::move(id));
}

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
    Node* popups = scene.Find("/Popups");
    if (!popups) {
        popups = &scene.Root().AddChild("Popups");
    }
    Nolt::NoltAbout& about =
        BuildPanel(screens, *popups, Widgets::BelowConfirm(*popups), std::move(openUrl));
    if (Node* settings = popups->Find("Settings/Window")) {
        BuildSettingsButtons(*settings, about);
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

void AboutView::BuildSettingsButtons(Node& settingsWindow, Nolt::NoltAbout& about) {
    constexpr Vec2 kButton{180, 56};
    engine::Button& open = IconButton(settingsWindow, "About", "ui/button_blue", "icons/about",
                                      {-96, kSettingsButtonsY, 0}, kButton);
    SetCaption(open, "about");
    open.onClick = [&about] { about.GetNode().Show(); };
    engine::Button& share = IconButton(settingsWindow, "Share", "ui/button_green", "icons/share",
                                       {96, kSettingsButtonsY, 0}, kButton);
    SetCaption(share, "share");
    Share(share.GetNode());
}

}  // namespace app

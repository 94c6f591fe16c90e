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

void SetCaption(engine::Button& button, std::string text) {
    button.GetNode().Find("Caption")->GetComponent<engine::Label>()->SetText(std::move(text));
}

}  // namespace

std::string AboutView::Version() {
    return KT_VERSION;
}

Nolt::NoltAbout& AboutView::Build(engine::Scene& scene, OpenUrl openUrl) {
    Node* popups = scene.Find("/Popups");
    if (!popups) {
        popups = &scene.Root().AddChild("Popups");
    }
    Nolt::NoltAbout& about =
        BuildPanel(*popups, Widgets::BelowConfirm(*popups), std::move(openUrl));
    if (Node* settings = popups->Find("Settings/Window")) {
        BuildSettingsButtons(*settings, about);
    }
    return about;
}

Nolt::NoltShare& AboutView::BuildShareButton(Node& parent, std::string name, Vec3 position,
                                             Vec2 size) {
    engine::Button& button =
        IconButton(parent, std::move(name), "ui/button_green", "icons/share", position, size);
    SetCaption(button, Nolt::NOLTLocalization::getString("share"));
    auto& share = button.GetNode().AddComponent<Nolt::NoltShare>();
    share.setShareInfo(Nolt::NOLTLocalization::getString("appname"),
                       Nolt::NOLTLocalization::getString("sharebody"));
    share.Start();
    return share;
}

Nolt::NoltAbout& AboutView::BuildPanel(Node& popups, int index, OpenUrl openUrl) {
    Node& layer = Widgets::PopupLayer(popups, "About");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    auto& about = layer.AddComponent<Nolt::NoltAbout>();
    about.openUrl = std::move(openUrl);
    about.appVersion = Version();
    about.feedbackAddress = kFeedbackAddress;

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    Widgets::Frame(window).SetText(Nolt::NOLTLocalization::getString("about"));
    about.closeButton = &Widgets::CloseButton(window, {});

    Widgets::Image(window, "Icon", "ui/app_icon", {0, -140, 0}, {112, 112});
    about.appNameText = &Widgets::OutlinedText(window, "Name", {0, -62, 0}, {360, 44}, 32);
    // "Version" and the number, meeting in the middle.
    Widgets::Text(window, "VersionTitle", {-71, -22, 0}, {150, 28}, 20, Widgets::kInk,
                  HorizontalAlign::Right)
        .SetText(Nolt::NOLTLocalization::getString("version"));
    about.appVersionText = &Widgets::Text(window, "Version", {83, -22, 0}, {150, 28}, 20,
                                          Widgets::kInk, HorizontalAlign::Left);

    constexpr Vec2 kButton{300, 58};
    about.privacyButton =
        &IconButton(window, "Privacy", "ui/button_blue", "icons/privacy", {0, 40, 0}, kButton);
    about.feedbackButton =
        &IconButton(window, "Feedback", "ui/button_blue", "icons/feedback", {0, 110, 0}, kButton);
    Nolt::NoltShare& share = BuildShareButton(window, "Share", {0, 180, 0}, kButton);
    about.shareButton = share.GetNode().GetComponent<engine::Button>();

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
    SetCaption(open, Nolt::NOLTLocalization::getString("about"));
    open.onClick = [&about] { about.GetNode().Show(); };
    BuildShareButton(settingsWindow, "Share", {96, kSettingsButtonsY, 0}, kButton);
}

}  // namespace app
